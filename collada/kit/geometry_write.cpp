// Writing geometries in the schema's order: sources, vertices, then one primitive element per
// polygon set (triangles when every face has three corners, polygons when a face has holes,
// polylist otherwise).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "collada/kit/document.h"
#include "collada/kit/geometry.h"
#include "collada/kit/geometry_semantics.h"
#include "collada/kit/ids.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_stream.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

using IndexList = std::vector<uint32_t>;

// The numbers are written as they are stored, without gaps, so the accessor needs no offset. For
// 12 numbers of stride 3 the array's count is 12 and the accessor's is 4. The array's id is
// derived from the source's, and the accessor refers to it by that same string.
void WriteSource(const FCDGeometrySource& source, xmlNode* mesh) {
    xmlNode* element = xml::AddChild(mesh, "source");
    xml::SetAttribute(element, "id", source.GetDaeId());
    const std::string arrayId = source.GetDaeId() + "-array";
    xmlNode* array = xml::AddFloats(element, "float_array", source.GetData());
    xml::SetAttribute(array, "id", arrayId);
    xml::SetAttribute(array, "count", xml::FormatInt(int64_t(source.GetData().size())));
    xmlNode* accessor = xml::AddChild(xml::AddChild(element, "technique_common"), "accessor");
    xml::SetAttribute(accessor, "source", xml::LocalUrl(arrayId));
    xml::SetAttribute(accessor, "count", xml::FormatInt(int64_t(source.GetValueCount())));
    xml::SetAttribute(accessor, "stride", xml::FormatInt(source.GetStride()));
    const char* const* names = nullptr;
    static const char* const kXyzw[] = {"X", "Y", "Z", "W"};
    static const char* const kStpq[] = {"S", "T", "P", "Q"};
    names = source.GetType() == InputSemantic::kTexcoord ? kStpq : kXyzw;
    for (uint32_t c = 0; c < source.GetStride(); ++c) {
        xmlNode* param = xml::AddChild(accessor, "param");
        if (c < 4) xml::SetAttribute(param, "name", names[c]);
        xml::SetAttribute(param, "type", "float");
    }
}

struct WrittenInput {
    const char* semantic;
    std::string source;
    uint32_t offset;  // as written: the set's offsets numbered from 0 without gaps
    // -1 when there is none; the attribute is then left out.
    int32_t set;
};

// Renumbers the offsets, gathers the inputs, picks the element and then writes the corners.
// `verticesId` must be the id WriteMesh gave to <vertices>, as the VERTEX input points to it.
void WritePolygons(const FCDGeometryMesh& mesh, const FCDGeometryPolygons& polygons, const std::string& verticesId,
                   xmlNode* parent) {
    // The offsets in use, and which list each written offset takes its indices from.
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < polygons.GetInputCount(); ++i) offsets.push_back(polygons.GetInput(i)->GetOffset());
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // Gives the position of an offset among those in use: with 0, 2 and 5 in use, 5 is written as
    // 2. The binary search needs the list sorted and free of repeats, which the two lines above
    // see to.
    auto written = [&](uint32_t offset) {
        return static_cast<uint32_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
    };
    std::vector<const IndexList*> lists(offsets.size(), nullptr);
    std::vector<WrittenInput> inputs;
    bool vertexWritten = false;
    for (size_t i = 0; i < polygons.GetInputCount(); ++i) {
        const FCDGeometryPolygonsInput* input = polygons.GetInput(i);
        uint32_t offset = written(input->GetOffset());
        // Inputs with the same offset land on the same entry, so their index is written once per
        // corner.
        lists[offset] = &input->GetIndices();
        if (mesh.IsVertexSource(input->GetSource())) {
            // All sources listed in <vertices> are covered by one VERTEX input, so only the first
            // of them writes one. The others are reached through <vertices>, which carries their
            // semantics.
            if (!vertexWritten) inputs.push_back({"VERTEX", xml::LocalUrl(verticesId), offset, -1});
            vertexWritten = true;
        } else {
            inputs.push_back({SemanticName(input->GetSemantic()), xml::LocalUrl(input->GetSource()->GetDaeId()), offset,
                              input->GetSet()});
        }
    }

    const std::vector<uint32_t>& counts = polygons.GetFaceVertexCounts();
    const bool holes = !polygons.GetHoleFaces().empty();
    // Holes rule out the other two forms, whatever the face sizes are. A set without faces counts
    // as triangles, since all_of is true for an empty list.
    const bool triangles = !holes && std::all_of(counts.begin(), counts.end(), [](uint32_t n) { return n == 3; });
    xmlNode* element = xml::AddChild(parent, holes ? "polygons" : triangles ? "triangles" : "polylist");
    if (polygons.HasMaterialSemantic()) xml::SetAttribute(element, "material", CleanSymbol(polygons.GetMaterialSemantic()));
    xml::SetAttribute(element, "count", xml::FormatInt(int64_t(polygons.GetFaceCount())));
    for (const WrittenInput& input : inputs) {
        xmlNode* out = xml::AddChild(element, "input");
        xml::SetAttribute(out, "semantic", input.semantic);
        xml::SetAttribute(out, "source", input.source);
        xml::SetAttribute(out, "offset", xml::FormatInt(input.offset));
        if (input.set >= 0) xml::SetAttribute(out, "set", xml::FormatInt(input.set));
    }

    // The indices of corners [first, first + n), every offset's index per corner.
    IndexList tuple;
    // With two lists, first 3 and n 2, the order is a[3] b[3] a[4] b[4]. A list that is too short
    // gives 0, so each corner keeps its full width and the indices after it stay at their offsets.
    auto cornerText = [&](size_t first, size_t n) {
        tuple.clear();
        for (size_t c = first; c < first + n; ++c)
            for (const IndexList* list : lists) tuple.push_back(list && c < list->size() ? (*list)[c] : 0);
        return xml::FormatUInts(tuple);
    };
    size_t corners = polygons.GetCornerCount();
    if (!holes) {
        // The face sizes go out as a single column; triangles do without them, because their count
        // alone says it.
        if (!triangles) xml::AddInterleavedUInts(element, "vcount", {&counts}, 0, counts.size());
        xml::AddInterleavedUInts(element, "p", lists, 0, corners);
        return;
    }
    const std::vector<uint32_t>& holeFaces = polygons.GetHoleFaces();
    size_t first = 0, hole = 0;
    xmlNode* ph = nullptr;
    // `hole` only moves forward, so the hole faces must be in rising order, as the reader stores
    // them. With face sizes 4 3 3 4 and holes 1 and 2, face 0 opens a <ph>, faces 1 and 2 become
    // its <h>, and face 3 is a plain <p>.
    for (size_t i = 0; i < counts.size(); ++i) {
        bool isHole = hole < holeFaces.size() && holeFaces[hole] == i;
        if (isHole) ++hole;
        // Looked up after `hole` has moved past the current face, so this asks about the next face
        // and not about this one.
        bool hasHoles = hole < holeFaces.size() && holeFaces[hole] == i + 1;
        // Tested before hasHoles: the first of two holes is itself followed by a hole, and would
        // otherwise open a <ph> of its own.
        if (isHole && ph != nullptr) {
            xml::AddChild(ph, "h", cornerText(first, counts[i]));
        } else if (hasHoles) {
            ph = xml::AddChild(element, "ph");
            xml::AddChild(ph, "p", cornerText(first, counts[i]));
        } else {
            ph = nullptr;
            xml::AddChild(element, "p", cornerText(first, counts[i]));
        }
        // Corners of all faces lie one after another, holes included, so every face moves the
        // start on.
        first += counts[i];
    }
}

