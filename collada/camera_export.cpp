#include "collada/converter_helpers.h"
#include "collada/kit/camera.h"
#include "collada/kit/document.h"
#include "collada/record_names.h"

kit::FCDCamera* CameraExporter::ExportCamera(const CameraRecord* record) {
    kit::FCDCamera* camera = converter->document->GetCameraLibrary().AddEntity();
    std::string name = RecordName(record->name);
    camera->SetName(WidenName(name.c_str()));
    camera->SetDaeId(name + "-object");
    camera->SetPerspective();
    camera->SetAspectRatio(1.0f);
    // `lens` is a field of view in degrees, the unit the import gives it.
    camera->SetFovY(static_cast<float>(record->lens));
    return camera;
}
