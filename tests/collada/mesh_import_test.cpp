/*
 * Puts small documents together from XML pieces, imports them and checks the mesh records that
 * result. Most tests follow one path: Harness loads the text, materials are added, ImportAll
 * builds the records, and Meshes hands them out. The fault test and the test of the scene walk
 * call ParseColladaBuffer instead, which parses and imports in one go. Behind most expected
 * numbers stands one rule: within a polygon set each distinct combination of position, normal and
 * texture-coordinate index becomes one vertex, numbered by first use, and each further set
 * continues after the vertices of the sets before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "collada/mesh_import.h"
#include "mesh_test_support.h"

namespace {

using meshtest::Corners;
using meshtest::Document;
using meshtest::Geometry;
using meshtest::Harness;
using meshtest::Node;
using meshtest::Source;
using meshtest::Vertices;

// Six points, by index: (0,0,0), (1,0,0), (0,1,0), (1,1,0), (2,0,0) and (2,1,0). Index 6 is the
// first one past the end, which the fault cases use.
const std::string kPositions = Source("p", "0 0 0 1 0 0 0 1 0 1 1 0 2 0 0 2 1 0", 6, 3);
// Elements 0, 4 and 5 hold the same direction. Vertices are told apart by index and not by value,
// so these still count as different normals.
const std::string kNormals = Source("n", "0 0 1 0 0 -1 1 0 0 0 1 0 0 0 1 0 0 1", 6, 3);
const std::string kVertices = Vertices("v", R"(<input semantic="POSITION" source="#p"/>)");
// Sits at offset 0, so a further input at offset 1 makes each corner two numbers wide in <p>.
const std::string kVertex = R"(<input semantic="VERTEX" source="#v" offset="0"/>)";

// One mesh body and the record it must give. Expected indices are those after renumbering, not the
// ones written in <p>.
struct PrimitiveCase {
    const char* name;
    std::string mesh;
    // Its length is also the expected number of faces.
    std::vector<int32_t> cornerCounts;
    std::vector<int32_t> positions;  // every face's position indices, one after the other
    std::vector<int32_t> normals;    // the same for normals; empty: every index 0
    // Empty here too means that every index is 0.
    std::vector<int32_t> texcoords;
    // Totals over all sets of the mesh. Normals and texture coordinates are brought to one element
    // per vertex, so a mesh with normals has as many of them as vertices.
    int32_t vertexCount, normalCount, texcoordCount;
    // 0 is mA, bound to symbol A, 1 is mB, bound to B, and -1 is a set without a material.
    std::vector<int32_t> materials;  // per face
};

// Renumbering shows best in the hole case. The outer loop 0 1 3 2 becomes 0 1 2 3, and the hole 0
// 1 2 becomes 0 1 3, because position 2 was the fourth to be met. A strip 0 1 2 3 4 gives (0,1,2),
// (2,1,3), (2,3,4): the second triangle swaps two corners to keep its facing. A fan over the same
// corners gives (0,1,2), (0,2,3), (0,3,4).
std::vector<PrimitiveCase> PrimitiveCases() {
    // The case with two texture-coordinate sources expects 12 elements. The mesh has 6 vertices
    // and each source is spread over all of them, so the second source's block starts at 6. The
    // second set owns vertices 3 to 5, and its indices are therefore 6 + 3 = 9, 10 and 11. In the
    // two-set case positions 0 and 2 are used by both sets and stored twice, which makes 6
    // vertices out of 4 positions.
    return {
        {"triangles, positions only", kPositions + kVertices +
             R"(<triangles count="2" material="A">)" + kVertex + "<p>0 1 2 2 1 3</p></triangles>",
         {3, 3}, {0, 1, 2, 2, 1, 3}, {}, {}, 4, 0, 0, {0, 0}},
        {"triangles without a count take all of <p>", kPositions + kVertices + "<triangles>" + kVertex +
             "<p>0 1 2 2 1 3</p></triangles>",
         {3, 3}, {0, 1, 2, 2, 1, 3}, {}, {}, 4, 0, 0, {-1, -1}},
        {"polylist, normals at their own offset", kPositions + kNormals + kVertices +
             R"(<polylist count="2" material="B">)" + kVertex +
             R"(<input semantic="NORMAL" source="#n" offset="1"/><vcount>4 3</vcount>
                <p>0 0 1 0 3 0 2 0 1 1 3 1 2 1</p></polylist>)",
         {4, 3}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}, {}, 7, 7, 0, {1, 1}},
        {"polygons, one hole after the outer loop", kPositions + kVertices +
             "<polygons count=\"1\">" + kVertex + "<ph><p>0 1 3 2</p><h>0 1 2</h></ph></polygons>",
         {7}, {0, 1, 2, 3, 0, 1, 3}, {}, {}, 4, 0, 0, {-1}},
        {"polygons, faces without holes", kPositions + kVertices +
             "<polygons count=\"2\" material=\"A\">" + kVertex + "<p>0 1 3 2</p><p>1 4 5</p></polygons>",
         {4, 3}, {0, 1, 2, 3, 1, 4, 5}, {}, {}, 6, 0, 0, {0, 0}},
        {"tristrips alternate their winding", kPositions + kVertices +
             "<tristrips count=\"1\">" + kVertex + "<p>0 1 2 3 4</p></tristrips>",
         {3, 3, 3}, {0, 1, 2, 2, 1, 3, 2, 3, 4}, {}, {}, 5, 0, 0, {-1, -1, -1}},
        {"trifans turn about their first corner", kPositions + kVertices +
             "<trifans count=\"2\" material=\"B\">" + kVertex + "<p>0 1 2 3 4</p><p>5 4 3</p></trifans>",
         {3, 3, 3, 3}, {0, 1, 2, 0, 2, 3, 0, 3, 4, 5, 4, 3}, {}, {}, 6, 0, 0, {1, 1, 1, 1}},
        {"lines and linestrips are left out", kPositions + kVertices +
             "<lines count=\"1\">" + kVertex + "<p>0 1</p></lines><linestrips count=\"1\">" + kVertex +
             "<p>0 1 2</p></linestrips><triangles count=\"1\" material=\"A\">" + kVertex + "<p>0 1 2</p></triangles>",
         {3}, {0, 1, 2}, {}, {}, 3, 0, 0, {0}},
        {"normals inside <vertices> share the position index", kPositions + kNormals +
             Vertices("v", R"(<input semantic="POSITION" source="#p"/><input semantic="NORMAL" source="#n"/>)") +
             "<triangles count=\"1\">" + kVertex + "<p>4 5 1</p></triangles>",
         {3}, {0, 1, 2}, {0, 1, 2}, {}, 3, 3, 0, {-1}},
        {"two sets store a shared position twice", kPositions + kVertices +
             "<triangles count=\"1\" material=\"A\">" + kVertex + "<p>0 1 2</p></triangles>" +
             "<triangles count=\"1\" material=\"B\">" + kVertex + "<p>0 2 3</p></triangles>",
         {3, 3}, {0, 1, 2, 3, 4, 5}, {}, {}, 6, 0, 0, {0, 1}},
        {"corners differing only in colour share a vertex", kPositions +
             Source("c", "1 0 0 0 1 0", 2, 3) + kVertices + "<triangles count=\"2\">" + kVertex +
             R"(<input semantic="COLOR" source="#c" offset="1"/><p>0 0 1 0 2 0 0 1 1 1 2 1</p></triangles>)",
         {3, 3}, {0, 1, 2, 0, 1, 2}, {}, {}, 3, 0, 0, {-1, -1}},
        {"a second texture-coordinate source starts after the first", kPositions +
             Source("t1", "0 0 1 0 0 1", 3, 2) + Source("t2", "5 5 6 6 7 7", 3, 2) + kVertices +
             "<triangles count=\"1\">" + kVertex +
             R"(<input semantic="TEXCOORD" source="#t1" offset="1" set="0"/><p>0 0 1 1 2 2</p></triangles>)" +
             "<triangles count=\"1\">" + kVertex +
             R"(<input semantic="TEXCOORD" source="#t2" offset="1" set="1"/><p>0 2 1 1 3 0</p></triangles>)",
         {3, 3}, {0, 1, 2, 3, 4, 5}, {}, {0, 1, 2, 9, 10, 11}, 6, 0, 12, {-1, -1}},
        {"a normal source serving one set of two", kPositions + kNormals + kVertices +
             "<triangles count=\"1\">" + kVertex +
             R"(<input semantic="NORMAL" source="#n" offset="1"/><p>0 5 1 5 2 5</p></triangles>)" +
             "<triangles count=\"1\">" + kVertex + "<p>3 4 5</p></triangles>",
         {3, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {}, 6, 6, 0, {-1, -1}},
    };
}

TEST(MeshImportPrimitives, EveryKindAndLayoutGivesItsFacesCornersAndIndices) {
    for (const PrimitiveCase& c : PrimitiveCases()) {
        SCOPED_TRACE(c.name);
        Harness harness;
        ASSERT_TRUE(harness.Load(Document(Geometry("g", c.mesh), Node("n", "g", {{"A", "mA"}, {"B", "mB"}}))));
        // A face's materialIndex is the material's place in the library, so the order of these two
        // calls decides the expected 0 and 1. They have to come before ImportAll, which resolves
        // the bindings.
        harness.AddMaterial("mA");
        harness.AddMaterial("mB");
        harness.ImportAll();
        std::vector<const MeshRecord*> meshes = harness.Meshes();
        ASSERT_EQ(meshes.size(), 1u);
        const MeshRecord& mesh = *meshes[0];
        EXPECT_EQ(mesh.vertexCount, c.vertexCount);
        EXPECT_EQ(mesh.normalCount, c.normalCount);
        EXPECT_EQ(mesh.texcoordCount, c.texcoordCount);
        // Has to stop the test on a mismatch, since the loop below trusts the record's own count.
        ASSERT_EQ(mesh.faceCount, static_cast<int32_t>(c.cornerCounts.size()));
        std::vector<int32_t> counts, positions, normals, texcoords, materials;
        for (int32_t i = 0; i < mesh.faceCount; ++i) {
            const FaceRecord& face = mesh.faces[i];
            counts.push_back(face.cornerCount);
            materials.push_back(face.materialIndex);
            // None of these geometries carries a sidedness parameter, so each face keeps the
            // two-sided default.
            EXPECT_EQ(face.faceFlags, kFaceFlagsTwoSided);
            for (int32_t j = 0; j < face.cornerCount; ++j) {
                positions.push_back(face.positionIndices[j]);
                normals.push_back(face.normalIndices[j]);
                texcoords.push_back(face.texcoordIndices[j]);
                EXPECT_EQ(face.extraIndices[j], 0);
            }
        }
        EXPECT_EQ(counts, c.cornerCounts);
        EXPECT_EQ(positions, c.positions);
        // An empty expectation is widened to one zero per corner, because the record holds an
        // index array even when the mesh has no normals.
        EXPECT_EQ(normals, c.normals.empty() ? std::vector<int32_t>(positions.size(), 0) : c.normals);
        EXPECT_EQ(texcoords, c.texcoords.empty() ? std::vector<int32_t>(positions.size(), 0) : c.texcoords);
        EXPECT_EQ(materials, c.materials);
    }
}

// The values behind the unified indices: each vertex keeps the element its old index named.
TEST(MeshImportPrimitives, UnifiedSourcesHoldTheElementsTheOldIndicesNamed) {
    // Three inputs at offsets 0, 1 and 2 make each corner of the first set three numbers wide. The
    // second set reads positions only.
    Harness harness;
    ASSERT_TRUE(harness.Load(Document(
        Geometry("g", kPositions + kNormals + Source("t", "0.5 0.25 0.75 1", 2, 2) + kVertices +
                          "<triangles count=\"1\">" + kVertex +
                          R"(<input semantic="NORMAL" source="#n" offset="1"/>
                             <input semantic="TEXCOORD" source="#t" offset="2"/><p>3 1 1 4 2 0 3 1 0</p></triangles>)" +
                          "<triangles count=\"1\">" + kVertex + "<p>5 4 3</p></triangles>"),
        Node("n", "g"))));
    harness.ImportAll();
    const MeshRecord& mesh = *harness.Meshes().at(0);
    // Three vertices come from each set. The first and third tuple share position 3 and normal 1
    // and differ only in the texture coordinate, which is enough to keep them apart.
    ASSERT_EQ(mesh.vertexCount, 6);
    // Set 1: tuples (3,1,1) (4,2,0) (3,1,0), three distinct vertices.
    EXPECT_EQ(std::vector<double>(mesh.vertices, mesh.vertices + 9), (std::vector<double>{1, 1, 0, 2, 0, 0, 1, 1, 0}));
    // Normal 1 is (0,0,-1) and normal 2 is (1,0,0), so the tuples' middle numbers 1, 2, 1 give
    // these three.
    EXPECT_EQ(std::vector<double>(mesh.normals, mesh.normals + 9), (std::vector<double>{0, 0, -1, 1, 0, 0, 0, 0, -1}));
    EXPECT_EQ(std::vector<double>(mesh.texcoords, mesh.texcoords + 6), (std::vector<double>{0.75, 1, 0.5, 0.25, 0.5, 0.25}));
    // Set 2 had no normal or texture coordinate: zeros.
    EXPECT_EQ(std::vector<double>(mesh.normals + 9, mesh.normals + 18), std::vector<double>(9, 0.0));
    EXPECT_EQ(std::vector<double>(mesh.texcoords + 6, mesh.texcoords + 12), std::vector<double>(6, 0.0));
    // Positions 5, 4 and 3 in the order of use. Position 3 is now stored a third time, since the
    // second set does not look at the first one's vertices.
    EXPECT_EQ(std::vector<double>(mesh.vertices + 9, mesh.vertices + 18), (std::vector<double>{2, 1, 0, 2, 0, 0, 1, 1, 0}));
}

// Sets that number the same positions again get numbers of their own, in order of first use;
// what one set numbered leaves nothing behind for the next.
TEST(MeshImportPrimitives, EverySetNumbersItsOwnVerticesAfresh) {
    // The third set, 5 5 4, repeats a corner and so adds only two vertices. The total is 3 + 3 + 2
    // + 3 = 11, and the last set starts at 8 although it repeats the first one's positions.
    Harness harness;
    std::string sets;
    for (const char* p : {"0 1 2", "2 1 0", "5 5 4", "0 1 2"})
        sets += "<triangles count=\"1\">" + kVertex + "<p>" + p + "</p></triangles>";
    ASSERT_TRUE(harness.Load(Document(Geometry("g", kPositions + kVertices + sets), Node("n", "g"))));
    harness.ImportAll();
    const MeshRecord& mesh = *harness.Meshes().at(0);
    ASSERT_EQ(mesh.vertexCount, 11);
    ASSERT_EQ(mesh.faceCount, 4);
    std::vector<int32_t> corners;
    for (int32_t f = 0; f < mesh.faceCount; ++f)
        corners.insert(corners.end(), mesh.faces[f].positionIndices, mesh.faces[f].positionIndices + 3);
    EXPECT_EQ(corners, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10}));
    // Values 9 to 23 are vertices 3 to 7: positions 2, 1, 0 of the second set, then 5 and 4 of the
    // third.
    EXPECT_EQ(std::vector<double>(mesh.vertices + 9, mesh.vertices + 24),
              (std::vector<double>{0, 1, 0, 1, 0, 0, 0, 0, 0, 2, 1, 0, 2, 0, 0}));
}

// Two accessors share one array of ten numbers, read as two rows of five. The position accessor
// names only X and Y, so z must read 0 and not the 3 or 6 that stand next in the row. The texture
// accessor steps over three unnamed columns and takes the last two.
TEST(MeshImportPrimitives, AccessorsPickTheirNamedColumnsAndShortStridesReadZero) {
    Harness harness;
    const std::string shared = R"(<source id="p"><float_array id="pa" count="10">1 2 3 0.25 0.5 4 5 6 0.75 1</float_array>
        <technique_common><accessor source="#pa" count="2" stride="5"><param name="X" type="float"/>
        <param name="Y" type="float"/></accessor></technique_common></source>
        <source id="t"><technique_common><accessor source="#pa" count="2" stride="5"><param type="float"/>
        <param type="float"/><param type="float"/><param name="S" type="float"/><param name="T" type="float"/>
        </accessor></technique_common></source>)";
    ASSERT_TRUE(harness.Load(Document(
        Geometry("g", shared + Vertices("v", R"(<input semantic="POSITION" source="#p"/>)") + "<triangles count=\"1\">" +
                          kVertex + R"(<input semantic="TEXCOORD" source="#t" offset="1"/><p>0 0 1 1 1 0</p></triangles>)"),
        Node("n", "g"))));
    harness.ImportAll();
    const MeshRecord& mesh = *harness.Meshes().at(0);
    // The corners are (0,0), (1,1) and (1,0). The last two share a position but not a texture
    // coordinate, hence three vertices from two rows.
    ASSERT_EQ(mesh.vertexCount, 3);
    EXPECT_EQ(std::vector<double>(mesh.vertices, mesh.vertices + 9), (std::vector<double>{1, 2, 0, 4, 5, 0, 4, 5, 0}));
    EXPECT_EQ(std::vector<double>(mesh.texcoords, mesh.texcoords + 6), (std::vector<double>{0.25, 0.5, 0.75, 1, 0.25, 0.5}));
}

// Arguments are column, source and element. With a stride of 2, column 1 of element 1 is the value
// 4. Columns past the stride do not run on into the data: column 2 reads 0 and column 3 reads 1,
// where reading on from element 0 would have found 4.
TEST(MeshImportSources, ReadSourceValueFillsColumnsPastTheStride) {
    kit::FCDocument document;
    kit::FCDGeometry* geometry = document.GetGeometryLibrary().AddEntity();
    kit::FCDGeometrySource* source = geometry->CreateMesh()->AddSource(kit::InputSemantic::kPosition);
    source->SetData({1, 2, 3, 4}, 2);
    EXPECT_EQ(ReadSourceValue(1, source, 1), 4.0);
    EXPECT_EQ(ReadSourceValue(2, source, 1), 0.0);
    EXPECT_EQ(ReadSourceValue(3, source, 0), 1.0);
}

// A mesh body with one fault in it; the name shows up in the trace when the case fails.
struct BadCase {
    const char* name;
    std::string mesh;
};

// Each fault must make the parse return null with a reason and without an exception.
TEST(MeshImportFaults, BadGeometryFailsTheParseCleanly) {
    // Left open on purpose, so that a case can add further inputs before its <p> and then close
    // the element itself.
    const std::string tri = "<triangles count=\"1\">" + kVertex;
    // Several cases aim at arithmetic. Eight numbers cannot serve 3 elements of stride 3, which
    // need 9; an offset of 1 makes nine numbers one short. A count of 4000000000 triangles fits in
    // 32 bits, but its 12000000000 corners do not. A huge stride with count 0 spans no data, so a
    // check of the product alone would let it pass. The accessor of 1333333333 elements needs
    // 3999999999 numbers, within the declared array count but far above the nine present.
    const BadCase cases[] = {
        {"a position index past its source", kPositions + kVertices + tri + "<p>0 1 6</p></triangles>"},
        {"a negative index", kPositions + kVertices + tri + "<p>0 -1 2</p></triangles>"},
        {"an index that is not a number", kPositions + kVertices + tri + "<p>0 x 2</p></triangles>"},
        {"a normal index past its source", kPositions + kNormals + kVertices + tri +
             R"(<input semantic="NORMAL" source="#n" offset="1"/><p>0 0 1 1 2 6</p></triangles>)"},
        {"<p> shorter than the faces", kPositions + kVertices + "<triangles count=\"2\">" + kVertex + "<p>0 1 2 3</p></triangles>"},
        {"<p> not a multiple of the corner width", kPositions + kNormals + kVertices + tri +
             R"(<input semantic="NORMAL" source="#n" offset="1"/><p>0 0 1 1 2</p></triangles>)"},
        {"a vcount sum above <p>", kPositions + kVertices + "<polylist count=\"2\">" + kVertex +
             "<vcount>3 4</vcount><p>0 1 2 0 1 2</p></polylist>"},
        {"a vcount sum below <p>", kPositions + kVertices + "<polylist count=\"1\">" + kVertex +
             "<vcount>3</vcount><p>0 1 2 3</p></polylist>"},
        {"a vcount shorter than the count", kPositions + kVertices + "<polylist count=\"2\">" + kVertex +
             "<vcount>3</vcount><p>0 1 2</p></polylist>"},
        {"an accessor past its array", Source("p", "0 0 0 1 0 0 0 1", 3, 3) + kVertices + tri + "<p>0 1 2</p></triangles>"},
        {"an accessor offset past its array", R"(<source id="p"><float_array id="pa" count="9">0 0 0 1 0 0 0 1 0</float_array>
             <technique_common><accessor source="#pa" count="3" stride="3" offset="1"/></technique_common></source>)" +
             kVertices + tri + "<p>0 1 2</p></triangles>"},
        {"a stride of four thousand million", R"(<source id="p"><float_array id="pa" count="3">0 0 0</float_array>
             <technique_common><accessor source="#pa" count="0" stride="4000000000"/></technique_common></source>)" +
             kVertices + tri + "<p>0 1 2</p></triangles>"},
        {"stride 0", Source("p", "0 0 0 1 0 0 0 1 0", 3, 0) + kVertices + tri + "<p>0 1 2</p></triangles>"},
        {"an accessor of an array that is not there", R"(<source id="p"><technique_common>
             <accessor source="#missing" count="3" stride="3"/></technique_common></source>)" + kVertices + tri +
             "<p>0 1 2</p></triangles>"},
        {"an input of a source that is not there", kPositions + kVertices + tri +
             R"(<input semantic="NORMAL" source="#nothing" offset="1"/><p>0 0 1 0 2 0</p></triangles>)"},
        {"a VERTEX input in a mesh without vertices", kPositions +
             R"(<triangles count="1"><input semantic="VERTEX" source="#w" offset="0"/><p>0 1 2</p></triangles>)"},
        {"a huge offset", kPositions + kVertices +
             R"(<triangles count="1"><input semantic="VERTEX" source="#v" offset="4000000000"/><p>0 1 2</p></triangles>)"},
        {"a count of four thousand million triangles", kPositions + kVertices +
             "<triangles count=\"4000000000\">" + kVertex + "<p>0 1 2</p></triangles>"},
        {"array and accessor counts far above the numbers", R"(<source id="p"><float_array id="pa" count="4000000000">0 0 0
             1 0 0 0 1 0</float_array><technique_common><accessor source="#pa" count="1333333333" stride="3"/>
             </technique_common></source>)" + kVertices + tri + "<p>0 1 2</p></triangles>"},
        {"a hole index past its source", kPositions + kVertices + "<polygons count=\"1\">" + kVertex +
             "<ph><p>0 1 2</p><h>3 4 9</h></ph></polygons>"},
        {"a strip index past its source", kPositions + kVertices + "<tristrips count=\"1\">" + kVertex +
             "<p>0 1 2 3 7</p></tristrips>"},
    };
    // Uses a new converter for each text, so nothing carries over between cases. The scene is
    // noted as parsed before it is freed, and FreeScene is also handed the null of a failed parse.
    auto parse = [](const std::string& text, std::string& reason) {
        ColladaConverter converter;
        InitColladaConverter(&converter);
        SceneRecord* scene = nullptr;
        EXPECT_NO_THROW(scene = ParseColladaBuffer(&converter, u"/m.dae", text.data(), uint32_t(text.size()), &reason));
        bool parsed = scene != nullptr;
        FreeScene(scene);
        DestroyColladaConverter(&converter);
        return parsed;
    };
    std::string reason;
    // The control: the same pieces with index 5, the last valid one, must parse. Otherwise the
    // cases below could fail for a reason that has nothing to do with their fault.
    ASSERT_TRUE(parse(Document(Geometry("g", kPositions + kVertices + tri + "<p>0 1 5</p></triangles>"), Node("n", "g")), reason))
        << reason;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the text left by the case before could satisfy the check for a reason.
        reason.clear();
        EXPECT_FALSE(parse(Document(Geometry("g", c.mesh), Node("n", "g")), reason));
        EXPECT_FALSE(reason.empty());
    }
}

// A VERTEX input that names another mesh's <vertices> (a copy-and-paste slip) means the mesh's own.
TEST(MeshImportPrimitives, AVertexInputOfAnotherMeshsVerticesReadsTheMeshsOwn) {
    // Mesh h declares its vertices as w, but its triangles name v, which belongs to g.
    Harness harness;
    ASSERT_TRUE(harness.Load(Document(
        Geometry("g", kPositions + kVertices + "<triangles count=\"1\">" + kVertex + "<p>0 1 2</p></triangles>") +
            Geometry("h", Source("q", "5 5 5 6 6 6 7 7 7", 3, 3) + Vertices("w", R"(<input semantic="POSITION" source="#q"/>)") +
                              "<triangles count=\"1\">" + kVertex + "<p>2 1 0</p></triangles>"),
        Node("a", "g") + Node("b", "h"))));
    harness.ImportAll();
    std::vector<const MeshRecord*> meshes = harness.Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    ASSERT_EQ(meshes[1]->vertexCount, 3);
    // Indices 2, 1, 0 into h's own source give the sevens, sixes and fives; from g's positions the
    // first vertex would be (0,1,0).
    EXPECT_EQ(std::vector<double>(meshes[1]->vertices, meshes[1]->vertices + 9), (std::vector<double>{7, 7, 7, 6, 6, 6, 5, 5, 5}));
    size_t warnings = 0;
    for (const auto& message : harness.handler().messages()) warnings += message.level == kit::ErrorLevel::kWarning;
    // The slip is reported once, for h. Mesh g names its own vertices and adds no warning.
    EXPECT_EQ(warnings, 1u);
}

// The first instance sits in node b inside the translated node a, the second in a node at the top
// whose id is 100 characters long.
TEST(MeshImportInstances, TwoInstancesGetTheirNamesMatricesAndTheSameData) {
    Harness harness;
    ASSERT_TRUE(harness.Load(Document(
        Geometry("g", kPositions + kNormals + kVertices + "<polylist count=\"1\">" + kVertex +
                          R"(<input semantic="NORMAL" source="#n" offset="1"/><vcount>4</vcount><p>0 0 1 1 3 0 2 1</p></polylist>)"),
        "<node id=\"a\"><translate>1 2 3</translate>" + Node("b", "g") + "</node>" + Node(std::string(100, 'x'), "g"))));
    harness.ImportAll();
    std::vector<const MeshRecord*> meshes = harness.Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_STREQ(meshes[0]->name, "b-instance-g");
    // The name field keeps 79 bytes, so the long id fills it and the "-instance-g" part is lost.
    EXPECT_EQ(std::string(meshes[1]->name), std::string(79, 'x'));
    // Elements 12 to 14 hold the translation. Node b has none of its own, so the 1 and 3 come from
    // its parent; the second node lies outside that parent and has 0.
    EXPECT_EQ(meshes[0]->matrix[12], 1.0);
    EXPECT_EQ(meshes[0]->matrix[14], 3.0);
    EXPECT_EQ(meshes[1]->matrix[12], 0.0);
    EXPECT_EQ(meshes[0]->hasMatrix, 1);
    // The second instance reads the mesh already unified: the same data.
    ASSERT_EQ(meshes[0]->vertexCount, meshes[1]->vertexCount);
    ASSERT_EQ(meshes[0]->faceCount, 1);
    ASSERT_EQ(meshes[1]->faceCount, 1);
    for (int32_t i = 0; i < meshes[0]->vertexCount * 3; ++i) {
        EXPECT_EQ(meshes[0]->vertices[i], meshes[1]->vertices[i]);
        EXPECT_EQ(meshes[0]->normals[i], meshes[1]->normals[i]);
    }
    EXPECT_EQ(Corners(meshes[0]->faces[0].positionIndices, 4), Corners(meshes[1]->faces[0].positionIndices, 4));
}

// The walk drops a mesh's values after its last instance has read them: every earlier one
// still reads them whole.
TEST(MeshImportInstances, EveryInstanceOfTheWalkReadsTheWholeMesh) {
    // Runs the whole parse rather than ImportAll, because it is the walk over the nodes that lets
    // go of the values. One instance is nested and two are at the top, so the last reader is only
    // known once the whole tree is counted.
    std::string text = Document(
        Geometry("g", kPositions + kNormals + kVertices + "<polylist count=\"1\">" + kVertex +
                          R"(<input semantic="NORMAL" source="#n" offset="1"/><vcount>4</vcount><p>0 0 1 1 3 0 2 1</p></polylist>)"),
        "<node id=\"a\">" + Node("b", "g") + "</node>" + Node("c", "g") + Node("d", "g"));
    ColladaConverter converter;
    InitColladaConverter(&converter);
    SceneRecord* scene = ParseColladaBuffer(&converter, u"/m.dae", text.data(), uint32_t(text.size()));
    // The converter goes first and the scene is read afterwards, so the records must not depend on
    // anything the converter held.
    DestroyColladaConverter(&converter);
    ASSERT_NE(scene, nullptr);
    std::vector<const MeshRecord*> meshes;
    for (const MeshRecord* mesh = scene->meshes; mesh != nullptr; mesh = mesh->next) meshes.push_back(mesh);
    ASSERT_EQ(meshes.size(), 3u);
    for (const MeshRecord* mesh : meshes) {
        SCOPED_TRACE(mesh->name);
        // The four corners pair positions 0, 1, 3, 2 with normals 0, 1, 0, 1. All pairs differ,
        // which gives four vertices and as many normals.
        ASSERT_EQ(mesh->vertexCount, 4);
        ASSERT_EQ(mesh->normalCount, 4);
        ASSERT_EQ(mesh->faceCount, 1);
        for (int32_t i = 0; i < 12; ++i) {
            EXPECT_EQ(mesh->vertices[i], meshes[0]->vertices[i]);
            EXPECT_EQ(mesh->normals[i], meshes[0]->normals[i]);
        }
        EXPECT_EQ(Corners(mesh->faces[0].positionIndices, 4), Corners(meshes[0]->faces[0].positionIndices, 4));
        EXPECT_EQ(Corners(mesh->faces[0].normalIndices, 4), Corners(meshes[0]->faces[0].normalIndices, 4));
    }
    // Comparing with the first record would not notice if all three were equally wrong, so the
    // last one is also checked against numbers from the document.
    EXPECT_EQ(meshes[2]->vertices[3], 1.0);  // the second position, x
    EXPECT_EQ(meshes[2]->normals[5], -1.0);  // the second normal, z
    FreeScene(scene);
}

// Both documents' geometries load without an error. The first holds only lines, which give no
// faces, and the second is a convex hull reference without a mesh of its own.
TEST(MeshImportInstances, AGeometryWithoutPolygonsOrMeshGivesNoRecord) {
    Harness harness;
    ASSERT_TRUE(harness.Load(Document(
        Geometry("lines", kPositions + kVertices + "<lines count=\"1\">" + kVertex + "<p>0 1</p></lines>") +
            R"(<geometry id="hull"><convex_mesh convex_hull_of="#lines"/></geometry>)",
        Node("a", "lines") + Node("b", "hull"))));
    harness.ImportAll();
    EXPECT_TRUE(harness.Meshes().empty());
}

// Single-sidedness is read, never deleted, so every instance of a geometry agrees.
TEST(MeshImportSidedness, TheMayaOrElseMaxParameterDecidesForEveryInstance) {
    struct Case {
        std::string techniques;
        bool singleSided;
    };
    // Wraps one parameter in a technique of the given profile; two results can be joined to put
    // both profiles into one <extra>.
    auto tech = [](const std::string& profile, const std::string& name, const std::string& text) {
        return "<technique profile=\"" + profile + "\"><" + name + ">" + text + "</" + name + "></technique>";
    };
    // The values 0, false, F and an empty text count as not double-sided, while "no" does not.
    // Under MAYA the name is accepted in both spellings and also as a param element; under MAX3D
    // the upper-case spelling has no effect. MAX3D is consulted only if there is no MAYA
    // technique: one that holds just another parameter already shuts it out.
    const Case cases[] = {
        {tech("MAYA", "double_sided", "0"), true},
        {tech("MAYA", "double_sided", ""), true},
        {tech("MAYA", "double_sided", "false"), true},
        {tech("MAYA", "DOUBLE_SIDED", "F"), true},
        {tech("MAYA", "double_sided", "1"), false},
        {tech("MAYA", "double_sided", "no"), false},
        {"<technique profile=\"MAYA\"><param name=\"double_sided\">0</param></technique>", true},
        {tech("MAX3D", "double_sided", "0"), true},
        {tech("MAX3D", "DOUBLE_SIDED", "0"), false},
        {tech("MAYA", "other", "0") + tech("MAX3D", "double_sided", "0"), false},
        {tech("MAYA", "double_sided", "1") + tech("MAX3D", "double_sided", "0"), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.techniques);
        Harness harness;
        // The case without techniques gets no <extra> element at all, not an empty one.
        std::string extra = c.techniques.empty() ? "" : "<extra>" + c.techniques + "</extra>";
        ASSERT_TRUE(harness.Load(Document(
            Geometry("g", kPositions + kVertices + "<triangles count=\"1\">" + kVertex + "<p>0 1 2</p></triangles>", extra),
            Node("a", "g") + Node("b", "g"))));
        harness.ImportAll();
        std::vector<const MeshRecord*> meshes = harness.Meshes();
        ASSERT_EQ(meshes.size(), 2u);
        // Both instances must agree, which would fail if the first one used the parameter up. The
        // result appears twice in a record, as a mesh flag and in the flags of its face.
        for (const MeshRecord* mesh : meshes) {
            EXPECT_EQ(mesh->meshFlags, c.singleSided ? 1 : 0);
            EXPECT_EQ(mesh->faces[0].faceFlags, c.singleSided ? kFaceFlagsSingleSided : kFaceFlagsTwoSided);
        }
    }
}

// Both long ids have 91 characters and differ only in the last, so cut to a record name they are
// equal. A binding looked up by record name would give both symbols the same material.
TEST(MeshImportMaterials, BindingsGiveLibraryPositionsEvenForIdsLongerThanARecordName) {
    const std::string longA = std::string(90, 'm') + "A";
    const std::string longB = std::string(90, 'm') + "B";  // the same first 79 bytes as longA
    Harness harness;
    // Ends inside the attribute, so each use supplies the material symbol and the closing quote.
    const std::string tri = "<triangles count=\"1\" material=\"";
    ASSERT_TRUE(harness.Load(Document(
        Geometry("g", kPositions + kVertices + tri + "X\">" + kVertex + "<p>0 1 2</p></triangles>" + tri + "Y\">" +
                          kVertex + "<p>0 1 2</p></triangles>" + tri + "Z\">" + kVertex + "<p>0 1 2</p></triangles>" +
                          tri + "W\">" + kVertex + "<p>0 1 2</p></triangles>"),
        Node("n", "g", {{"X", "short"}, {"Y", longB}, {"Z", longA}, {"W", "missing"}}))));
    // The order fixes the library positions: short is 0, longA is 1 and longB is 2.
    harness.AddMaterial("short");
    harness.AddMaterial(longA);
    harness.AddMaterial(longB);
    harness.ImportAll();
    const MeshRecord& mesh = *harness.Meshes().at(0);
    ASSERT_EQ(mesh.faceCount, 4);
    EXPECT_EQ(mesh.faces[0].materialIndex, 0);
    // Y is bound to longB and Z to longA, the reverse of the library order, so neither matching
    // the first equal name nor counting the sets would give 2 and then 1.
    EXPECT_EQ(mesh.faces[1].materialIndex, 2);
    EXPECT_EQ(mesh.faces[2].materialIndex, 1);
    // Symbol W is bound to an id that no material carries. The face is kept and has no material.
    EXPECT_EQ(mesh.faces[3].materialIndex, -1);
}

}  // namespace
