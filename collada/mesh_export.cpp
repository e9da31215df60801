// One mesh record becomes one geometry: positions per vertex, normals and texture coordinates
// each with their own index per corner, and one polygon set per material the faces use.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/geometry.h"
#include "collada/kit/geometry_checksum.h"
#include "collada/kit/material.h"
#include "scene/scene_operations.h"

namespace {

std::string RecordName(const char (&name)[80]) { return std::string(name, strnlen(name, sizeof name)); }

// Appends count x stride doubles, each as the nearest float.
void AppendAsFloats(int32_t count, const double* values, std::vector<float>& target, int32_t stride) {
    if (count <= 0 || values == nullptr) return;
    size_t total = size_t(count) * size_t(stride);
    target.reserve(target.size() + total);
    for (size_t i = 0; i < total; ++i) target.push_back(static_cast<float>(values[i]));
}

// With `noneAllowed`, a negative index is a corner without a value of that kind.
bool IndicesWithin(const int32_t* indices, int32_t corners, int32_t limit, bool noneAllowed = false) {
    if (indices == nullptr) return false;
    for (int32_t j = 0; j < corners; ++j)
        if ((indices[j] < 0 && !noneAllowed) || indices[j] >= limit) return false;
    return true;
}

bool EveryCornerHasOne(const int32_t* indices, int32_t corners) {
    for (int32_t j = 0; j < corners; ++j)
        if (indices[j] < 0) return false;
    return true;
}

// Host scenes arrive unchecked: a face whose indices leave their arrays would make an invalid
// document, so such a mesh is not written.
bool FacesAreSound(const MeshRecord& record) {
    for (int32_t i = 0; i < record.faceCount; ++i) {
        const FaceRecord& face = record.faces[i];
        if (face.cornerCount < 0) return false;
        if (face.cornerCount == 0) continue;
        if (!IndicesWithin(face.positionIndices, face.cornerCount, record.vertexCount)) return false;
        if (record.normalCount > 0 && !IndicesWithin(face.normalIndices, face.cornerCount, record.normalCount, true))
            return false;
        if (record.texcoordCount > 0 && !IndicesWithin(face.texcoordIndices, face.cornerCount, record.texcoordCount, true))
            return false;
    }
    return true;
}

// Positions belong to <vertices>; the other sources have inputs of their own.
kit::FCDGeometrySource* AddRecordSource(kit::FCDGeometryMesh& mesh, kit::InputSemantic semantic, const std::string& id,
                                        int32_t count, const double* values, int32_t stride) {
    kit::FCDGeometrySource* source =
        semantic == kit::InputSemantic::kPosition ? mesh.AddVertexSource(semantic) : mesh.AddSource(semantic);
    source->SetDaeId(id);
    std::vector<float> floats;
    AppendAsFloats(count, values, floats, stride);
    source->SetData(std::move(floats), static_cast<uint32_t>(stride));
    return source;
}

// Polygon sets by material name (whether the face names one, the name's checksum, the whole name
// to tell apart the names that share one), and by whether every corner of the face has a normal
// and a texture coordinate: a set's inputs give one index to every corner.
using SetKey = std::tuple<bool, uint32_t, std::string, bool, bool>;

}  // namespace

