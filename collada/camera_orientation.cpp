/*
 * Converts between an up vector and a roll angle about a view, and picks an up for aiming. Both
 * conversions build the same reference perpendicular to the view, so changing it for one breaks
 * the round trip.
 */
#include "collada/camera_orientation.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// Beyond this |cos|, a view and an up are taken as parallel.
constexpr float kParallel = 0.9999f;

kit::Vector3 ReferenceUp(const kit::Vector3& unitView) {
    kit::Vector3 worldUp{0.0f, 1.0f, 0.0f};
    // Near the Y axis (within about 0.8 degrees) world up would leave almost nothing perpendicular
    // to the view.
    if (std::fabs(kit::Dot(unitView, worldUp)) > kParallel) return {0.0f, 0.0f, -1.0f};
    return worldUp;
}

// The part of `v` perpendicular to the unit vector `axis`, normalised.
kit::Vector3 Perpendicular(const kit::Vector3& v, const kit::Vector3& axis) {
    return kit::Normalize(kit::Subtract(v, kit::Scale(axis, kit::Dot(v, axis))));
}

}  // namespace

double BankAngleDegrees(const kit::Vector3& view, const kit::Vector3& up) {
    kit::Vector3 d = kit::Normalize(view);
    if (!(kit::Length(d) > 0.0f)) return 0.0;
    kit::Vector3 reference = Perpendicular(ReferenceUp(d), d);
    kit::Vector3 actual = Perpendicular(up, d);
    // An up along the view defines no roll, so it counts as 0.
    if (!(kit::Length(actual) > 0.0f)) return 0.0;
    // Looking along -Z with up at +X, the reference is +Y, sine is 1 and cosine 0: 90 degrees.
    // UpFromBankAngle turns that 90 back into +X.
    double sine = kit::Dot(kit::Cross(reference, actual), d);
    double cosine = kit::Dot(reference, actual);
    return std::atan2(sine, cosine) * 180.0 / kPi;
}

kit::Vector3 UpFromBankAngle(const kit::Vector3& view, double bankDegrees) {
    kit::Vector3 d = kit::Normalize(view);
    if (!(kit::Length(d) > 0.0f)) return {0.0f, 1.0f, 0.0f};
    kit::Vector3 reference = Perpendicular(ReferenceUp(d), d);
    kit::Vector3 side = kit::Cross(d, reference);
    double angle = bankDegrees * kPi / 180.0;
    float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    // Rotating `reference` about d: reference*cos + (d x reference)*sin.
    return kit::Normalize(kit::Add(kit::Scale(reference, c), kit::Scale(side, s)));
}

kit::Vector3 UpForDirection(const kit::Vector3& direction) {
    kit::Vector3 d = kit::Normalize(direction);
    kit::Vector3 up{0.0f, 1.0f, 0.0f};
    // This is +Z where ReferenceUp takes -Z, so bank angles are not measured from it.
    if (std::fabs(kit::Dot(d, up)) > kParallel) return {0.0f, 0.0f, 1.0f};
    return up;
}
