// One instance of a geometry becomes one mesh record. The kit mesh is reshaped first (sources
// the records have no place for are deleted, the indices unified), so every corner carries one
// index valid for positions, normals and texture coordinates alike.
#include "collada/mesh_import.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/geometry.h"
#include "collada/kit/material.h"
#include "scene/scene_operations.h"

namespace {

// A zero-filled block of `count` elements; running out of memory ends the parse.
template <typename T>
T* AllocateArray(size_t count) {
    // CheckedAlloc takes a signed 32-bit byte count, so the limit is on bytes, not elements: for
    // an 8-byte double at most 268435455 elements pass. Dividing the limit, rather than
    // multiplying the count, keeps the test itself from overflowing.
    if (count > size_t(std::numeric_limits<int32_t>::max()) / sizeof(T)) throw std::bad_alloc();
    T* block = static_cast<T*>(CheckedAlloc(static_cast<int32_t>(count * sizeof(T))));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

// Record counts are int32_t. A larger count throws the same exception as a failed allocation, so
// it ends the import instead of wrapping to a negative count.
int32_t CountOf(size_t count) {
    if (count > size_t(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
    return static_cast<int32_t>(count);
}

// Single-sided when the geometry's MAYA technique (or else its MAX3D one) says double_sided is
// false. The parameter is only read, so every instance of the geometry agrees.
bool IsSingleSided(const kit::FCDGeometry& geometry) {
    const kit::FCDEType* type = geometry.GetExtra()->FindType("");
    if (type == nullptr) return false;
    const kit::FCDENode* parameter = nullptr;
    // A MAYA technique decides alone once it is present: if neither spelling of the parameter is
    // in it, the MAX3D one is not consulted and the geometry counts as two-sided.
    if (const kit::FCDETechnique* maya = type->FindTechnique("MAYA")) {
        parameter = maya->FindParameter("double_sided");
        if (parameter == nullptr) parameter = maya->FindParameter("DOUBLE_SIDED");
    } else if (const kit::FCDETechnique* max = type->FindTechnique("MAX3D")) {
        parameter = max->FindParameter("double_sided");
    }
    return parameter != nullptr && !parameter->ToBool();
}

// The record index of a material: its position in the document's library, which is the
// position of its record (materials are imported one record each, in library order). The
// record's name, which keeps only 79 bytes of the id, is only a cross-check.
int32_t MaterialIndex(const ColladaConverter& converter, const kit::FCDMaterial* material) {
    const auto& library = converter.document->GetMaterialLibrary();
    for (size_t i = 0; i < library.GetEntityCount(); ++i) {
        if (library.GetEntity(i) != material) continue;
        // Keeps the cast to int32_t below from wrapping; such a position falls back to the search
        // by name.
        if (i > size_t(std::numeric_limits<int32_t>::max())) break;
        const MaterialRecord* record = ListItemAt(converter.scene, static_cast<int32_t>(i));
        const std::string& id = material->GetDaeId();
        // strncmp stops after the bytes the record can hold, so a 100-byte id still matches a
        // record that carries its first 79.
        if (record != nullptr && std::strncmp(record->name, id.c_str(), sizeof record->name - 1) == 0)
            return static_cast<int32_t>(i);
        // The entity was found but its record disagrees, so the position cannot be used and the
        // name decides instead.
        break;
    }
    return FindMaterialIndex(converter.scene, material->GetDaeId().c_str());
}

}  // namespace

// Elements lie one after another, stride floats each: with stride 2, row 3 and column 1 read
// data[7], while column 2 gives 0.0 and column 3 gives 1.0. Data that ends too early also reads as
// 0.0.
double ReadSourceValue(uint32_t column, const kit::FCDGeometrySource* source, size_t row) {
    uint32_t stride = source->GetStride();
    if (column >= stride) return column == 3 ? 1.0 : 0.0;
    size_t at = row * stride + column;
    const std::vector<float>& data = source->GetData();
    return at < data.size() ? double(data[at]) : 0.0;
}

namespace {

// `columns` doubles per element of the source, from `values` on.
void CopyElements(const kit::FCDGeometrySource* source, uint32_t columns, double* values) {
    // `values` must have room for the source's element count times `columns` doubles.
    const size_t elements = source->GetValueCount();
    const uint32_t stride = source->GetStride();
    if (stride >= columns) {
        // Every column is there: no element reads past the source's values.
        const float* data = source->GetData().data();
        // The source is walked by its stride and the target by `columns`, so surplus columns are
        // dropped: three-column texture coordinates copied with columns = 2 take data[6] and
        // data[7] for row 2 and skip data[8].
        for (size_t row = 0; row < elements; ++row)
            for (uint32_t c = 0; c < columns; ++c) values[row * columns + c] = double(data[row * stride + c]);
        return;
    }
    // The source is narrower than the target, so each value goes through ReadSourceValue, which
    // supplies the missing columns: a two-column source read as three gets 0.0 for the third.
    for (size_t row = 0; row < elements; ++row)
        for (uint32_t c = 0; c < columns; ++c) values[row * columns + c] = ReadSourceValue(c, source, row);
}

// `columns` doubles per element of the source, into a new array; the element count is returned.
double* ReadElements(const kit::FCDGeometrySource* source, uint32_t columns, int32_t& count) {
    size_t elements = source->GetValueCount();
    count = CountOf(elements);
    double* values = AllocateArray<double>(elements * columns);
    CopyElements(source, columns, values);
    return values;
}

// Reshapes the geometry's own mesh, not a copy. A later instance of the same geometry therefore
// finds the unwanted sources already gone.
void PrepareKitMesh(MeshImporter& importer) {
    kit::FCDGeometryMesh* mesh = importer.currentMesh;
    std::vector<kit::FCDGeometrySource*> unwanted;
    for (size_t i = 0; i < mesh->GetSourceCount(); ++i) {
        kit::FCDGeometrySource* source = mesh->GetSource(i);
        kit::InputSemantic semantic = source->GetType();
        if (semantic != kit::InputSemantic::kPosition && semantic != kit::InputSemantic::kNormal &&
            semantic != kit::InputSemantic::kTexcoord)
            unwanted.push_back(source);
    }
    // Released in a second pass, so the index loop above does not walk a list that shrinks under
    // it. Unifying comes last, when the dropped sources no longer have a part in the indices.
    for (kit::FCDGeometrySource* source : unwanted) mesh->ReleaseSource(source);
    mesh->UnifyIndices();
}

void ImportPositions(MeshImporter& importer) {
    MeshRecord* record = importer.currentRecord;
    // A mesh without a position source leaves the array and its count as NewMeshRecord set them;
    // normals are handled the same way.
    if (const kit::FCDGeometrySource* source = importer.currentMesh->FindSourceByType(kit::InputSemantic::kPosition))
        record->vertices = ReadElements(source, 3, record->vertexCount);
}

void ImportNormals(MeshImporter& importer) {
    MeshRecord* record = importer.currentRecord;
    if (const kit::FCDGeometrySource* source = importer.currentMesh->FindSourceByType(kit::InputSemantic::kNormal))
        record->normals = ReadElements(source, 3, record->normalCount);
}

// Joins all texture coordinate sources into the record's one array and notes in texcoordBase where
// each begins. Sources of 4 and 6 elements get bases 0 and 4, so index 2 of the second becomes 6
// when ImportFaces adds the base.
void ImportTexcoords(MeshImporter& importer) {
    std::vector<kit::FCDGeometrySource*> sources;
    importer.currentMesh->FindSourcesByType(kit::InputSemantic::kTexcoord, sources);
    if (sources.empty()) return;
    size_t total = 0;
    for (const kit::FCDGeometrySource* source : sources) {
        // The base is the total before this source is added, counted in elements, not doubles.
        importer.texcoordBase[source] = CountOf(total);
        total += source->GetValueCount();
    }
    MeshRecord* record = importer.currentRecord;
    record->texcoords = AllocateArray<double>(total * 2);
    // Set once the array exists, so a failed allocation does not leave a count without its array.
    record->texcoordCount = CountOf(total);
    for (const kit::FCDGeometrySource* source : sources)
        CopyElements(source, 2, record->texcoords + size_t(importer.texcoordBase[source]) * 2);
}

// Null means that this polygon set has no input of the kind; IndexAt turns that into index 0.
const std::vector<uint32_t>* IndicesOf(const kit::FCDGeometryPolygons& polygons, kit::InputSemantic semantic) {
    const kit::FCDGeometryPolygonsInput* input = polygons.FindInput(semantic);
    return input ? &input->GetIndices() : nullptr;
}

// A missing list, a list that is too short and a sum too large for int32_t all give 0. The sum is
// made in 64 bits, so a large unsigned index plus the base cannot wrap before it is tested.
int32_t IndexAt(const std::vector<uint32_t>* list, size_t corner, int64_t base = 0) {
    if (list == nullptr || corner >= list->size()) return 0;
    int64_t index = int64_t((*list)[corner]) + base;
    return index <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(index) : 0;
}

// The faces read only the unified index lists: the values are in the record already.
void ReleaseSourceValues(kit::FCDGeometryMesh& mesh) {
    // Swapping with an empty vector gives the memory back, which clear() need not do. The source
    // objects stay, since ImportFaces still looks them up in texcoordBase.
    for (size_t i = 0; i < mesh.GetSourceCount(); ++i) std::vector<float>().swap(mesh.GetSource(i)->GetData());
}

// Needs meshFlags, texcoordBase and the unified indices to be ready. Walks the polygon sets in
// order and writes their faces into one array, with faceIndex running on across the sets.
void ImportFaces(MeshImporter& importer) {
    MeshRecord* record = importer.currentRecord;
    const kit::FCDGeometryMesh& mesh = *importer.currentMesh;
    size_t faceCount = mesh.GetFaceCount();
    record->faces = AllocateArray<FaceRecord>(faceCount);
    record->faceCount = CountOf(faceCount);
    const int32_t flags = record->meshFlags == kMeshSingleSided ? kFaceFlagsSingleSided : kFaceFlagsTwoSided;
    kit::FCDGeometryInstance* instance = importer.currentInstance ? importer.currentInstance->AsGeometryInstance() : nullptr;

    size_t faceIndex = 0;
    for (size_t s = 0; s < mesh.GetPolygonsCount(); ++s) {
        const kit::FCDGeometryPolygons& polygons = *mesh.GetPolygons(s);
        int32_t materialIndex = -1;
        // Bindings belong to the instance, so two instances of one geometry can give the same set
        // different materials. Without a geometry instance, a binding or a bound material, the
        // index stays -1.
        const kit::FCDMaterialInstance* binding =
            instance ? instance->FindMaterialInstance(polygons.GetMaterialSemantic()) : nullptr;
        if (const kit::FCDMaterial* material = binding ? binding->GetMaterial() : nullptr)
            materialIndex = MaterialIndex(*importer.converter, material);

        const std::vector<uint32_t>* positions = IndicesOf(polygons, kit::InputSemantic::kPosition);
        const std::vector<uint32_t>* normals = IndicesOf(polygons, kit::InputSemantic::kNormal);
        // The input itself is kept here, not just its indices, because its source is the key to
        // the base.
        const kit::FCDGeometryPolygonsInput* texcoordInput = polygons.FindInput(kit::InputSemantic::kTexcoord);
        const std::vector<uint32_t>* texcoords = texcoordInput ? &texcoordInput->GetIndices() : nullptr;
        int64_t base = 0;
        if (texcoordInput != nullptr) {
            auto found = importer.texcoordBase.find(texcoordInput->GetSource());
            if (found != importer.texcoordBase.end()) base = found->second;
        }

        // Faces in order, each with the corners of its holes (the entries marked as holes).
        const std::vector<uint32_t>& entries = polygons.GetFaceVertexCounts();
        const std::vector<uint32_t>& holes = polygons.GetHoleFaces();
        // `corner` runs through the whole set's index lists and restarts with each set. `hole`
        // points at the next unread entry of `holes`, which works while that list is in ascending
        // order.
        size_t corner = 0, hole = 0;
        for (size_t e = 0; e < entries.size(); ++e) {
            if (hole < holes.size() && holes[hole] == e) {
                ++hole;
                continue;  // counted with the face before it
            }
            uint32_t n = entries[e];
            // Adds the run of holes directly behind this entry. With entries {4, 3, 3, 5} and
            // holes {1, 2}, entry 0 gets n = 4 + 3 + 3 = 10, entries 1 and 2 are then skipped, and
            // entry 3 becomes a face of 5 corners that starts at corner 10.
            for (size_t h = hole; h < holes.size() && holes[h] == e + 1 + (h - hole); ++h) n += entries[holes[h]];
            // The array was sized by the kit's own face count; this keeps the writes inside it if
            // the entries yield more faces.
            if (faceIndex >= faceCount) break;
            FaceRecord& face = record->faces[faceIndex++];
            face.materialIndex = materialIndex;
            face.faceFlags = flags;
            face.positionIndices = AllocateArray<int32_t>(n);
            face.normalIndices = AllocateArray<int32_t>(n);
            // Stays zero-filled: the loop below writes the other three arrays.
            face.extraIndices = AllocateArray<int32_t>(n);
            face.texcoordIndices = AllocateArray<int32_t>(n);
            // Set after the four arrays exist. The faces block starts zero-filled, so an
            // allocation that throws midway leaves this face with a count of 0.
            face.cornerCount = static_cast<int32_t>(n);
            for (uint32_t j = 0; j < n; ++j, ++corner) {
                face.positionIndices[j] = IndexAt(positions, corner);
                face.normalIndices[j] = IndexAt(normals, corner);
                face.texcoordIndices[j] = texcoords ? IndexAt(texcoords, corner, base) : 0;
            }
        }
    }
}

}  // namespace

// Builds the importer in the caller's storage, which must be large enough and aligned for a
// MeshImporter.
MeshImporter* InitMeshImporter(void* memory, ColladaConverter* converter) {
    MeshImporter* importer = AttachToConverter(new (memory) MeshImporter(), converter);
    importer->texcoordBase.clear();
    return importer;
}

// Drops the pointers without freeing what they point to: the instance and mesh belong to the kit
// document, the record to the scene.
void DestroyMeshImporter(MeshImporter* importer) {
    importer->currentInstance = nullptr;
    importer->currentMesh = nullptr;
    importer->currentRecord = nullptr;
    importer->texcoordBase.clear();
    importer->pendingInstances.clear();
    DetachFromConverter(importer);
}

// Reshapes the kit mesh, then fills a new record in a fixed order, handing mesh, record and
// instance to the helpers through the current... members. An instance without a geometry, a mesh
// or polygons adds no record.
void MeshImporter::ImportMeshInstance(kit::FCDEntityInstance* instance, kit::FCDGeometry* geometry,
                                      const std::string& name, const kit::Matrix44& world) {
    auto pending = pendingInstances.find(geometry);
    // Counted before the early returns, so a skipped instance also uses up its turn. From a count
    // of 2 the first call leaves 1 and the second leaves 0 and is the last use. A geometry without
    // an entry is not treated as a last use, and its values are kept.
    const bool lastUse = pending != pendingInstances.end() && pending->second > 0 && --pending->second == 0;
    if (geometry == nullptr || geometry->GetMesh() == nullptr) return;
    currentMesh = geometry->GetMesh();
    currentRecord = nullptr;
    if (currentMesh->GetPolygonsCount() == 0) return;
    currentInstance = instance;
    // The keys are source pointers of the mesh imported before; its bases must not be applied to
    // this one.
    texcoordBase.clear();
    // Must precede the reading of values, because unifying changes the indices and the values they
    // refer to together.
    PrepareKitMesh(*this);

    MeshRecord* record = NewMeshRecord(converter->scene, &converter->tails.meshes);
    currentRecord = record;
    size_t length = std::min(name.size(), sizeof record->name - 1);
    std::memcpy(record->name, name.data(), length);
    record->name[length] = '\0';
    // Set before ImportFaces, which derives the flags of each face from it.
    record->meshFlags = IsSingleSided(*geometry) ? kMeshSingleSided : 0;
    record->hidden = 0;
    record->shadows = 0;
    record->hasMatrix = 1;
    // The vertices stay in the geometry's own space; the instance's placement is carried by this
    // matrix alone.
    for (int i = 0; i < 16; ++i) record->matrix[i] = double(world[i]);
    ImportPositions(*this);
    ImportNormals(*this);
    ImportTexcoords(*this);
    // The values are copied by now, and later instances would need them again, hence the wait for
    // the last use. Doing it before ImportFaces frees the floats before the face arrays are
    // allocated.
    if (lastUse) ReleaseSourceValues(*currentMesh);
    ImportFaces(*this);
}