void WriteMesh(const FCDGeometry& geometry, const FCDGeometryMesh& mesh, xmlNode* element) {
    xmlNode* out = xml::AddChild(element, "mesh");
    for (size_t i = 0; i < mesh.GetSourceCount(); ++i) WriteSource(*mesh.GetSource(i), out);
    xmlNode* vertices = xml::AddChild(out, "vertices");
    // A mesh that was not read from a file may have no id here, and one is then made from the
    // geometry's. The same string goes to each polygon set below, so the references match.
    std::string verticesId = mesh.GetVerticesId().empty() ? geometry.GetDaeId() + "-vertices" : mesh.GetVerticesId();
    xml::SetAttribute(vertices, "id", verticesId);
    for (size_t i = 0; i < mesh.GetSourceCount(); ++i) {
        const FCDGeometrySource* source = mesh.GetSource(i);
        // Only marked sources belong in <vertices>; the others are named directly by the inputs of
        // the polygon sets.
        if (!mesh.IsVertexSource(source)) continue;
        xmlNode* input = xml::AddChild(vertices, "input");
        xml::SetAttribute(input, "semantic", SemanticName(source->GetType()));
        xml::SetAttribute(input, "source", xml::LocalUrl(source->GetDaeId()));
    }
    for (size_t i = 0; i < mesh.GetPolygonsCount(); ++i) WritePolygons(mesh, *mesh.GetPolygons(i), verticesId, out);
}

}  // namespace

void WriteGeometryLibrary(const FCDocument& document, xmlNode* collada) {
    const auto& geometries = document.GetGeometryLibrary();
    xmlNode* library = nullptr;
    for (size_t i = 0; i < geometries.GetEntityCount(); ++i) {
        const FCDGeometry* geometry = geometries.GetEntity(i);
        const FCDGeometryMesh* mesh = geometry->GetMesh();
        if (mesh == nullptr) continue;  // the schema wants a mesh, and the kit keeps no other kind
        // Created with the first geometry that has a mesh, so a document without any gets no empty
        // library element.
        if (library == nullptr) library = xml::AddChild(collada, "library_geometries");
        xmlNode* element = xml::AddChild(library, "geometry");
        xml::SetAttribute(element, "id", geometry->GetDaeId());
        xml::SetName(element, geometry->GetName());
        WriteMesh(*geometry, *mesh, element);
        WriteExtra(*geometry->GetExtra(), element);
    }
}

}  // namespace kit
