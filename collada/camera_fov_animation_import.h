// The field-of-view track of a camera: lens values from the curve, and tension, continuity and
// bias from the tangents of its Bezier keys.
#pragma once

struct KeyPoint {
    float frame;
    float value;
};

void TangentsToTcb(float previousFrame, float frame, float nextFrame, float previousValue, float value, float nextValue,
                   KeyPoint in, KeyPoint out, double& tension, double& bias, double& continuity);

// 5 x aperture / tan(half the field of view); `aspect` divides a vertical view (1 for a
// horizontal one). An aspect ratio of 0 or less counts as 1, and a view (after the division)
// narrower than 0.001 degrees or wider than 179.999 is held there and sets `held`, so the value
// stays finite and positive.
double FovToLens(float degrees, float aperture, float aspect, bool& held);
