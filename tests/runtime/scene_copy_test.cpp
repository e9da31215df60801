/*
 * Damages small record scenes in one place each and checks that the scene copier drops only what
 * is unusable. Each table entry pairs a function that spoils the scene with the number of polygons
 * that should survive. The parameterised test builds the same two-mesh scene every time, applies
 * the entry's function, copies the scene and checks the indices left in the model against the
 * arrays they point into. Two plain tests then cover a single bad attribute index and text fields
 * that have no terminator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "runtime/render_model.h"
#include "tests/runtime/scene_builder.h"

namespace {

using scenes::AddMesh;

// A scene of one triangle and one square, each face exactly sized so that a read past any array
// is caught under the address sanitizer; a case then spoils one thing.
struct MalformedCase {
    const char* name;
    std::function<void(SceneRecord*)> spoil;
    // Summed over both meshes. The unspoiled scene gives 2, so 1 means the spoiled face or mesh
    // went and the other stayed, while 2 means the damage cost no face.
    size_t polygons;  // kept after the copy
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MalformedCase. A failure then prints the case name instead of raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

// The square, because the test adds it after the triangle. It needs a scene that already has a
// first mesh.
MeshRecord* Second(SceneRecord* scene) { return scene->meshes->next; }

const MalformedCase kCases[] = {
    {"sound", [](SceneRecord*) {}, 2},
    {"position index past the end", [](SceneRecord* s) { s->meshes->faces[0].positionIndices[2] = 3; }, 1},
    {"negative position index", [](SceneRecord* s) { s->meshes->faces[0].positionIndices[1] = -1; }, 1},
    {"null position indices",
     [](SceneRecord* s) {
         // Freed before the pointer is cleared, because the record holds the address and the array
         // would leak once it is overwritten.
         std::free(s->meshes->faces[0].positionIndices);
         s->meshes->faces[0].positionIndices = nullptr;
     },
     1},
    {"two corners", [](SceneRecord* s) { s->meshes->faces[0].cornerCount = 2; }, 1},
    {"no corners", [](SceneRecord* s) { s->meshes->faces[0].cornerCount = 0; }, 1},
    {"negative corner count", [](SceneRecord* s) { s->meshes->faces[0].cornerCount = -5; }, 1},
    {"negative vertex count", [](SceneRecord* s) { s->meshes->vertexCount = -3; }, 1},
    {"vertex count smaller than used", [](SceneRecord* s) { Second(s)->vertexCount = 3; }, 1},
    {"null vertices with a count",
     [](SceneRecord* s) {
         std::free(s->meshes->vertices);
         s->meshes->vertices = nullptr;
     },
     1},
    {"null faces with a count",
     [](SceneRecord* s) {
         FaceRecord& face = Second(s)->faces[0];
         // The index arrays go first: their addresses are stored inside the face array, which is
         // freed next.
         for (int32_t* indices : {face.positionIndices, face.normalIndices, face.texcoordIndices, face.extraIndices})
             std::free(indices);
         std::free(Second(s)->faces);
         Second(s)->faces = nullptr;
     },
     1},
    {"negative face count", [](SceneRecord* s) { Second(s)->faceCount = -1; }, 1},
    {"non-finite vertex", [](SceneRecord* s) { s->meshes->vertices[4] = std::numeric_limits<double>::quiet_NaN(); }, 1},
    {"infinite vertex", [](SceneRecord* s) { Second(s)->vertices[0] = std::numeric_limits<double>::infinity(); }, 1},
    {"normal index past the end", [](SceneRecord* s) { s->meshes->faces[0].normalIndices[0] = 7; }, 2},
    {"texture coordinate index past the end", [](SceneRecord* s) { Second(s)->faces[0].texcoordIndices[3] = 4; }, 2},
    {"null normal and coordinate indices",
     [](SceneRecord* s) {
         // Both faces survive here, unlike the case with null position indices: a face can do
         // without normals and texture coordinates but not without positions.
         FaceRecord& face = Second(s)->faces[0];
         std::free(face.normalIndices);
         std::free(face.texcoordIndices);
         face.normalIndices = face.texcoordIndices = nullptr;
     },
     2},
    {"negative texture coordinate count", [](SceneRecord* s) { Second(s)->texcoordCount = -4; }, 2},
    {"material index past the list", [](SceneRecord* s) { s->meshes->faces[0].materialIndex = 9; }, 2},
    {"hidden mesh", [](SceneRecord* s) { s->meshes->hidden = 1; }, 1},
    {"non-finite mesh matrix",
     [](SceneRecord* s) {
         s->meshes->hasMatrix = 1;
         s->meshes->matrix[5] = std::numeric_limits<double>::infinity();
     },
     1},
};

class MalformedSceneTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSceneTest, CopiesWithoutReadingOutOfRange) {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {1, 0, 0}, kShadingLambert);
    MeshRecord* triangle = AddMesh(scene.get(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, 0);
    // One normal of three doubles, so 0 is the only valid normal index and the case that writes 7
    // points past the end.
    triangle->normalCount = 1;
    triangle->normals = scenes::Array<double>(3);
    triangle->normals[2] = 1;
    scenes::AddSquare(scene.get(), 1.0);
    // The owner frees the faces by the counts it made them with.
    const int32_t faceCounts[2] = {scene->meshes->faceCount, Second(scene.get())->faceCount};
    GetParam().spoil(scene.get());

    rt::CopyReport report;
    rt::Model model = rt::CopyScene(*scene, &report);
    size_t polygons = 0;
    for (const rt::Mesh& mesh : model.meshes) {
        polygons += mesh.polygons.size();
        for (const rt::Polygon& p : mesh.polygons) {
            // -1 stands for no material. The case that sets material 9 keeps its face, so the
            // index itself must not come through unchanged.
            EXPECT_TRUE(p.material == -1 || p.material < static_cast<int32_t>(model.materials.size()));
            for (int32_t k = 0; k < p.cornerCount; ++k) {
                const rt::Corner& c = mesh.corners[p.firstCorner + k];
                // The sizes are cast to signed so that -1, the mark of a dropped attribute,
                // passes. Compared as unsigned, -1 would become a huge number and fail.
                EXPECT_LT(c.position, static_cast<int32_t>(mesh.positions.size()));
                EXPECT_LT(c.normal, static_cast<int32_t>(mesh.normals.size()));
                // Texture coordinates are stored as two numbers each, hence the halving.
                EXPECT_LT(c.texcoord, static_cast<int32_t>(mesh.texcoords.size() / 2));
            }
        }
    }
    EXPECT_EQ(polygons, GetParam().polygons);
    // The case with a face count of -1 would otherwise reach the scene's owner when the pointer
    // goes out of scope. The checks above are EXPECTs, which do not leave the function, so a
    // failed check still gets here.
    scene->meshes->faceCount = faceCounts[0];
    Second(scene.get())->faceCount = faceCounts[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSceneTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "non-finite vertex" becomes "non_finite_vertex". Case
                             // names must still differ after the replacement.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(SceneCopyTest, DroppedAttributesLeaveTheFaceAndUseNoIndex) {
    scenes::ScenePtr scene = scenes::NewScene();
    MeshRecord* square = scenes::AddSquare(scene.get(), 1.0);
    // The square has four texture coordinates, 0 to 3. Only corner 1 loses its index; corner 2
    // keeps its own, and the report counts one dropped attribute, not a whole face.
    square->faces[0].texcoordIndices[1] = 99;
    rt::CopyReport report;
    rt::Model model = rt::CopyScene(*scene, &report);
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.meshes[0].corners[1].texcoord, -1);
    EXPECT_EQ(model.meshes[0].corners[2].texcoord, 2);
    EXPECT_EQ(report.droppedAttributes, 1);
}

TEST(SceneCopyTest, NamesAndPathsStopAtTheirFieldWidth) {
    scenes::ScenePtr scene = scenes::NewScene();
    MeshRecord* square = scenes::AddSquare(scene.get(), 1.0);
    // Fills the field to its last byte and leaves no terminator, so a copy that looked for one
    // would run into the next field. The lengths expected below, 80 and 2048, are the full widths.
    std::memset(square->name, 'n', sizeof square->name);
    MaterialRecord* material = scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingLambert);
    std::memset(material->maps[kMapDiffuse].imagePath, 'p', sizeof material->maps[kMapDiffuse].imagePath);
    // A short, terminated path in a second slot shows that reading also stops at a terminator, and
    // that the diffuse path is listed first, at index 0.
    std::strcpy(material->maps[kMapGlow].imagePath, "glow.png");
    rt::Model model = rt::CopyScene(*scene);
    EXPECT_EQ(model.meshes[0].name, std::string(80, 'n'));
    ASSERT_EQ(model.texturePaths.size(), 2u);
    EXPECT_EQ(model.texturePaths[0], std::string(2048, 'p'));
    EXPECT_EQ(model.texturePaths[1], "glow.png");
    EXPECT_EQ(model.materials[0].diffuseMap.texture, 0);
}

}  // namespace
