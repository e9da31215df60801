#include <new>

#include "collada/converter_helpers.h"

MaterialExporter* InitMaterialExporter(void* memory, ColladaConverter* converter) {
    return AttachToConverter(new (memory) MaterialExporter(), converter);
}

void DestroyMaterialExporter(MaterialExporter* exporter) {
    exporter->materialsByName.clear();
    exporter->imagesByPath.clear();
    DetachFromConverter(exporter);
}

void MaterialExporter::ExportAllMaterials() {}
