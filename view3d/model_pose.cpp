/*
 * Turns the model's pose and scale into the matrix of the runtime's root node and reads the
 * scene's bounding box back. A new scale goes through SetModelPose as well, which moves the node
 * first and then refreshes the bounds, the camera and the lights in that order. The bounds getters
 * answer from stored fields, while GetTimeRange asks the runtime.
 */
#include "view3d/runtime_wrapper.h"

void RuntimeWrapper::ModelMatrixUncentred(const PoseRecord& pose, Matrix4& matrix) const {
    Matrix4 translation;
    translation.SetIdentity();
    translation.m[12] = pose.translationX;
    translation.m[13] = pose.translationY;
    translation.m[14] = pose.translationZ;
    PoseRecord turn = pose;
    // The rotation is built without the offset, which the product below would otherwise apply
    // twice.
    turn.translationX = turn.translationY = turn.translationZ = 0.0;
    Matrix4 rotation;
    PoseToMatrix(turn, rotation);
    Matrix4 scale;
    scale.SetIdentity();
    scale.m[0] = modelScaleX * scaleFactor;
    scale.m[5] = modelScaleY * scaleFactor;
    scale.m[10] = modelScaleZ * scaleFactor;
    Matrix4 placed;
    // With row vectors the left factor acts first: scale, then rotation, then translation, so the
    // offset itself is not scaled.
    placed.SetProduct(rotation, translation);
    matrix.SetProduct(scale, placed);
}

void RuntimeWrapper::ModelMatrix(const PoseRecord& pose, Matrix4& matrix) const {
    Matrix4 uncentred;
    ModelMatrixUncentred(pose, uncentred);
    Matrix4 centring;
    centring.SetIdentity();
    // Brings the load centre to the origin before scale and rotation, so the model turns about it.
    // With a load centre of 10, a scale of 2, no rotation and a translation of 5, x = 12 lands at
    // (12 - 10) * 2 + 5 = 9.
    centring.m[12] = -loadCentre[0];
    centring.m[13] = -loadCentre[1];
    centring.m[14] = -loadCentre[2];
    matrix.SetProduct(centring, uncentred);
}

void RuntimeWrapper::LightMatrix(Matrix4& matrix) const {
    Matrix4 model;
    // The light's orientation is applied before the model's placement, and the load centre plays
    // no part in it.
    ModelMatrixUncentred(currentPose, model);
    matrix.SetProduct(lightOrientation, model);
}

void RuntimeWrapper::GetTimeRange(double* start, double* end, double* valueAt0, double* valueAt24) {
    if (instance == nullptr) return;
    // The caller gets these presets when the property has no value; without an instance the
    // outputs stay untouched.
    RuntimeTimeRange range{0.0, 0.0, 0.0, 1.0};
    GetProperty(PropTimeRange, &range);
    *start = range.startTime;
    *end = range.endTime;
    *valueAt0 = range.runtime000;
    *valueAt24 = range.runtime024;
}

int32_t RuntimeWrapper::GetModelPose(PoseRecord* pose) {
    if (instance == nullptr) return 1;
    *pose = currentPose;
    return 0;
}

int32_t RuntimeWrapper::SetModelPose(const PoseRecord& pose) {
    if (instance == nullptr) return 1;
    currentPose = pose;
    Matrix4 matrix;
    ModelMatrix(currentPose, matrix);
    // A runtime without a scene has no root to move.
    if (RuntimeNode* root = instance->vtbl->GetRootNode(instance); root != nullptr) {
        instance->vtbl->SetNodeMatrix(instance, root, 9, matrix.m, 0);
    }
    RefreshBounds();
    SetCamera(nullptr, -1.0, 1.0, 0);
    SetLights(lightSettings);
    return 0;
}

int32_t RuntimeWrapper::SetModelScale(double x, double y, double z) {
    modelScaleX = x;
    modelScaleY = y;
    modelScaleZ = z;
    // Without an instance this answers 1, yet the scale is kept and goes into the next matrix
    // built.
    return SetModelPose(currentPose);
}

void RuntimeWrapper::GetModelScale(double* x, double* y, double* z) const {
    *x = modelScaleX;
    *y = modelScaleY;
    *z = modelScaleZ;
}

void RuntimeWrapper::RefreshBounds() {
    if (instance == nullptr) return;
    RuntimeBounds bounds{};
    GetProperty(PropBounds, &bounds);
    for (int axis = 0; axis < 3; ++axis) {
        currentMin[axis] = bounds.boundsMin[axis];
        currentMax[axis] = bounds.boundsMax[axis];
        currentCentre[axis] = (currentMin[axis] + currentMax[axis]) * 0.5;
    }
}

namespace {

// Regroups the three arrays by axis, as minimum, maximum and centre of x, then of y, then of z.
BoundsRecord* FillBounds(BoundsRecord* bounds, const double min[3], const double max[3], const double centre[3]) {
    *bounds = {min[0], max[0], centre[0], min[1], max[1], centre[1], min[2], max[2], centre[2]};
    return bounds;
}

}  // namespace

BoundsRecord* RuntimeWrapper::GetLoadBounds(BoundsRecord* bounds) const {
    return FillBounds(bounds, loadMin, loadMax, loadCentre);
}

BoundsRecord* RuntimeWrapper::GetBounds(BoundsRecord* bounds) const {
    return FillBounds(bounds, currentMin, currentMax, currentCentre);
}
