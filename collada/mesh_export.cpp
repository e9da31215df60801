#include "collada/converter_helpers.h"

kit::FCDGeometry* MeshExporter::ExportMesh(const MeshRecord*) { return nullptr; }

void MeshExporter::BindMeshMaterials(kit::FCDGeometryInstance*, const MeshRecord*) {}
