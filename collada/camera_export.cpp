#include "collada/converter_helpers.h"

kit::FCDCamera* CameraExporter::ExportCamera(const CameraRecord*) { return nullptr; }
