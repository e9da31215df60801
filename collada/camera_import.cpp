/*
 * Fills a new camera record from a node's world matrix and the camera's static view. Position,
 * target and roll all come from the matrix, so the roll is measured about the same view line that
 * the record stores.
 */
#include "collada/camera_orientation.h"
#include "collada/converter_helpers.h"
#include "collada/kit/camera.h"
#include "collada/record_names.h"
#include "scene/scene_operations.h"

void CameraImporter::ImportCamera(kit::FCDCamera* camera, const std::string& name, const kit::Matrix44& world) {
    CameraRecord* record = NewCameraRecord(converter->scene, &converter->tails.cameras);
    CopyRecordName(record->name, name);
    // The node's origin, not the translation times the scale.
    kit::Vector3 position = kit::Translation(world);
    // The camera looks down its local -Z, so the target is one local unit ahead; a scaled node
    // moves it nearer or farther without turning the view.
    kit::Vector3 target = kit::TransformPoint(world, {0.0f, 0.0f, -1.0f});
    record->positionX = position.x;
    record->positionY = position.y;
    record->positionZ = position.z;
    record->targetX = target.x;
    record->targetY = target.y;
    record->targetZ = target.z;
    kit::Vector3 up = kit::TransformVector(world, {0.0f, 1.0f, 0.0f});
    record->bankAngle = static_cast<float>(BankAngleDegrees(kit::Subtract(target, position), up));
    // This ratio also widens a vertical view below: 45 degrees at 1.5 gives a lens of 67.5.
    record->aspectRatio = camera->aspectRatio;
    record->orthographic = 0;
    record->zoomFactor = 0.0;
    // Degrees: the vertical view widened by the aspect ratio, else the horizontal view.
    record->lens = camera->hasVerticalView ? static_cast<double>(camera->fovY) * static_cast<double>(camera->aspectRatio)
                                           : static_cast<double>(camera->fovX);
}
