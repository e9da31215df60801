#include "collada/converter_helpers.h"

kit::FCDAnimation* AnimationConverter::ExportKeyFrameSet(const KeyFrameSet*) { return nullptr; }
