// The roll of a camera about its view axis, measured from a reference up: world +Y, or world -Z
// when the view runs along Y. Import and export share it so a bank angle makes the round trip.
#pragma once

#include "collada/kit/matrix.h"

// Degrees of turn about `view` (right-handed) from the reference up to `up`.
double BankAngleDegrees(const kit::Vector3& view, const kit::Vector3& up);
// An up vector turned `bankDegrees` about `view` from the reference up; never parallel to a
// non-zero view.
kit::Vector3 UpFromBankAngle(const kit::Vector3& view, double bankDegrees);
// (0, 1, 0) unless the direction runs along Y, then (0, 0, 1): an up for a lookat that aims
// along `direction`.
kit::Vector3 UpForDirection(const kit::Vector3& direction);
