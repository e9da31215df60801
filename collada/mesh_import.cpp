#include <new>

#include "collada/converter_helpers.h"

MeshImporter* InitMeshImporter(void* memory, ColladaConverter* converter) {
    return AttachToConverter(new (memory) MeshImporter(), converter);
}

void DestroyMeshImporter(MeshImporter* importer) {
    importer->currentInstance = nullptr;
    importer->currentMesh = nullptr;
    importer->currentRecord = nullptr;
    DetachFromConverter(importer);
}

void MeshImporter::ImportMeshInstance(kit::FCDEntityInstance*, kit::FCDGeometry*, const std::string&, const kit::Matrix44&) {}
