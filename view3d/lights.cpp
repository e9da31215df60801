/*
 * Passes light schemes and light settings to the runtime and reads them back. SetLights keeps the
 * last settings in the wrapper and, when they change, has ComputeLightOrientation rebuild the
 * stored orientation from the angles, the axis mode and a position that PlaceLightOnSphere derives
 * from the load bounds. GetLights fills the caller's settings from the runtime's record and leaves
 * the stored ones alone.
 */
#include <cmath>
#include <cstring>

#include "view3d/light_schemes.h"
#include "view3d/runtime_wrapper.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

}  // namespace

// The index is a position in kLightModeTable, not the runtime's mode: index 11 sends 10. An index
// past the table is ignored.
void RuntimeWrapper::SetLightScheme(uint32_t index) {
    if (instance == nullptr || index >= kLightSchemeCount) return;
    SetProperty(PropLightMode, &kLightModeTable[index]);
}

int32_t RuntimeWrapper::SetLights(const LightSettings& settings) {
    // This comes before the instance check, so settings given without an instance are still
    // stored, although the call then answers 0.
    if (LightSettingsDiffer(settings, lightSettings)) {
        std::memmove(&lightSettings, &settings, sizeof lightSettings);
        ComputeLightOrientation();
    }
    if (instance == nullptr) return 0;
    RuntimeLightRecord record;
    record.SetDefaults();
    Matrix4 matrix;
    LightMatrix(matrix);
    std::memcpy(record.lightMatrix, matrix.m, sizeof record.lightMatrix);
    std::memcpy(record.lightValues, lightSettings.lightValues, sizeof record.lightValues);
    record.lightFactor = lightSettings.lightFactor;
    record.lightFlag1 = lightSettings.lightFlag1 != 0 ? 1 : 0;
    record.lightFlag4 = lightSettings.lightFlag4 != 0 ? 1 : 0;
    record.lightFlag3 = 0;
    return SetProperty(PropLights, &record);
}

void RuntimeWrapper::GetLights(LightSettings& settings) {
    if (instance == nullptr) return;
    RuntimeLightRecord record;
    record.SetDefaults();
    // Not a pure read: the record is written with lightFlag1 at 1, read back, and written again
    // with the flag at 0. The runtime's light property is therefore touched twice.
    record.lightFlag1 = 1;
    SetProperty(PropLights, &record);
    GetProperty(PropLights, &record);
    record.lightFlag1 = 0;
    SetProperty(PropLights, &record);
    std::memcpy(settings.lightValues, record.lightValues, sizeof settings.lightValues);
    // The distance is not recovered from the runtime. Passed on to SetLights, a 0 gives a radius
    // of 0 and puts the light's position at the origin.
    settings.distance = 0.0;
    settings.lightAngle1 = record.lightAngle1;
    settings.lightAngle2 = record.lightAngle2;
    settings.lightFactor = record.lightFactor;
    settings.axisMode = static_cast<int16_t>(record.lightMode);
    settings.lightFlag1 = 0;
    settings.flipped = record.lightFlag2;
    settings.lightFlag3 = record.lightFlag3;
    settings.lightFlag4 = record.lightFlag4;
}

// Each mode supplies two fixed turns that set the base direction, then one turn for each angle.
// Turns about different axes do not commute, so the order of the steps is part of the result.
void RuntimeWrapper::ComputeLightOrientation() {
    const LightSettings& s = lightSettings;
    Matrix4 steps[4];
    switch (s.axisMode) {
        case 0:
            // Mode 0 turns by half of each angle.
            steps[0].SetRotationZ(-kHalfPi);
            steps[1].SetRotationY(s.flipped != 0 ? -kHalfPi : kHalfPi);
            steps[2].SetRotationY(s.lightAngle1 / 180 * kHalfPi);
            steps[3].SetRotationZ(s.lightAngle2 / 180 * kHalfPi);
            break;
        case 1:
            steps[0].SetRotationY(0.0);
            steps[1].SetRotationX(s.flipped != 0 ? kHalfPi : -kHalfPi);
            // An angle of 90 turns by 90 / 180 * pi, a quarter turn, where mode 0 makes it an
            // eighth.
            steps[2].SetRotationX(s.lightAngle1 / 180 * kPi);
            steps[3].SetRotationZ(s.lightAngle2 / 180 * kPi);
            break;
        case 2:
            steps[0].SetRotationZ(kPi);
            steps[1].SetRotationX(s.flipped != 0 ? kPi : 0.0);
            steps[2].SetRotationX(s.lightAngle1 / 180 * kPi);
            steps[3].SetRotationY(s.lightAngle2 / 180 * kPi);
            break;
        default:
            // An unknown mode gets no turn, only its place on the sphere.
            for (Matrix4& step : steps) step.SetIdentity();
            break;
    }
    Matrix4 orientation;
    orientation.SetIdentity();
    for (const Matrix4& step : steps) {
        Matrix4 product;
        product.SetProduct(orientation, step);
        orientation = product;
    }
    double position[3];
    PlaceLightOnSphere(position, s, s.distance);
    // The position is added after the last product, so none of the turns is applied to it.
    for (int axis = 0; axis < 3; ++axis) orientation.m[12 + axis] += position[axis];
    lightOrientation = orientation;
}

void RuntimeWrapper::PlaceLightOnSphere(double position[3], const LightSettings& settings, double distance) const {
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) sum += (loadMax[axis] - loadMin[axis]) * (loadMax[axis] - loadMin[axis]);
    // The distance is a percentage of half the load box's diagonal: a diagonal of 50 and a
    // distance of 100 give a radius of 25.
    const double m = std::sqrt(sum) * distance / 200;
    const double angle1 = settings.lightAngle1, angle2 = settings.lightAngle2;
    // The sine is the same for 60 and 120 degrees, so these flags record that an angle has passed
    // the quarter turn. The limits 90 and 180 themselves do not count.
    const bool f1 = std::fabs(angle1) > 90 && std::fabs(angle1) < 180;
    const bool f2 = std::fabs(angle2) > 90 && std::fabs(angle2) < 180;
    const double toRadians = std::acos(-1.0) / 180;
    const int16_t mode = settings.axisMode;
    double u = m * std::sin(angle2 * toRadians);
    if (mode == 1) u = -u;
    if (f1) u = -u;
    double a = m * std::sin(angle1 * toRadians);
    if (mode != 1) a = -a;
    if (f2) a = -a;
    const double rest = m * m - a * a - u * u;
    // The third coordinate is what remains of the radius. With both angles at 90 the rest is -m *
    // m, and the test gives 0 instead of a NaN.
    double h = rest > 0 ? std::sqrt(rest) : 0.0;
    // The root loses the sign of m, which a and u still carry; restoring it makes a negative
    // distance mirror the whole position.
    if (m < 0) h = -h;
    if (f1 || f2) h = -h;
    // The mode picks the axis that takes h. In mode 0, radius 25 with angles 30 and 0 gives a =
    // -12.5, u = 0 and h of about 21.65, so the position is (21.65, 0, -12.5).
    switch (mode) {
        case 0:
            position[0] = h, position[1] = u, position[2] = a;
            break;
        case 1:
            position[0] = u, position[1] = h, position[2] = a;
            break;
        default:
            position[0] = u, position[1] = a, position[2] = h;
            break;
    }
}
