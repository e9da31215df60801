// The scene at a given time: key-frame sets played back onto the meshes, lights and camera they
// share a name with, interpolated between frames and held before the first and after the last.
#pragma once

#include "runtime/render_model.h"
#include "runtime/view_state.h"

struct SceneRecord;

namespace rt {

// Copies and checks the scene's key-frame sets and binds them to `model`'s meshes, lights and
// first camera by name. Keys with a non-finite frame or value are left out; keys are put in frame
// order; a set with no usable position key moves nothing.
Animation CopyAnimation(const SceneRecord& scene, const Model& model);

// The world matrix a motion gives at `frame`: rotation, then scale along the world axes, then
// the position, as the import splits its samples. `mirrored` turns the local Z axis over.
Mat4 MotionMatrix(const NodeMotion& motion, double frame, bool mirrored = false);

// The field of view in radians a motion gives at `frame`.
double MotionFov(const FovMotion& motion, double frame);

// Places every animated mesh and light of `model` where its motion has it at `seconds`.
void PoseModel(Model& model, double seconds);

// Carries `view` along with the first camera's motion at `seconds`: the view moves and zooms as
// the file's camera does from its rest placement, wherever the view was put. A view whose depth
// range was fixed for the scene at rest gets one wide enough for the posed scene, placed by
// `modelMatrix`.
void MoveView(const Model& model, const Mat4& modelMatrix, double seconds, View& view);

}  // namespace rt
