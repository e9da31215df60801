#include "collada/converter_helpers.h"

void AnimationConverter::ImportCameraFovAnimation(kit::FCDSceneNode*, kit::FCDEntityInstance*, const std::string&) {}
