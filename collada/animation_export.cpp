#include "collada/converter_helpers.h"

void AnimationConverter::ExportKeyFrameSet(const KeyFrameSet*) {}
