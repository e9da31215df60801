// Bounds, the default camera and the depth range of a frame.
#pragma once

#include "runtime/render_model.h"
#include "runtime/view_state.h"

namespace rt {

// The box around every position of the model's meshes after mesh matrix and `modelMatrix`.
Bounds ComputeBounds(const Model& model, const Mat4& modelMatrix);

// A camera placement at `eye` looking at `target`, rolled by `bankDegrees` about the view axis.
Mat4 LookAt(Vec3 eye, Vec3 target, double bankDegrees);

// The model's first camera, or one looking down -Z at the bounds, framed to fit.
View DefaultView(const Model& model, const Bounds& bounds);

// The view-space distances the frame keeps, near > 0 for perspective, far > near.
void DepthRange(const View& view, const Mat4& worldToView, const Bounds& bounds, double& nearDistance,
                double& farDistance);

}  // namespace rt
