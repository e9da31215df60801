#include "collada/converter_helpers.h"

void CameraImporter::ImportCamera(kit::FCDCamera*, const std::string&, const kit::Matrix44&) {}