kit::FCDGeometry* MeshExporter::ExportMesh(const MeshRecord* record) {
    if (record == nullptr || record->vertexCount <= 0 || record->faceCount <= 0) return nullptr;
    kit::FCDocument* document = converter->document;
    const std::string name = RecordName(record->name);
    if (record->vertices == nullptr || record->faces == nullptr || !FacesAreSound(*record)) {
        document->Report(kit::ErrorLevel::kWarning, "the mesh \"" + name + "\" has indices outside its arrays and is not written");
        return nullptr;
    }

    kit::FCDGeometry* geometry = document->GetGeometryLibrary().AddEntity();
    geometry->SetName(WidenName(name.c_str()));
    geometry->SetDaeId(name + "-object");
    const std::string& id = geometry->GetDaeId();
    kit::FCDGeometryMesh* mesh = geometry->CreateMesh();
    mesh->SetVerticesId(document->GetIds().Claim(id + "-vertices"));

    kit::FCDGeometrySource* positions = AddRecordSource(*mesh, kit::InputSemantic::kPosition, id + "-positions",
                                                        record->vertexCount, record->vertices, 3);
    kit::FCDGeometrySource* normals = nullptr;
    if (record->normalCount > 0 && record->normals != nullptr)
        normals = AddRecordSource(*mesh, kit::InputSemantic::kNormal, id + "-normals", record->normalCount, record->normals, 3);
    // Texture coordinates keep the faces' own indices, at an offset of their own.
    kit::FCDGeometrySource* texcoords = nullptr;
    if (record->texcoordCount > 0 && record->texcoords != nullptr)
        texcoords = AddRecordSource(*mesh, kit::InputSemantic::kTexcoord, id + "-texcoords", record->texcoordCount,
                                    record->texcoords, 2);

    std::map<SetKey, kit::FCDGeometryPolygons*> sets;
    for (int32_t i = 0; i < record->faceCount; ++i) {
        const FaceRecord& face = record->faces[i];
        if (face.cornerCount == 0) continue;
        const MaterialRecord* material = ListItemAt(converter->scene, face.materialIndex);
        const std::string materialName = material != nullptr ? RecordName(material->name) : std::string();
        const bool withNormals = normals != nullptr && EveryCornerHasOne(face.normalIndices, face.cornerCount);
        const bool withTexcoords = texcoords != nullptr && EveryCornerHasOne(face.texcoordIndices, face.cornerCount);
        const uint32_t checksum = material != nullptr ? kit::Crc32(materialName.c_str()) : 0;
        kit::FCDGeometryPolygons*& polygons =
            sets[SetKey(material != nullptr, checksum, materialName, withNormals, withTexcoords)];
        if (polygons == nullptr) {
            polygons = mesh->AddPolygons();
            if (material != nullptr) polygons->SetMaterialSemantic(WidenName(MaterialSymbol(material).c_str()));
            uint32_t offset = 1;
            if (withNormals) polygons->AddInput(normals, offset++);
            if (withTexcoords) polygons->AddInput(texcoords, offset)->SetSet(0);
        }
        const uint32_t corners = static_cast<uint32_t>(face.cornerCount);
        polygons->AddFaceVertexCount(corners);
        std::vector<uint32_t>& positionList = polygons->FindInput(positions)->GetIndices();
        for (uint32_t j = 0; j < corners; ++j) positionList.push_back(static_cast<uint32_t>(face.positionIndices[j]));
        if (withNormals) {
            std::vector<uint32_t>& list = polygons->FindInput(normals)->GetIndices();
            for (uint32_t j = 0; j < corners; ++j) list.push_back(static_cast<uint32_t>(face.normalIndices[j]));
        }
        if (withTexcoords) {
            std::vector<uint32_t>& list = polygons->FindInput(texcoords)->GetIndices();
            for (uint32_t j = 0; j < corners; ++j) list.push_back(static_cast<uint32_t>(face.texcoordIndices[j]));
        }
    }
    return geometry;
}

std::string MeshExporter::MaterialSymbol(const MaterialRecord* record) {
    // The material's id: unique in the document and an NCName, as a symbol must be, where the
    // record's name may be neither.
    kit::FCDMaterial* material =
        converter->materialExporter ? converter->materialExporter->FindExportedMaterial(RecordName(record->name).c_str()) : nullptr;
    if (material == nullptr) return RecordName(record->name);
    std::string symbol = material->GetDaeId();
    materialsBySymbol.emplace(symbol, material);
    return symbol;
}

void MeshExporter::BindMeshMaterials(kit::FCDGeometryInstance* instance, const MeshRecord* record) {
    if (instance == nullptr || record == nullptr || record->vertexCount <= 0 || record->faceCount <= 0) return;
    kit::FCDEntity* entity = instance->GetEntity();
    if (entity == nullptr || entity->GetType() != kit::EntityType::kGeometry) return;
    const kit::FCDGeometryMesh* mesh = static_cast<kit::FCDGeometry*>(entity)->GetMesh();
    if (mesh == nullptr) return;
    std::set<std::u16string> bound;  // a material's faces may lie in several sets: one binding
    for (size_t i = 0; i < mesh->GetPolygonsCount(); ++i) {
        kit::FCDGeometryPolygons* polygons = mesh->GetPolygons(i);
        if (!polygons->HasMaterialSemantic()) continue;  // faces without a material get no binding
        if (!bound.insert(polygons->GetMaterialSemantic()).second) continue;
        std::string symbol;
        for (char16_t unit : polygons->GetMaterialSemantic()) symbol.push_back(static_cast<char>(unit & 0xFF));
        auto found = materialsBySymbol.find(symbol);
        instance->AddMaterialInstance(found != materialsBySymbol.end() ? found->second : nullptr, polygons);
    }
}
