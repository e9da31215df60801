#include "collada/converter_helpers.h"

kit::FCDLight* LightExporter::ExportLight(const LightRecord*) { return nullptr; }
kit::FCDLight* LightExporter::ExportPointLight(const LightRecord*) { return nullptr; }
kit::FCDLight* LightExporter::ExportSpotLight(const LightRecord*) { return nullptr; }
kit::FCDLight* LightExporter::ExportDirectionalLight(const LightRecord*) { return nullptr; }
