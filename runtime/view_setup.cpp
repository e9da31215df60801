/*
 * Measures a model, places the camera that frames it and derives a frame's near and far distances.
 * ComputeBounds gathers the box that the other two steps read: DefaultView turns its size into a
 * viewing distance, and DepthRange turns it into an interval along the view axis. Both treat the
 * box as a sphere around its centre, so its orientation to the camera does not matter. Matrices
 * act on row vectors: the left factor of a product applies first, and translation sits in the
 * fourth row.
 */
#include "runtime/view_setup.h"

#include <algorithm>
#include <limits>

namespace rt {
namespace {

const double kPi = 3.14159265358979323846;
const double kDefaultFov = kPi / 4;

void Include(Bounds& bounds, Vec3 p) {
    // A NaN taken as the first corner would survive every later min and max, and an infinity would
    // leave no usable centre.
    if (!IsFinite(p)) return;
    if (bounds.empty) {
        bounds.min = bounds.max = p;
        bounds.empty = false;
        return;
    }
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
}

Vec3 Centre(const Bounds& b) { return (b.min + b.max) * 0.5; }
double Radius(const Bounds& b) { return b.empty ? 0.0 : Length(b.max - b.min) * 0.5; }

}  // namespace

Bounds ComputeBounds(const Model& model, const Mat4& modelMatrix) {
    Bounds bounds;
    for (const Mesh& mesh : model.meshes) {
        Mat4 world = Multiply(mesh.matrix, modelMatrix);
        for (Vec3 p : mesh.positions) Include(bounds, TransformPoint(p, world));
    }
    return bounds;
}

Mat4 LookAt(Vec3 eye, Vec3 target, double bankDegrees) {
    Vec3 forward = Normalize(target - eye);
    if (Length(forward) == 0) forward = {0, 0, -1};
    // The scene records' bank: a right-handed roll about the view from world +Y, or from world
    // -Z when the view runs along Y.
    Vec3 up{0, 1, 0};
    if (std::fabs(Dot(forward, up)) > 0.9999) up = {0, 0, -1};
    Vec3 right = Normalize(Cross(forward, up));
    up = Cross(right, forward);
    double bank = bankDegrees * kPi / 180;
    // At bank 90 the cosine is 0 and the sine 1, so right becomes -up and up becomes right.
    Vec3 rolledRight = right * std::cos(bank) - up * std::sin(bank);
    Vec3 rolledUp = up * std::cos(bank) + right * std::sin(bank);
    Mat4 m;
    double rows[4][3] = {{rolledRight.x, rolledRight.y, rolledRight.z},
                         {rolledUp.x, rolledUp.y, rolledUp.z},
                         {-forward.x, -forward.y, -forward.z},
                         {eye.x, eye.y, eye.z}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) m.m[i * 4 + j] = rows[i][j];
    return m;
}

View DefaultView(const Model& model, const Bounds& bounds) {
    View view;
    double radius = std::max(Radius(bounds), 1e-3);
    view.inverseZoom = 1.0 / (2 * radius);
    if (!model.cameras.empty()) {
        const Camera& camera = model.cameras.front();
        view.cameraToWorld = LookAt(camera.position, camera.target, camera.bankDegrees);
        view.orthographic = camera.orthographic;
        // The camera's height spans the image's shorter side.
        double fovDegrees = camera.lensDegrees / camera.aspectRatio;
        // A lens of 60 with aspect 1.5 gives 40 degrees. A zero aspect gives infinity or NaN,
        // which fails the test and leaves the View's default angle.
        if (fovDegrees > 0 && fovDegrees < 180) view.fovRadians = fovDegrees * kPi / 180;
        return view;
    }
    Vec3 centre = bounds.empty ? Vec3{} : Centre(bounds);
    // The view cone touches a sphere seen from radius / sin(half angle), and 5% is added as
    // margin. Radius 1 gives 2.613 * 1.05, about 2.74.
    double distance = radius / std::sin(kDefaultFov / 2) * 1.05;
    view.fovRadians = kDefaultFov;
    view.cameraToWorld = LookAt(centre + Vec3{0, 0, distance}, centre, 0);
    return view;
}

void DepthRange(const View& view, const Mat4& worldToView, const Bounds& bounds, double& nearDistance,
                double& farDistance) {
    if (view.explicitDepth) {
        nearDistance = view.nearDistance;
        farDistance = view.farDistance;
    } else {
        double centre = bounds.empty ? 1.0 : -TransformPoint(Centre(bounds), worldToView).z;
        double radius = std::max(Radius(bounds), 1e-6) * 1.01;
        nearDistance = centre - radius;
        farDistance = centre + radius;
    }
    if (!std::isfinite(nearDistance)) nearDistance = view.orthographic ? -std::numeric_limits<double>::max() : 1e-6;
    if (!std::isfinite(farDistance)) farDistance = std::numeric_limits<double>::max();
    if (!view.orthographic) {
        // Depth is kept as distance, so a near plane close to the eye costs no precision.
        nearDistance = std::max({nearDistance, 1e-6 * farDistance, 1e-6});
        // Reached when the bounds lie behind the eye: centre -10 and padded radius 2.02 give far
        // -7.98, near is raised to 1e-6 and far becomes 0.01.
        if (farDistance <= nearDistance) farDistance = nearDistance * 1e4;
    } else if (farDistance <= nearDistance) {
        farDistance = std::numeric_limits<double>::max();
    }
}

}  // namespace rt
