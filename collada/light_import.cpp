#include "collada/converter_helpers.h"

void LightImporter::ImportLight(kit::FCDLight*, const std::string&, const kit::Matrix44&) {}
