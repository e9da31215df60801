/*
 * Reads the runtime's camera out in the host's units and writes one back with clipping distances
 * worked out from the scene's bounds. Both directions fill a record with defaults and then ask the
 * runtime for its camera, so SetCamera changes just the fields it assigns and hands the others
 * back as read. Angles are degrees in the arguments and radians in the record, and zoom is stored
 * as its inverse.
 */
#include <cmath>
#include <cstring>

#include "view3d/runtime_wrapper.h"

namespace {

double Distance(const double a[3], const double b[3]) {
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) sum += (a[axis] - b[axis]) * (a[axis] - b[axis]);
    return std::sqrt(sum);
}

}  // namespace

void RuntimeWrapper::GetCamera(PoseRecord* pose, double* fieldOfView, double* zoom, uint8_t* orthographic) {
    if (instance == nullptr) return;
    RuntimeCameraRecord camera;
    camera.SetDefaults();
    GetProperty(PropCamera, &camera);
    if (pose != nullptr) {
        Matrix4 matrix;
        std::memcpy(matrix.m, camera.cameraMatrix, sizeof matrix.m);
        MatrixToPose(matrix, *pose);
    }
    if (fieldOfView != nullptr) *fieldOfView = camera.fovRadians * kRadiansToDegrees;
    if (orthographic != nullptr) *orthographic = camera.projection == 1 ? 1 : 0;
    if (zoom != nullptr) {
        // No zoom is reported as 0 rather than as an infinity.
        const double inverse = camera.inverseZoom;
        *zoom = inverse != 0.0 && std::isfinite(inverse) ? 1.0 / inverse : 0.0;
    }
}

// With a null pose the matrix is left as read, and GetCamera also replaces the zoom and projection
// passed in; the fieldOfView argument still decides below whether the angle is written.
void RuntimeWrapper::SetCamera(const PoseRecord* pose, double fieldOfView, double zoom, uint8_t orthographic) {
    if (instance == nullptr) return;
    RuntimeCameraRecord camera;
    camera.SetDefaults();
    GetProperty(PropCamera, &camera);
    PoseRecord eye{};
    double fieldOfViewUsed = fieldOfView;
    if (pose != nullptr) {
        eye = *pose;
        Matrix4 matrix;
        PoseToMatrix(*pose, matrix);
        std::memcpy(camera.cameraMatrix, matrix.m, sizeof camera.cameraMatrix);
    } else {
        GetCamera(&eye, &fieldOfViewUsed, &zoom, &orthographic);
    }
    camera.runtime184 = 1;
    RefreshBounds();
    const double eyePosition[3] = {eye.translationX, eye.translationY, eye.translationZ};
    const double d1 = Distance(currentCentre, eyePosition);
    const double d2 = Distance(currentMax, currentMin);
    // With d1 = 100, d2 = 20 and a 60 degree field of view, near is cos(30 degrees) * 100 - 20,
    // about 66.6, or 80 when orthographic; far is 120 in both cases.
    camera.nearDistance = orthographic != 0 ? d1 - d2 : std::cos(fieldOfViewUsed * kDegreesToRadians * 0.5) * d1 - d2;
    camera.farDistance = d1 + d2;
    if (fieldOfView > 0.0) camera.fovRadians = fieldOfViewUsed * kDegreesToRadians;
    camera.targetDistance = d1;
    camera.runtime152 = 3;
    camera.projection = orthographic != 0 ? 1 : 0;
    // A zoom of 0 (an empty scene's diagonal) or a non-finite one keeps the runtime's value.
    if (std::isfinite(zoom) && zoom > 0.0) camera.inverseZoom = 1.0 / zoom;
    SetProperty(PropCamera, &camera);
}
