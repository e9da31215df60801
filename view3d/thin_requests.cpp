// The requests that hand block fields to one wrapper operation.
#include "view3d/request_handlers.h"
#include "view3d/request_registry.h"
#include "view3d/runtime_wrapper.h"

void SetModelPoseRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    wrapper->SetModelPose(block->modelPose);
    // Read after the pose is set, so the block receives the bounds the wrapper holds after the
    // change.
    wrapper->GetBounds(&block->currentBounds);
}

void SetCameraRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    wrapper->SetCamera(&block->cameraPose, block->fieldOfView, block->zoom, block->orthographic);
}

void SetLightSchemeRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // The cast turns a negative scheme into a large index: -1 arrives as 4294967295.
    wrapper->SetLightScheme(static_cast<uint32_t>(block->lightScheme));
}

void SetRenderModeRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // The values are not in numeric order: renderValue2 goes to valueAt64, renderValue3 to
    // valueAt72 and renderValue1 to valueAt56. Sorting them would mix up the three.
    wrapper->SetRenderMode(static_cast<uint32_t>(block->renderMode), block->renderColor1, block->renderColor2,
                           block->renderValue2, block->renderValue3, block->renderValue1);
}

void SetLightsRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // SetLights returns a result, but it is dropped here and the block gets no sign of it.
    wrapper->SetLights(block->lights);
}

void SetModelScaleRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // Unlike the pose request, this one does not write the bounds back into the block.
    wrapper->SetModelScale(block->scaleX, block->scaleY, block->scaleZ);
}

void RedrawRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // Redraw tests for the instance itself, so a wrapper without one does nothing.
    wrapper->Redraw();
}
