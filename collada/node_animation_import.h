// Rotation helpers shared by the node animation import and the animation export, and the
// conversion of key times to frame numbers.
#pragma once

#include "scene/scene_records.h"

// Euler angles in radians (a point turns first about Z, then Y, then X) to a unit axis and an
// angle in radians; axis (0, 0, 0) and angle 0 when there is no turn.
void EulerToAxisAngle(float x, float y, float z, float axis[3], float& angle);
// A key's axis is not zero: some component at least the kit tolerance away from 0.
bool HasRotationAxis(const KeyFrame& key);
// The axis of the first key of the set's first rotation track whose axis is not zero.
bool FindFirstRotationAxis(const KeyFrameSet* set, float axis[3]);
// Keys with a zero axis take the nearest earlier non-zero axis; keys before the first take it.
void FillZeroRotationAxes(KeyFrameSet* set);
// The same over a bare key array.
void FillZeroRotationAxes(KeyFrame* keys, int32_t keyCount);

// A key time as a frame number: time x rate, snapped to the integer whose time lies within the
// kit tolerance (0.0001 s), else truncated toward zero.
double FrameFromSeconds(float seconds, float frameRate);
