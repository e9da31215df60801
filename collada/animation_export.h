// Tension, continuity and bias of a key to its Bezier tangent points.
#pragma once

#include "collada/kit/animation_curve.h"

// Times and values of the previous, current and next key (a missing neighbour is the key
// itself). The in point mirrors the out point through the key, so the curve stays smooth.
void TcbToTangents(float previousTime, float time, float nextTime, float previousValue, float value, float nextValue,
                   float tension, float continuity, float bias, kit::Vector2& in, kit::Vector2& out);
