#include "collada/converter_helpers.h"

bool AnimationConverter::ImportCameraFovAnimation(kit::FCDCamera*, KeyFrameSet*) { return false; }
