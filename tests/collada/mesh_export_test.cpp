/*
 * Builds mesh and material records in memory, runs the mesh exporter over them and checks the
 * result both as kit objects and as document text. ExportScene owns the records and Exporter only
 * borrows them, so each test declares the scene first and lets it outlive the exporter. An export
 * goes from a record to a kit geometry, then to a node holding an instance of it, where the
 * materials are bound. Tests that load the text again compare the values or materials behind the
 * indices, because import numbers vertices afresh for each polygon set.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include "schema_check.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "collada/kit/geometry_checksum.h"
#include "collada_fixture.h"
#include "mesh_test_support.h"

namespace {

using meshtest::Harness;

// Records built in memory and freed with the scene.
struct FaceSpec {
    // One index per corner. Normals or texcoords left empty become index 0 for each corner when
    // AddMesh builds the record.
    std::vector<int32_t> positions, normals, texcoords;
    // Counts the AddMaterial calls from 0; -1 stands for a face of no material.
    int32_t material;
};

// A record cannot point into the test's vector, whose memory ends with the vector, so it gets a
// block of its own from CheckedAlloc.
int32_t* Copy(const std::vector<int32_t>& values) {
    auto* copy = static_cast<int32_t*>(CheckedAlloc(int32_t(values.size() * sizeof(int32_t))));
    std::copy(values.begin(), values.end(), copy);
    return copy;
}

double* Copy(const std::vector<double>& values) {
    auto* copy = static_cast<double*>(CheckedAlloc(int32_t(values.size() * sizeof(double))));
    std::copy(values.begin(), values.end(), copy);
    return copy;
}

// Owns one scene record from construction to destruction. Copying is deleted because two owners
// would each free the same records.
class ExportScene {
public:
    ExportScene() { scene_ = SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)))); }
    ~ExportScene() { FreeScene(scene_); }
    ExportScene(const ExportScene&) = delete;
    ExportScene& operator=(const ExportScene&) = delete;

    void AddMaterial(const std::string& name) {
        MaterialRecord* record = NewMaterialRecord();
        // Copies at most one byte less than the field holds, so a long name is cut and the last
        // byte keeps what the new record had there.
        std::strncpy(record->name, name.c_str(), sizeof record->name - 1);
        AppendToList(&scene_->materials, record);
    }

    // Fills a record that NewMeshRecord has already put in the scene's list. Indices are copied
    // unchecked, which lets a test build a mesh whose indices point outside its arrays.
    MeshRecord* AddMesh(const std::string& name, const std::vector<double>& vertices, const std::vector<double>& normals,
                        const std::vector<double>& texcoords, const std::vector<FaceSpec>& faces) {
        MeshRecord* mesh = NewMeshRecord(scene_);
        std::strncpy(mesh->name, name.c_str(), sizeof mesh->name - 1);
        // The flat array holds x, y, z in turn, so the 24 numbers of kCube give 8 vertices.
        // Texture coordinates below come in pairs and are divided by 2.
        mesh->vertexCount = int32_t(vertices.size() / 3);
        if (!vertices.empty()) mesh->vertices = Copy(vertices);
        mesh->normalCount = int32_t(normals.size() / 3);
        if (!normals.empty()) mesh->normals = Copy(normals);
        mesh->texcoordCount = int32_t(texcoords.size() / 2);
        if (!texcoords.empty()) mesh->texcoords = Copy(texcoords);
        mesh->faceCount = int32_t(faces.size());
        mesh->faces = static_cast<FaceRecord*>(CheckedAlloc(int32_t(faces.size() * sizeof(FaceRecord))));
        for (size_t i = 0; i < faces.size(); ++i) {
            FaceRecord& face = mesh->faces[i];
            const FaceSpec& spec = faces[i];
            face.cornerCount = int32_t(spec.positions.size());
            face.materialIndex = spec.material;
            face.positionIndices = Copy(spec.positions);
            // A vector built from a size alone holds zeros. A triangle without normals therefore
            // still gets the three indices 0, 0, 0, and each index array of the face is
            // cornerCount long.
            face.normalIndices = Copy(spec.normals.empty() ? std::vector<int32_t>(spec.positions.size()) : spec.normals);
            face.texcoordIndices = Copy(spec.texcoords.empty() ? std::vector<int32_t>(spec.positions.size()) : spec.texcoords);
            face.extraIndices = Copy(std::vector<int32_t>(spec.positions.size()));
        }
        return mesh;
    }
    SceneRecord* scene() { return scene_; }

private:
    SceneRecord* scene_;
};

// The mesh export with the pieces of the scene export it needs: a node per geometry and the
// kit materials of the scene's records.
class Exporter {
public:
    // The converter has to be initialised before anything is hung on it, and the materials must be
    // in place before the first Export, because binding looks them up. The map is keyed by the
    // record's raw name, while the id may be cleaned: "blue paint" is written as blue_paint.
    explicit Exporter(SceneRecord* scene) {
        InitColladaConverter(&converter_);
        converter_.scene = scene;
        converter_.document = new kit::FCDocument();
        converter_.document->SetErrorHandler(&handler_);
        converter_.materialExporter = InitMaterialExporter(&materialMemory_, &converter_);
        AttachToConverter(&meshes_, &converter_);
        for (const MaterialRecord* record = scene->materials; record != nullptr; record = record->next) {
            kit::FCDMaterial* material = converter_.document->GetMaterialLibrary().AddEntity();
            material->SetDaeId(record->name);
            converter_.materialExporter->materialsByName.emplace(record->name, material);
        }
        root_ = converter_.document->AddVisualScene();
        root_->SetDaeId("DefaultScene");
    }
    // Takes things apart in the reverse direction. The material exporter lives in a plain byte
    // buffer, so its destructor is called by hand. The error handler is a member here and the
    // scene belongs to ExportScene, so both are detached before the converter is cleared.
    ~Exporter() {
        DestroyMaterialExporter(converter_.materialExporter);
        converter_.materialExporter->~MaterialExporter();
        converter_.materialExporter = nullptr;
        converter_.document->SetErrorHandler(nullptr);
        converter_.scene = nullptr;
        ClearColladaConverter(&converter_);
    }
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    // Returns null, and adds no node, when the exporter refuses the mesh. Otherwise the geometry
    // is instanced under the root first, because the bindings are stored on the instance and not
    // on the geometry.
    kit::FCDGeometry* Export(const MeshRecord* record) {
        kit::FCDGeometry* geometry = meshes_.ExportMesh(record);
        if (geometry == nullptr) return nullptr;
        kit::FCDSceneNode* node = root_->AddChildNode();
        node->SetDaeId(std::string(record->name) + "-node");
        meshes_.BindMeshMaterials(node->AddInstance(geometry)->AsGeometryInstance(), record);
        return geometry;
    }
    void ExportAll() {
        for (const MeshRecord* record = converter_.scene->meshes; record != nullptr; record = record->next) Export(record);
    }
    std::string Text() { return converter_.document->WriteToText(); }
    kit::FCDocument& document() { return *converter_.document; }
    const kit::FUErrorSimpleHandler& handler() const { return handler_; }

private:
    ColladaConverter converter_;
    kit::FUErrorSimpleHandler handler_;
    // Raw storage, aligned for the type, in which InitMaterialExporter sets up the exporter. No
    // destructor runs for it on its own.
    alignas(MaterialExporter) unsigned char materialMemory_[sizeof(MaterialExporter)];
    MeshExporter meshes_;
    kit::FCDSceneNode* root_ = nullptr;
};

using schema_check::SchemaErrors;

// What one corner of a record is made of: the values its indices name.
struct Corner {
    // A failed comparison numbers the values in this order: 0 to 2 are the position, 3 to 5 the
    // normal, 6 and 7 the texture coordinate.
    double x, y, z, nx, ny, nz, u, v;
};

// Follows each index to its value, which makes two meshes comparable even when their vertices are
// numbered differently. Materials and corner counts are appended per face to the caller's vectors,
// which should come in empty.
std::vector<Corner> CornersOf(const MeshRecord& mesh, std::vector<int32_t>& materials, std::vector<int32_t>& counts) {
    std::vector<Corner> corners;
    for (int32_t i = 0; i < mesh.faceCount; ++i) {
        const FaceRecord& face = mesh.faces[i];
        counts.push_back(face.cornerCount);
        materials.push_back(face.materialIndex);
        for (int32_t j = 0; j < face.cornerCount; ++j) {
            Corner c{};
            const double* p = mesh.vertices + 3 * face.positionIndices[j];
            c.x = p[0], c.y = p[1], c.z = p[2];
            // Without normals the indices are placeholders and the array may be null, so the zeros
            // from the initialisation stay. Texture coordinates are treated alike.
            if (mesh.normalCount > 0) {
                const double* n = mesh.normals + 3 * face.normalIndices[j];
                c.nx = n[0], c.ny = n[1], c.nz = n[2];
            }
            if (mesh.texcoordCount > 0) {
                const double* t = mesh.texcoords + 2 * face.texcoordIndices[j];
                c.u = t[0], c.v = t[1];
            }
            corners.push_back(c);
        }
    }
    return corners;
}

// Compares as float because the kit's sources store floats: a double 0.1 does not come back as the
// same double, but it does round to the same float.
void ExpectSameCorners(const std::vector<Corner>& a, const std::vector<Corner>& b) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("corner " + std::to_string(i));
        const double* x = &a[i].x;
        const double* y = &b[i].x;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(float(x[k]), float(y[k])) << "value " << k;
    }
}

// The unit cube: corners 0 to 3 lie at z = 0 and 4 to 7 at z = 1. Index 8 is the first one out of
// range.
const std::vector<double> kCube = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};

// The faces are listed with equal materials side by side (0, 0, 1, -1). Export groups faces by
// material, so only such an order lets the corners be compared one by one after the round trip.
TEST(MeshExport, RoundTripKeepsValuesIndicesFacesAndBindingsAndTheTextIsValid) {
    ExportScene scene;
    scene.AddMaterial("red");
    scene.AddMaterial("blue paint");
    // Texture coordinates with indices of their own, fewer than the vertices; a quad, a
    // triangle and a face of no material.
    scene.AddMesh("box", kCube, {0, 0, 1, 0, 0, -1, 1, 0, 0}, {0, 0, 1, 0, 0.1, 0.9},
                  {{{0, 1, 2, 3}, {1, 1, 1, 1}, {0, 1, 2, 2}, 0},
                   {{4, 5, 6}, {0, 2, 0}, {2, 0, 1}, 0},
                   {{4, 6, 7}, {2, 2, 2}, {1, 1, 0}, 1},
                   {{0, 4, 7, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, -1}});
    const MeshRecord& original = *scene.scene()->meshes;
    Exporter exporter(scene.scene());
    exporter.ExportAll();
    std::string text = exporter.Text();
    EXPECT_EQ(SchemaErrors(text), "");
    EXPECT_NE(SchemaErrors("<COLLADA version=\"1.4.1\"/>"), "");  // the validator does reject

    Harness harness;
    ASSERT_TRUE(harness.Load(text)) << text;
    harness.AddMaterial("red");
    // The bound id is the cleaned one, so the library entry has to carry the underscore.
    harness.AddMaterial("blue_paint");
    harness.ImportAll();
    ASSERT_EQ(harness.Meshes().size(), 1u);
    const MeshRecord& imported = *harness.Meshes()[0];
    // The imported name joins the node's id, "-instance-" and the geometry's id.
    EXPECT_STREQ(imported.name, "box-node-instance-box-object");
    std::vector<int32_t> materialsA, materialsB, countsA, countsB;
    std::vector<Corner> a = CornersOf(original, materialsA, countsA);
    std::vector<Corner> b = CornersOf(imported, materialsB, countsB);
    ExpectSameCorners(a, b);
    EXPECT_EQ(countsB, countsA);
    EXPECT_EQ(materialsB, materialsA);
    // The nearest float to 0.1 is about 0.1000000015, so finding this text shows that numbers are
    // written in short form.
    EXPECT_NE(text.find("0.1 0.9"), std::string::npos);
}

// Faces use materials 0, 1, 0. Set A therefore takes the first and third face, giving 0 1 2 4 5 6,
// and set B the middle one.
TEST(MeshExport, SetsFollowFirstMaterialUseAndKeepFacesInRecordOrder) {
    ExportScene scene;
    scene.AddMaterial("A");
    scene.AddMaterial("B");
    scene.AddMesh("m", kCube, {}, {}, {{{0, 1, 2}, {}, {}, 0}, {{1, 2, 3}, {}, {}, 1}, {{4, 5, 6}, {}, {}, 0}});
    Exporter exporter(scene.scene());
    kit::FCDGeometry* geometry = exporter.Export(scene.scene()->meshes);
    ASSERT_NE(geometry, nullptr);
    const kit::FCDGeometryMesh& mesh = *geometry->GetMesh();
    ASSERT_EQ(mesh.GetSourceCount(), 1u);
    EXPECT_EQ(mesh.GetSource(0)->GetDaeId(), "m-object-positions");
    EXPECT_EQ(mesh.GetSource(0)->GetData().size(), 24u);
    EXPECT_EQ(mesh.GetSource(0)->GetStride(), 3u);
    ASSERT_EQ(mesh.GetPolygonsCount(), 2u);
    EXPECT_EQ(mesh.GetPolygons(0)->GetMaterialSemantic(), u"A");
    // A record without normals and texture coordinates leaves the position input alone in its set.
    EXPECT_EQ(mesh.GetPolygons(0)->GetInputCount(), 1u);
    EXPECT_EQ(mesh.GetPolygons(0)->GetInput(0)->GetIndices(), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(mesh.GetPolygons(1)->GetMaterialSemantic(), u"B");
    EXPECT_EQ(mesh.GetPolygons(1)->GetFaceCount(), 1u);
    EXPECT_EQ(SchemaErrors(exporter.Text()), "");
}

TEST(MeshExport, NamesSharingAChecksumStillGetTheirOwnSets) {
    // The test rests on these two names having the same CRC-32. If the checksum changed, they
    // would no longer collide and the rest would prove nothing.
    ASSERT_EQ(kit::Crc32("plumless"), kit::Crc32("buckeroo"));
    // The well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(kit::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(kit::Crc32(""), 0u);
    ExportScene scene;
    scene.AddMaterial("plumless");
    scene.AddMaterial("buckeroo");
    scene.AddMesh("m", kCube, {}, {}, {{{0, 1, 2}, {}, {}, 0}, {{1, 2, 3}, {}, {}, 1}});
    Exporter exporter(scene.scene());
    kit::FCDGeometry* geometry = exporter.Export(scene.scene()->meshes);
    ASSERT_NE(geometry, nullptr);
    // Grouping by checksum alone would put both faces into one set.
    ASSERT_EQ(geometry->GetMesh()->GetPolygonsCount(), 2u);
    EXPECT_EQ(geometry->GetMesh()->GetPolygons(1)->GetMaterialSemantic(), u"buckeroo");
}

// Names the id cleaner makes alike (letters beyond ASCII, a space against an underscore) still
// bind their faces to their own materials after a save and a reopen.
TEST(MeshExport, MaterialsWhoseNamesCleanAlikeKeepTheirOwnFaces) {
    ExportScene scene;
    const std::vector<std::string> names{"\xE7\xBA\xA2\xE8\x89\xB2", "\xE7\xBB\xBF\xE8\x89\xB2", "blue paint", "blue_paint"};
    std::vector<FaceSpec> faces;
    for (size_t i = 0; i < names.size(); ++i) {
        scene.AddMaterial(names[i]);
        // All faces share the same corners, so the material index is the only thing that tells
        // them apart.
        faces.push_back({{0, 1, 2}, {}, {}, int32_t(i)});
    }
    int i = 0;
    // Gives the materials the reds 0.125, 0.25, 0.375 and 0.5. Each can then be recognised after
    // the reopen without relying on its name, and multiples of an eighth are exact in binary.
    for (MaterialRecord* m = scene.scene()->materials; m != nullptr; m = m->next) m->diffuseRed = 0.125 * ++i;
    scene.AddMesh("m", kCube, {}, {}, faces);
    std::u16string path = fixture::TestFile(u".dae");
    ASSERT_TRUE(fixture::Write(scene.scene(), path));
    std::string text;
    ASSERT_TRUE(fixture::ReadFile(path, text));
    // Removed as soon as it is read, before the checks that could end the test early.
    platform::RemoveFile(path.c_str());
    EXPECT_EQ(SchemaErrors(text), "");
    fixture::Scene back = fixture::Parse(text);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->meshes, nullptr);
    ASSERT_EQ(back->meshes->faceCount, 4);
    for (int32_t f = 0; f < 4; ++f) {
        const MaterialRecord* material = back->materials;
        // The index is a position in the linked list, so it is reached by that many steps; running
        // off the end gives null, which fails below.
        for (int32_t k = 0; material != nullptr && k < back->meshes->faces[f].materialIndex; ++k) material = material->next;
        ASSERT_NE(material, nullptr) << f;
        EXPECT_DOUBLE_EQ(material->diffuseRed, 0.125 * (f + 1)) << f;
    }
}

TEST(MeshExport, SameNamesGetUniqueIdsAndTheirSourcesFollow) {
    ExportScene scene;
    scene.AddMesh("twin", kCube, {}, {}, {{{0, 1, 2}, {}, {}, -1}});
    scene.AddMesh("twin", kCube, {}, {}, {{{0, 1, 2}, {}, {}, -1}});
    Exporter exporter(scene.scene());
    exporter.ExportAll();
    const auto& geometries = exporter.document().GetGeometryLibrary();
    ASSERT_EQ(geometries.GetEntityCount(), 2u);
    EXPECT_EQ(geometries.GetEntity(0)->GetDaeId(), "twin-object");
    EXPECT_EQ(geometries.GetEntity(1)->GetDaeId(), "twin-object2");
    // Source ids are built from the geometry's final id. Taken from the record name they would
    // clash, and ids must be unique in a document.
    EXPECT_EQ(geometries.GetEntity(1)->GetMesh()->GetSource(0)->GetDaeId(), "twin-object2-positions");
    EXPECT_EQ(SchemaErrors(exporter.Text()), "");
}

TEST(MeshExport, MeshesWithoutVerticesFacesOrSoundIndicesAreNotWritten) {
    ExportScene scene;
    // Each record has one defect. Past uses index 8 of 8 vertices, normal uses index 1 of one
    // normal, and uv uses index 2 of two pairs.
    MeshRecord* empty = scene.AddMesh("empty", {}, {}, {}, {{{0, 1, 2}, {}, {}, -1}});
    MeshRecord* faceless = scene.AddMesh("faceless", kCube, {}, {}, {});
    MeshRecord* past = scene.AddMesh("past", kCube, {}, {}, {{{0, 1, 8}, {}, {}, -1}});
    MeshRecord* negative = scene.AddMesh("negative", kCube, {}, {}, {{{0, -1, 2}, {}, {}, -1}});
    MeshRecord* normal = scene.AddMesh("normal", kCube, {0, 0, 1}, {}, {{{0, 1, 2}, {0, 0, 1}, {}, -1}});
    MeshRecord* uv = scene.AddMesh("uv", kCube, {}, {0, 0, 1, 1}, {{{0, 1, 2}, {}, {0, 2, 1}, -1}});
    Exporter exporter(scene.scene());
    for (const MeshRecord* record : {empty, faceless, past, negative, normal, uv}) {
        SCOPED_TRACE(record->name);
        EXPECT_EQ(exporter.Export(record), nullptr);
    }
    EXPECT_EQ(exporter.document().GetGeometryLibrary().GetEntityCount(), 0u);
    EXPECT_FALSE(exporter.handler().failed());
    // The warnings belong to past, negative, normal and uv. The meshes without vertices or faces
    // are passed over in silence.
    EXPECT_EQ(exporter.handler().messages().size(), 4u);  // one warning per mesh with bad indices
}

TEST(MeshExport, HolesAndLargerFacesReadBackAsTheyWereWritten) {
    // A kit mesh with a holed face is written as <polygons> with <ph>, read back the same.
    kit::FCDocument document;
    kit::FCDGeometry* geometry = document.GetGeometryLibrary().AddEntity();
    geometry->SetDaeId("g");
    kit::FCDGeometryMesh* mesh = geometry->CreateMesh();
    kit::FCDGeometrySource* positions = mesh->AddVertexSource(kit::InputSemantic::kPosition);
    positions->SetDaeId("g-positions");
    positions->SetData(std::vector<float>(kCube.begin(), kCube.end()), 3);
    // The new set already has an input for the vertex source, so indices can be added to input 0
    // directly.
    kit::FCDGeometryPolygons* polygons = mesh->AddPolygons();
    for (uint32_t index : {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3}) polygons->GetInput(0)->AddIndex(index);
    polygons->AddFaceVertexCount(4);
    polygons->AddFaceVertexCount(4);
    // Marks entry 1 of the vertex counts as a hole in the face before it. The eleven indices thus
    // split into an outer loop of 4, its hole of 4, and a separate triangle.
    polygons->GetHoleFaces().push_back(1);
    polygons->AddFaceVertexCount(3);
    document.AddVisualScene()->SetDaeId("S");
    document.GetVisualSceneRoot()->AddChildNode()->AddInstance(geometry);
    std::string text = document.WriteToText();
    EXPECT_NE(text.find("<ph>"), std::string::npos);
    Harness harness;
    ASSERT_TRUE(harness.Load(text)) << text;
    harness.ImportAll();
    ASSERT_EQ(harness.Meshes().size(), 1u);
    const MeshRecord& imported = *harness.Meshes()[0];
    // Three loops come back as two faces: the hole's 4 corners are appended to the outer loop's 4,
    // giving 8, and the triangle stays alone.
    ASSERT_EQ(imported.faceCount, 2);
    EXPECT_EQ(imported.faces[0].cornerCount, 8);
    EXPECT_EQ(imported.faces[1].cornerCount, 3);
}

}  // namespace
