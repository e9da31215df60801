#include "runtime/light_placement.h"

namespace rt {
namespace {

Mat4 Translation(Vec3 t) {
    Mat4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

bool Same(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// Close enough to the identity that applying it would only add rounding.
bool NearIdentity(const Mat4& a, double scale) {
    Mat4 identity;
    for (int i = 0; i < 16; ++i) {
        double tolerance = i >= 12 && i < 15 ? 1e-9 * scale : 1e-9;
        if (!(std::fabs(a.m[i] - identity.m[i]) <= tolerance)) return false;
    }
    return true;
}

}  // namespace

LightPlacement PlaceLights(const Mat4& lightMatrix, const Mat4& modelNow, const Mat4& modelWhenSet, Vec3 loadCentre) {
    LightPlacement place;
    place.rig = lightMatrix;
    // A model moved since the lights were set takes them along.
    Mat4 inverse;
    if (!Same(modelNow, modelWhenSet) && Invert(modelWhenSet, inverse))
        place.rig = Multiply(Multiply(lightMatrix, inverse), modelNow);
    if (!IsFinite(place.rig)) place.rig = Mat4{};
    place.centre = TransformPoint(loadCentre, modelNow);
    double scale = 1 + Length(place.centre);
    Vec3 offset = Vec3{place.rig.m[12], place.rig.m[13], place.rig.m[14]} - place.centre;
    double radius = Length(offset);
    if (radius > 1e-9 * scale) place.radius = radius;
    // The file's lights sit in the scene's coordinates: centred on the load centre, then placed
    // by the rig matrix, they move as the rig does.
    if (Invert(modelNow, inverse)) {
        Mat4 turn = Multiply(Multiply(inverse, Translation(-loadCentre)), place.rig);
        if (IsFinite(turn) && !NearIdentity(turn, scale)) place.fileLights = turn;
    }
    return place;
}

}  // namespace rt
