/*
 * Checks the records a scene is made of: zeroed allocation, linked lists, defaults, lookup and
 * release. Lights, cameras and meshes are linked into the scene by their constructors, while
 * materials, key frame sets and tracks come loose and are linked with AppendToList. What is linked
 * belongs to the scene and goes with a single FreeScene at the end of the test; loose records are
 * freed by hand. Scenes start as zeroed blocks with empty lists, and no state passes from one test
 * to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "scene/scene_operations.h"

namespace {

// A zeroed block is already a valid empty scene, since its list heads are null. Import defaults
// are not applied; that takes SetSceneImportDefaults.
SceneRecord* NewScene() { return static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))); }

// The scene owns the returned material. Appending keeps the order of the calls, so the first
// material added has index 0, which the lookup tests count on. The name must fit the record's
// field, as strcpy does not check.
MaterialRecord* AddMaterial(SceneRecord* scene, const char* name) {
    MaterialRecord* material = NewMaterialRecord();
    std::strcpy(material->name, name);
    AppendToList(&scene->materials, material);
    return material;
}

// Looks at raw bytes, padding included, so it can test whole records and not just their named
// fields. A size of 0 answers true.
bool AllZero(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        if (p[i] != 0) return false;
    return true;
}

TEST(SceneRecords, CheckedAllocGivesZeroedBlocksAndRefusesNegativeSizes) {
    void* block = CheckedAlloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllZero(block, 100));
    std::free(block);
    EXPECT_EQ(CheckedAlloc(-1), nullptr);
    // The C library may answer a request for 0 bytes with null. CheckedAlloc must not, so that
    // null keeps meaning failure.
    void* empty = CheckedAlloc(0);
    EXPECT_NE(empty, nullptr);
    std::free(empty);
}

TEST(SceneRecords, AppendToListAnswersTheFormerTail) {
    SceneRecord* scene = NewScene();
    LightRecord* first = NewLightRecord(scene);
    EXPECT_EQ(scene->lights, first);
    EXPECT_EQ(first->next, nullptr);

    auto* second = static_cast<LightRecord*>(CheckedAlloc(sizeof(LightRecord)));
    // The record is made by hand because NewLightRecord would link it itself.
    second->next = reinterpret_cast<LightRecord*>(0x1234);  // stale link is cleared
    EXPECT_EQ(AppendToList(&scene->lights, second), first);
    EXPECT_EQ(second->next, nullptr);

    auto* third = static_cast<LightRecord*>(CheckedAlloc(sizeof(LightRecord)));
    // The answer is the record that now stands before the new one, here second; the head stays
    // first.
    EXPECT_EQ(AppendToList(&scene->lights, third), second);
    EXPECT_EQ(scene->lights, first);
    EXPECT_EQ(first->next, second);

    KeyTrack* head = nullptr;
    // An empty list has no former tail, so the answer is null although the append succeeded and
    // head now points to the track.
    EXPECT_EQ(AppendToList(&head, NewKeyTrack(0, 0)), nullptr);
    // FreeList takes the address of the head so that it can clear it, and no dangling pointer is
    // left behind.
    FreeList(&head);
    EXPECT_EQ(head, nullptr);
    FreeScene(scene);
}

// A kept tail starts out null over a filled list, and records appended past it by other
// means are kept too.
TEST(SceneRecords, AppendingAtAKeptTailKeepsTheWholeListInOrder) {
    SceneRecord* scene = NewScene();
    CameraRecord* tail = nullptr;
    CameraRecord* first = NewCameraRecord(scene);
    // The tail is null while the list already holds first, so the call has to find the end from
    // the head before it links second and stores it as the tail.
    CameraRecord* second = NewCameraRecord(scene, &tail);
    EXPECT_EQ(tail, second);
    // Appended without the tail, which therefore still points to second and lags one record
    // behind.
    CameraRecord* third = NewCameraRecord(scene);
    auto* fourth = static_cast<CameraRecord*>(CheckedAlloc(sizeof(CameraRecord)));
    fourth->next = reinterpret_cast<CameraRecord*>(0x1234);  // stale link is cleared
    // Has to move on from second to third before linking. Writing second->next directly would cut
    // third out of the list.
    AppendAtTail(&scene->cameras, &tail, fourth);
    EXPECT_EQ(tail, fourth);
    CameraRecord* fifth = NewCameraRecord(scene, &tail);
    std::vector<CameraRecord*> order;
    for (CameraRecord* camera = scene->cameras; camera != nullptr; camera = camera->next) order.push_back(camera);
    // Compares addresses, so a lost, doubled or swapped record would all show.
    EXPECT_EQ(order, (std::vector<CameraRecord*>{first, second, third, fourth, fifth}));
    FreeScene(scene);
}

TEST(SceneRecords, ConstructorsAppendZeroedRecordsInOrder) {
    SceneRecord* scene = NewScene();
    CameraRecord* c1 = NewCameraRecord(scene);
    CameraRecord* c2 = NewCameraRecord(scene);
    MeshRecord* mesh = NewMeshRecord(scene);
    EXPECT_EQ(scene->cameras, c1);
    EXPECT_EQ(c1->next, c2);
    EXPECT_EQ(scene->meshes, mesh);
    // Only the last camera can be all zero: c1 already holds a link to c2 in its next field.
    EXPECT_TRUE(AllZero(c2, sizeof *c2));
    EXPECT_TRUE(AllZero(mesh, sizeof *mesh));
    FreeScene(scene);
}

TEST(SceneRecords, ImportDefaults) {
    SceneRecord* scene = NewScene();
    // Works in place and answers the same scene.
    EXPECT_EQ(SetSceneImportDefaults(scene), scene);
    // This is 0.1 rounded to a float and widened to a double. A plain 0.1 is a different double
    // and would fail the exact comparison.
    EXPECT_EQ(scene->ambientRed, 0.10000000149011612);
    EXPECT_EQ(scene->ambientGreen, 0.10000000149011612);
    EXPECT_EQ(scene->ambientBlue, 0.10000000149011612);
    EXPECT_EQ(scene->units, 1.0);
    EXPECT_EQ(scene->framesPerSecond, 30.0);
    EXPECT_EQ(scene->gast, 0);
    EXPECT_EQ(scene->name[0], '\0');
    EXPECT_TRUE(AllZero(scene->reserved152, sizeof scene->reserved152));
    FreeScene(scene);
}

TEST(SceneRecords, MaterialDefaults) {
    MaterialRecord* m = NewMaterialRecord();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ambientRed, 30.0 / 255.0);
    // The same double as 30.0 / 255.0, written out; likewise 192.0 / 255.0 is 0.7529411764705882.
    EXPECT_EQ(m->ambientBlue, 0.11764705882352941);
    EXPECT_EQ(m->diffuseGreen, 0.7529411764705882);
    EXPECT_EQ(m->specularBlue, 192.0 / 255.0);
    EXPECT_EQ(m->emissionRed, 0.0);
    EXPECT_EQ(m->shininess, 0.2);
    EXPECT_EQ(m->shininessStrength, 1.0);
    EXPECT_EQ(m->transparency, 0.0);
    EXPECT_EQ(m->reflectivity, 0.15);
    EXPECT_EQ(m->shading, kShadingPhong);
    EXPECT_EQ(m->twoSided, 1);
    EXPECT_EQ(m->wireframe, 0);
    EXPECT_EQ(m->wireSize, 0.0);
    for (int i = 0; i < kMapSlotCount; ++i) {
        SCOPED_TRACE(i);
        const TextureMapSlot& slot = m->maps[i];
        // The shininess slot is the exception, starting with an amount of 0 where the other slots
        // start with 1.
        EXPECT_EQ(slot.amount, i == kMapShininess ? 0.0 : 1.0);
        EXPECT_EQ(slot.scaleU, 1.0);
        EXPECT_EQ(slot.scaleV, 1.0);
        EXPECT_EQ(slot.offsetU, 0.0);
        EXPECT_EQ(slot.angle, 0.0);
        EXPECT_EQ(slot.mapFlags, 16);
        EXPECT_EQ(slot.imagePath[0], '\0');
        EXPECT_TRUE(AllZero(slot.reserved2101, sizeof slot.reserved2101));
    }
    EXPECT_TRUE(AllZero(m->reserved18552, sizeof m->reserved18552));
    // The map slots and their paths lie inside the record, so one free releases the whole
    // material.
    std::free(m);
}

TEST(SceneRecords, KeyFrameSetDefaults) {
    KeyFrameSet* set = NewKeyFrameSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->hasPivot, 1);
    EXPECT_EQ(set->kind, kKeyFrameSetNode);
    EXPECT_EQ(set->positionTracks, nullptr);
    EXPECT_EQ(set->morphTracks, nullptr);
    EXPECT_TRUE(AllZero(set->matrix, sizeof set->matrix));
    // No tracks were added, so the set owns no other block and a plain free is enough.
    std::free(set);
}

TEST(SceneRecords, NewKeyTrackKeepsTheCount) {
    struct Case {
        int32_t flags, count;
        bool hasKeys;
    };
    // A count of -5 is stored as given while keys stays null, so code that walks the keys must
    // treat any count below 1 as no keys.
    for (const Case c : {Case{7, 3, true}, Case{0, 0, false}, Case{1, -5, false}}) {
        SCOPED_TRACE(c.count);
        KeyTrack* track = NewKeyTrack(c.flags, c.count);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->trackFlags, c.flags);
        EXPECT_EQ(track->keyCount, c.count);
        EXPECT_EQ(track->keys != nullptr, c.hasKeys);
        if (c.hasKeys) {
            EXPECT_TRUE(AllZero(track->keys, sizeof(KeyFrame) * c.count));
        }
        // The keys are a block of their own and go first, while the track can still be read. For
        // the cases without keys this frees null, which does nothing.
        std::free(track->keys);
        std::free(track);
    }
    // A key array larger than the heap can give: nothing leaks.
    EXPECT_EQ(NewKeyTrack(0, INT32_MAX), nullptr);
}

TEST(SceneRecords, FindMaterialIndex) {
    SceneRecord* scene = NewScene();
    EXPECT_EQ(FindMaterialIndex(scene, "a"), -1);
    AddMaterial(scene, "Stone");
    AddMaterial(scene, "Wood");
    // The same name twice: the search stops at the first match, so Stone gives 0 and never 2.
    AddMaterial(scene, "Stone");
    struct Case {
        const char* name;
        int32_t index;
    };
    // Names match whole and with case: stone, the prefix Woo and the longer Wood2 all give -1.
    for (const Case c : {Case{"Stone", 0}, Case{"Wood", 1}, Case{"stone", -1}, Case{"Woo", -1},
                         Case{"Wood2", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindMaterialIndex(scene, c.name), c.index);
    }
    // A null scene is accepted and counts as having no such material.
    EXPECT_EQ(FindMaterialIndex(nullptr, "Stone"), -1);
    FreeScene(scene);
}

TEST(SceneRecords, ListItemAt) {
    SceneRecord* scene = NewScene();
    EXPECT_EQ(ListItemAt(scene, 0), nullptr);
    MaterialRecord* a = AddMaterial(scene, "a");
    MaterialRecord* b = AddMaterial(scene, "b");
    struct Case {
        int32_t index;
        MaterialRecord* expected;
    };
    // With two materials, 0 and 1 are valid and 2 is the first index past the end. INT32_MIN
    // covers code that would count down or negate the index, where it would overflow.
    for (const Case c : {Case{0, a}, Case{1, b}, Case{2, nullptr}, Case{-1, nullptr}, Case{INT32_MIN, nullptr}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ListItemAt(scene, c.index), c.expected);
    }
    FreeScene(scene);
}

// Everything a scene can own, so that the leak checker sees each block freed once.
TEST(SceneRecords, FreeSceneReleasesEverything) {
    SceneRecord* scene = NewScene();
    NewLightRecord(scene);
    NewCameraRecord(scene);
    MeshRecord* mesh = NewMeshRecord(scene);
    mesh->vertexCount = 3;
    mesh->vertices = static_cast<double*>(CheckedAlloc(3 * 24));
    // normalCount and texcoordCount stay 0 although the arrays are set, so the release has to go
    // by the pointers and not by the counts.
    mesh->normals = static_cast<double*>(CheckedAlloc(24));
    mesh->texcoords = static_cast<double*>(CheckedAlloc(16));
    mesh->faceCount = 2;
    mesh->faces = static_cast<FaceRecord*>(CheckedAlloc(2 * sizeof(FaceRecord)));
    // Here the count does matter: two faces with four index lists each make eight blocks, and
    // these must be freed before the face array that points to them.
    for (int i = 0; i < 2; ++i) {
        mesh->faces[i].cornerCount = 3;
        mesh->faces[i].positionIndices = static_cast<int32_t*>(CheckedAlloc(12));
        mesh->faces[i].normalIndices = static_cast<int32_t*>(CheckedAlloc(12));
        mesh->faces[i].texcoordIndices = static_cast<int32_t*>(CheckedAlloc(12));
        mesh->faces[i].extraIndices = static_cast<int32_t*>(CheckedAlloc(12));
    }
    mesh->lineCount = 1;
    mesh->lnclList = static_cast<uint8_t*>(CheckedAlloc(24));
    mesh->lnflList = static_cast<uint8_t*>(CheckedAlloc(24));
    mesh->lnmtList = static_cast<int32_t*>(CheckedAlloc(4));
    mesh->vnvlList = static_cast<uint8_t*>(CheckedAlloc(24));
    // A face count without a face array frees no face lists.
    MeshRecord* hollow = NewMeshRecord(scene);
    hollow->faceCount = 3;
    AddMaterial(scene, "m");
    KeyFrameSet* set = NewKeyFrameSet();
    AppendToList(&scene->keyFrameSets, set);
    // Two tracks in one list, each with its own key array, so the release must read next before it
    // frees a track.
    AppendToList(&set->positionTracks, NewKeyTrack(0, 2));
    AppendToList(&set->positionTracks, NewKeyTrack(0, 4));
    // With positionTracks above, these nine make up the ten lists of a set; a list skipped by
    // FreeScene would leak its track and keys.
    KeyTrack** lists[] = {&set->rotationTracks, &set->scaleTracks, &set->colorTracks, &set->fovTracks,
                          &set->hotspotTracks,  &set->falloffTracks, &set->rollTracks, &set->hideTracks,
                          &set->morphTracks};
    for (KeyTrack** list : lists) AppendToList(list, NewKeyTrack(0, 1));
    FreeScene(scene);
    // A null scene is accepted and nothing is done.
    FreeScene(nullptr);
}

}  // namespace
