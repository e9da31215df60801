#include "collada/converter_helpers.h"

void AnimationConverter::ImportNodeAnimation(kit::FCDSceneNode*, kit::FCDEntityInstance*, const std::string&) {}
