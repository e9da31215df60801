/*
 * Checks the conversion between SceneRecord trees and host descriptors in both directions. Scenes
 * are written to a handle and read back for a byte comparison, the host's put log is compared with
 * the expected key order, and hand-built malformed trees go straight to the reader. The
 * DescriptorExchange fixture notes the host's object and handle counts before each test and
 * compares them afterwards, so a test must dispose its handles and free its scenes. The last tests
 * arm failure counters that make one allocation after another fail, and expect the conversion to
 * report failure and leave its out-location alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/descriptor/descriptor_handle_format.h"
#include "host/descriptor/host_descriptor_suites.h"
#include "host/host_handles.h"
#include "scene/scene_descriptor.h"
#include "scene_fixture.h"

#if defined(__linux__)
// The test executable links with --wrap=calloc, so that every heap block the conversions (and
// the host's handles) take can be made to fail in turn.
namespace {
// Countdown to the failing call, with 0 meaning that no call fails. Set to 3, the first two calls
// succeed and the third returns null. The counter is then back at 0, so later calls succeed again.
int32_t gCallocFailAt = 0;
// Calls since a test last set this to 0, failed ones included. A counting run reads it to learn
// how many blocks there are to fail.
int32_t gCallocCount = 0;
}  // namespace
// The linker binds this name to the real calloc and sends calls of calloc to __wrap_calloc. Both
// need C linkage, as the linker looks for these exact unmangled names.
extern "C" void* __real_calloc(size_t count, size_t size);
extern "C" void* __wrap_calloc(size_t count, size_t size) {
    ++gCallocCount;
    // The first test keeps a counter at 0 from being decremented, so an unarmed counter never goes
    // negative.
    if (gCallocFailAt > 0 && --gCallocFailAt == 0) return nullptr;
    return __real_calloc(count, size);
}
#endif

namespace {

using host::Descriptor;
using host::DescriptorList;

const DescriptorSuite* ds() { return host::HostDescriptorSuite(); }
const ListSuite* ls() { return host::HostListSuite(); }

// Recognisable values placed in out-locations before a call. If one is still there afterwards, the
// conversion wrote nothing. They are compared but never dereferenced.
Handle const kUnwrittenHandle = reinterpret_cast<Handle>(0x5A5A5A5A);
SceneRecord* const kUnwrittenScene = reinterpret_cast<SceneRecord*>(0x5A5A5A5A);

// Checks that a test left nothing behind in the host and broke none of its rules.
class DescriptorExchange : public testing::Test {
protected:
    // Results are dropped on purpose: errors and puts recorded before this test must not count
    // against it or show up in its log.
    void SetUp() override {
        host::TakeDescriptorErrors();
        host::TakePutLog();
        // Baselines instead of an expected zero, so that objects already alive before the test do
        // not fail it.
        owned_ = host::ModuleOwnedObjectCount();
        handles_ = host::LiveHandleCount();
    }
    // Runs after a failed ASSERT too. A test that stops early therefore usually reports its
    // undisposed handles here as well, and the first failure is the one to look at.
    void TearDown() override {
        EXPECT_EQ(host::ModuleOwnedObjectCount(), owned_) << "descriptors or lists left unreleased";
        EXPECT_EQ(host::LiveHandleCount(), handles_) << "handles left";
        for (const std::string& error : host::TakeDescriptorErrors()) ADD_FAILURE() << error;
    }

    // Writes a scene that is expected to convert. The caller owns the handle and must dispose it,
    // or TearDown reports it. After a failure the marker value comes back, so a test that goes on
    // to use the handle should check for it first.
    Handle Write(const SceneRecord* scene) {
        Handle handle = kUnwrittenHandle;
        EXPECT_TRUE(SceneToDescriptor(ds(), ls(), scene, &handle));
        return handle;
    }

    // The scene read from `tree`, or null when the conversion fails.
    SceneRecord* Read(const Descriptor& tree) {
        Handle handle = host::TreeToHandle(tree);
        SceneRecord* scene = kUnwrittenScene;
        const bool ok = DescriptorToScene(ds(), ls(), handle, &scene) != 0;
        // Disposed before the scene is looked at, on success and failure alike. The scene must
        // therefore stand on its own and not point into the handle.
        host::DisposeHandle(handle);
        if (!ok) {
            // Null is returned for a failed conversion only after checking that the reader left
            // the marker in place. Callers thus need to test for null alone.
            EXPECT_EQ(scene, kUnwrittenScene) << "a failed conversion wrote its out-location";
            return nullptr;
        }
        // The caller owns the scene and releases it with FreeScene.
        return scene;
    }

    size_t owned_ = 0;
    size_t handles_ = 0;
};

// --- comparing records byte for byte, with what the reader cuts applied to the original ---

template <typename Record>
void ExpectSameBytes(const Record& expected, const Record& actual, const std::string& what) {
    // Compares padding as well as fields, so pointers that differ by nature must be cleared by the
    // caller first. Only the first difference is reported, by its byte offset in the record.
    const auto* e = reinterpret_cast<const unsigned char*>(&expected);
    const auto* a = reinterpret_cast<const unsigned char*>(&actual);
    for (size_t i = 0; i < sizeof(Record); ++i) {
        if (e[i] != a[i]) {
            ADD_FAILURE() << what << ": first difference at byte " << i;
            return;
        }
    }
}

// Applies the reader's length limit to the expected text. With keep 39, a name of 50 characters
// keeps its first 39 and everything from byte 39 to the end of the field becomes zero. A text
// within the limit is untouched, bytes after its terminator included. The field must be
// terminated, since strlen runs over it.
template <size_t N>
void Cut(char (&field)[N], size_t keep) {
    if (std::strlen(field) > keep) std::memset(field + keep, 0, N - keep);
}

// The reader turns flags into 0 or 1, so an original flag of 200 has to be compared as 1.
void Truth(uint8_t& flag) { flag = flag != 0 ? 1 : 0; }

// Walks both lists in step, so order and length count too. A failed ASSERT leaves only this
// function; the caller goes on with its next list.
void ExpectSameTracks(const KeyTrack* expected, const KeyTrack* actual, const std::string& what) {
    for (; expected != nullptr; expected = expected->next, actual = actual->next) {
        ASSERT_NE(actual, nullptr) << what << ": track missing";
        KeyTrack e = *expected;
        KeyTrack a = *actual;
        // Links and key addresses belong to each copy and always differ. They are cleared in local
        // copies, so the lists themselves stay intact for the walk.
        e.next = a.next = nullptr;
        e.keys = a.keys = nullptr;
        ExpectSameBytes(e, a, what + " track " + e.name);
        for (int32_t k = 0; k < expected->keyCount; ++k) {
            // Only the expected key is normalised. The key that was read must already hold 0 or 1.
            KeyFrame key = expected->keys[k];
            Truth(key.useQuaternion);
            ExpectSameBytes(key, actual->keys[k], what + " key " + std::to_string(k));
        }
        // A track without keys must come back with a null pointer, not with an empty block.
        if (expected->keyCount == 0) {
            EXPECT_EQ(actual->keys, nullptr);
        }
    }
    EXPECT_EQ(actual, nullptr) << what << ": extra track";
}

// Compares the record itself first, which covers the counts, then each array by the expected
// counts. The cuts are applied to the expected copy alone, so the reader's result is judged as it
// came.
void ExpectSameMesh(const MeshRecord& expected, const MeshRecord& actual) {
    MeshRecord e = expected;
    MeshRecord a = actual;
    Cut(e.name, 39);
    Truth(e.hasMatrix);
    Truth(e.hsmtFlag);
    for (MeshRecord* m : {&e, &a}) {
        m->next = nullptr;
        m->vertices = m->texcoords = m->normals = nullptr;
        m->faces = nullptr;
        m->lnclList = m->lnflList = m->vnvlList = nullptr;
        m->lnmtList = nullptr;
    }
    ExpectSameBytes(e, a, std::string("mesh ") + e.name);
    EXPECT_EQ(std::memcmp(expected.vertices, actual.vertices, 24 * expected.vertexCount), 0);
    EXPECT_EQ(std::memcmp(expected.normals, actual.normals, 24 * expected.normalCount), 0);
    EXPECT_EQ(std::memcmp(expected.texcoords, actual.texcoords, 16 * expected.texcoordCount), 0);
    // The three line lists share lineCount, with 24, 24 and 4 bytes an element.
    EXPECT_EQ(std::memcmp(expected.lnclList, actual.lnclList, 24 * expected.lineCount), 0);
    EXPECT_EQ(std::memcmp(expected.lnflList, actual.lnflList, 24 * expected.lineCount), 0);
    EXPECT_EQ(std::memcmp(expected.lnmtList, actual.lnmtList, 4 * expected.lineCount), 0);
    EXPECT_EQ(std::memcmp(expected.vnvlList, actual.vnvlList, 24 * expected.vnvlCount), 0);
    // Faces are compared field by field because they hold list addresses, which differ between the
    // two scenes.
    for (int32_t f = 0; f < expected.faceCount; ++f) {
        const FaceRecord& ef = expected.faces[f];
        const FaceRecord& af = actual.faces[f];
        EXPECT_EQ(af.cornerCount, ef.cornerCount);
        EXPECT_EQ(af.faceFlags, ef.faceFlags);
        EXPECT_EQ(af.reserved12, ef.reserved12);
        EXPECT_EQ(af.materialIndex, ef.materialIndex);
        EXPECT_EQ(af.reserved32, ef.reserved32);
        // Each of the four index lists has one 32-bit index per corner, so three corners give 12
        // bytes.
        const size_t bytes = 4 * static_cast<size_t>(ef.cornerCount);
        EXPECT_EQ(std::memcmp(ef.positionIndices, af.positionIndices, bytes), 0) << "face " << f;
        EXPECT_EQ(std::memcmp(ef.normalIndices, af.normalIndices, bytes), 0) << "face " << f;
        EXPECT_EQ(std::memcmp(ef.texcoordIndices, af.texcoordIndices, bytes), 0) << "face " << f;
        EXPECT_EQ(std::memcmp(ef.extraIndices, af.extraIndices, bytes), 0) << "face " << f;
        // The face elements in the tree carry the writer's list addresses, and a reader that kept
        // them would pass the comparisons above while sharing memory with the original. Two null
        // lists would fail here as well, so each face compared needs corners.
        EXPECT_NE(af.positionIndices, ef.positionIndices) << "the reader's own lists";
    }
}

// Records without arrays, compared whole after `cut` applied the reader's cuts to the original.
template <typename Record, typename CutFields>
void ExpectSameRecords(const Record* expected, const Record* actual, const char* what, CutFields cut) {
    // Both lists advance together. A short list fails inside the loop and a long one after it.
    for (; expected != nullptr; expected = expected->next, actual = actual->next) {
        ASSERT_NE(actual, nullptr) << what << " missing";
        Record e = *expected;
        Record a = *actual;
        cut(e);
        e.next = a.next = nullptr;
        ExpectSameBytes(e, a, what);
    }
    EXPECT_EQ(actual, nullptr) << "extra " << what;
}

// Clears the five list heads to compare the scalars, then compares each list by its own rules.
// Lights and cameras hold no arrays and go through the generic comparison; the other kinds need
// their inner pointers cleared or followed.
void ExpectSameScene(const SceneRecord& expected, const SceneRecord& actual) {
    SceneRecord e = expected;
    SceneRecord a = actual;
    Cut(e.name, 39);
    e.lights = a.lights = nullptr;
    e.cameras = a.cameras = nullptr;
    e.meshes = a.meshes = nullptr;
    e.materials = a.materials = nullptr;
    e.keyFrameSets = a.keyFrameSets = nullptr;
    ExpectSameBytes(e, a, "scene");

    ExpectSameRecords(expected.lights, actual.lights, "light", [](LightRecord& l) {
        Cut(l.name, 39);
        Truth(l.attenuationOn);
    });
    ExpectSameRecords(expected.cameras, actual.cameras, "camera", [](CameraRecord& c) {
        Cut(c.name, 39);
        Truth(c.orthographic);
    });
    const MeshRecord* am = actual.meshes;
    for (const MeshRecord* m = expected.meshes; m != nullptr; m = m->next, am = am->next) {
        ASSERT_NE(am, nullptr);
        ExpectSameMesh(*m, *am);
    }
    EXPECT_EQ(am, nullptr);
    const MaterialRecord* amat = actual.materials;
    for (const MaterialRecord* m = expected.materials; m != nullptr; m = m->next, amat = amat->next) {
        ASSERT_NE(amat, nullptr);
        // Large: compare on the heap.
        auto* em = static_cast<MaterialRecord*>(std::malloc(sizeof(MaterialRecord)));
        auto* copy = static_cast<MaterialRecord*>(std::malloc(sizeof(MaterialRecord)));
        *em = *m;
        *copy = *amat;
        // Flags and image paths are adjusted to what the reader yields. The material's name is not
        // cut, unlike the 39 characters kept of other names.
        Truth(em->twoSided);
        Truth(em->wireframe);
        Truth(em->decal);
        for (TextureMapSlot& slot : em->maps) {
            Cut(slot.imagePath, 255);
            Truth(slot.mstyFlag);
        }
        em->next = copy->next = nullptr;
        ExpectSameBytes(*em, *copy, std::string("material ") + em->name);
        // No ASSERT stands between the two allocations and these calls, so an early return cannot
        // leak the copies.
        std::free(em);
        std::free(copy);
    }
    EXPECT_EQ(amat, nullptr);
    const KeyFrameSet* as = actual.keyFrameSets;
    for (const KeyFrameSet* s = expected.keyFrameSets; s != nullptr; s = s->next, as = as->next) {
        ASSERT_NE(as, nullptr);
        KeyFrameSet es = *s;
        KeyFrameSet copy = *as;
        Truth(es.hasPivot);
        Truth(es.lcmtFlag);
        Truth(es.rgblFlag);
        // The link and all ten track heads are cleared for the byte comparison. The tracks are
        // then compared through the untouched records.
        for (KeyFrameSet* k : {&es, &copy}) {
            k->next = nullptr;
            k->positionTracks = k->rotationTracks = k->scaleTracks = k->colorTracks = k->fovTracks = nullptr;
            k->hotspotTracks = k->falloffTracks = k->rollTracks = k->hideTracks = k->morphTracks = nullptr;
        }
        ExpectSameBytes(es, copy, std::string("key-frame set ") + es.name);
        ExpectSameTracks(s->positionTracks, as->positionTracks, "position");
        ExpectSameTracks(s->rotationTracks, as->rotationTracks, "rotation");
        ExpectSameTracks(s->scaleTracks, as->scaleTracks, "scale");
        ExpectSameTracks(s->colorTracks, as->colorTracks, "colour");
        ExpectSameTracks(s->fovTracks, as->fovTracks, "fov");
        ExpectSameTracks(s->hotspotTracks, as->hotspotTracks, "hotspot");
        ExpectSameTracks(s->falloffTracks, as->falloffTracks, "falloff");
        ExpectSameTracks(s->rollTracks, as->rollTracks, "roll");
        ExpectSameTracks(s->hideTracks, as->hideTracks, "hide");
        ExpectSameTracks(s->morphTracks, as->morphTracks, "morph");
    }
    EXPECT_EQ(as, nullptr);
}

TEST_F(DescriptorExchange, FullSceneMakesTheRoundTrip) {
    SceneRecord* scene = fixture::FullScene();
    Handle handle = Write(scene);
    ASSERT_NE(handle, kUnwrittenHandle);
    SceneRecord* back = nullptr;
    ASSERT_TRUE(DescriptorToScene(ds(), ls(), handle, &back));
    ExpectSameScene(*scene, *back);
    // These exact lengths show that the scene reaches the limits the comparison allows for: 39 for
    // a light's name, 255 for an image path, and 79 for a material's name, which is kept longer.
    // Shorter texts in the fixture would leave the limits untested.
    EXPECT_EQ(std::strlen(back->lights->next->name), 39u);
    EXPECT_EQ(std::strlen(back->materials->maps[2].imagePath), 255u);
    EXPECT_EQ(std::strlen(back->materials->next->name), 79u);
    host::DisposeHandle(handle);
    FreeScene(back);
    FreeScene(scene);
}

// --- the order of the keys, as the host saw them ---

std::vector<std::string> Split(const std::string& keys) {
    // Each key takes four characters, padding blanks included, and one blank separates it from the
    // next. "Nm   X    Y   " gives "Nm  ", "X   " and "Y   " from offsets 0, 5 and 10. The last
    // key needs no separator after it, but a missing padding blank would drop it.
    std::vector<std::string> out;
    for (size_t i = 0; i + 4 <= keys.size(); i += 5) out.push_back(keys.substr(i, 4));
    return out;
}

// The first character sits in the highest byte, so the key is unpacked from the top down.
std::string Text(FourCC key) {
    return std::string{static_cast<char>(key >> 24), static_cast<char>(key >> 16), static_cast<char>(key >> 8),
                       static_cast<char>(key)};
}

// Rebuilds from the host's log which keys went into which object, then compares each object's
// sequence with the table for its kind. A new, missing or moved key in the writer has to be
// matched in the table.
TEST_F(DescriptorExchange, KeysReachTheHostInTableOrder) {
    SceneRecord* scene = fixture::FullScene();
    Handle handle = Write(scene);
    const auto log = host::TakePutLog();

    // Which object each serial is, from the appends; the keys put into each, in order.
    std::map<uint32_t, FourCC> classOf;
    std::map<uint32_t, std::vector<std::string>> putsInto;
    // Objects in the order of their first put, since the map above sorts by serial.
    std::vector<uint32_t> order;
    uint32_t root = 0;
    for (const host::PutRecord& record : log) {
        // An object's class is known only from its append, which may come later in the log than
        // its puts. Kinds are therefore worked out in a second loop, once the whole log has been
        // read.
        if (record.kind == host::PutRecord::AppendObject) classOf[record.child] = record.key;
        if (record.kind != host::PutRecord::Put) continue;
        if (putsInto.count(record.target) == 0) order.push_back(record.target);
        putsInto[record.target].push_back(Text(record.key));
        // The root is never appended to a list and so has no class. It is recognised by a key that
        // only it receives.
        if (record.key == MakeFourCC("VrsM")) root = record.target;
    }
    const std::map<std::string, std::string> expected = {
        {"root", "VrsM VrsN GamR GamG GamB Gunt Gast Gfrm Gfps GRNm lite caml mshl mtll KeFL plyc"},
        {"litc", "Nm   X    Y    Z    tarx tary tarz Rd   Grn  Bl   hots FlOf shdw attn attt atta attb attc orad irad "
                 "mult Type"},
        {"camc", "Nm   X    Y    Z    tarx tary tarz bank Lns  orth aspr zmfc"},
        {"msho", "Nm   verl nrml lncl lnfl lnmt vnvl uvl  facl faci Mtrx flag hidn shdw hmat hsmt"},
        {"mtlo", "Nm   ared agrn ablu dred dgrn dblu sred sgrn sblu ered egrn eblu shin shi2 Trns refl self shad twos "
                 "wire decl wfsz mapl"},
        {"mapo", "Type Nm   srgh uscl vscl uoff voff Angl flag msty"},
        {"KeCS", "Nm   InsN flgO flgT NoID PrID tYpE flgT PvLs Mtrx PvPr LcMt RgBl PosL SclL RotL FOVl RolL ColL HotL "
                 "FalL HidL MorL"},
        {"still", "Nm   InsN flgO flgT NoID PrID tYpE flgT PvLs Mtrx PvPr LcMt RgBl"},
        {"PvtO", "PvtX PvtY PvtZ"},
        {"track", "FlNn flag KeyS KAFL"},
        {"KAFC", "KAfn KAff KAft KAfc KAfb KAet KAef KAro KAvl KAvx KAvy KAvz KAuq KAqw KAqx KAqy KAqz"},
    };
    std::map<std::string, int> seen;
    int keyFrameSets = 0;
    for (uint32_t serial : order) {
        std::string kind = serial == root ? "root" : Text(classOf[serial]);
        // Track classes differ by kind, such as acRt for rotation, but share one key sequence.
        if (kind.rfind("ac", 0) == 0) kind = "track";
        // The post-increment makes this true for the second key-frame set only. That set has no
        // tracks and must leave out all ten track lists instead of writing empty ones.
        if (kind == "KeCS" && keyFrameSets++ == 1) kind = "still";
        // Stops at a kind the table lacks, as the lookup below would throw.
        ASSERT_EQ(expected.count(kind), 1u) << kind;
        EXPECT_EQ(putsInto[serial], Split(expected.at(kind))) << kind;
        ++seen[kind];
    }
    // The loop above checks only objects that appeared in the log. These counts make sure that
    // none were left out.
    EXPECT_EQ(seen["litc"], 2);
    EXPECT_EQ(seen["msho"], 2);
    EXPECT_EQ(seen["mapo"], 14);
    EXPECT_EQ(seen["track"], 12);
    EXPECT_EQ(seen["KAFC"], 23);

    Descriptor tree;
    ASSERT_TRUE(host::TreeFromHandle(handle, &tree));
    EXPECT_EQ(tree.Find(MakeFourCC("plyc"))->integer, 18);
    // A reference into the local tree, which stays valid as long as the tree does.
    const Descriptor& set = tree.Find(MakeFourCC("KeFL"))->list.items[0].object;
    EXPECT_EQ(set.Find(MakeFourCC("RotL"))->list.items.size(), 2u);
    EXPECT_EQ(set.Find(MakeFourCC("RotL"))->list.items[1].itemClass, MakeFourCC("acRt"));
    const Descriptor& mesh = tree.Find(MakeFourCC("mshl"))->list.items[0].object;
    // Twelve faces of three corners at 16 bytes each, 576 bytes in all.
    EXPECT_EQ(mesh.Find(MakeFourCC("faci"))->bytes.size(), 12u * 3 * 16);
    int32_t corner[4];
    // Each corner is four 32-bit words in the order position, normal, texture coordinate, extra.
    // Corner 1 of face 0 therefore starts at byte 16.
    std::memcpy(corner, mesh.Find(MakeFourCC("faci"))->bytes.data() + 16, sizeof corner);  // face 0, corner 1
    const FaceRecord& face = scene->meshes->faces[0];
    EXPECT_EQ(corner[0], face.positionIndices[1]);
    EXPECT_EQ(corner[1], face.normalIndices[1]);
    EXPECT_EQ(corner[2], face.texcoordIndices[1]);
    EXPECT_EQ(corner[3], face.extraIndices[1]);
    host::DisposeHandle(handle);
    FreeScene(scene);
}

TEST_F(DescriptorExchange, EmptySceneGivesTheScalarsAndFiveEmptyLists) {
    SceneRecord* scene = fixture::Alloc<SceneRecord>();
    Handle handle = Write(scene);
    Descriptor tree;
    ASSERT_TRUE(host::TreeFromHandle(handle, &tree));
    // Comparing the whole dump also catches a surplus key or a changed order. Empty lists are
    // written out, not omitted, and VrsM is 1 even for an empty scene.
    EXPECT_EQ(host::DumpTree(tree),
              "'VrsM' integer 1\n'VrsN' integer 0\n'GamR' float 0\n'GamG' float 0\n'GamB' float 0\n"
              "'Gunt' float 0\n'Gast' integer 0\n'Gfrm' integer 0\n'Gfps' float 0\n'GRNm' string \"\"\n"
              "'lite' list (0 items)\n'caml' list (0 items)\n'mshl' list (0 items)\n'mtll' list (0 items)\n"
              "'KeFL' list (0 items)\n'plyc' integer 0\n");
    host::DisposeHandle(handle);
    FreeScene(scene);
}

TEST_F(DescriptorExchange, WriterRefusesMissingArgumentsAndBoundsUnterminatedNames) {
    SceneRecord* scene = fixture::Alloc<SceneRecord>();
    Handle handle = kUnwrittenHandle;
    // Each argument is left out in turn while the others are valid, so every check is reached by
    // itself. The handle must keep its marker throughout.
    EXPECT_FALSE(SceneToDescriptor(nullptr, ls(), scene, &handle));
    EXPECT_FALSE(SceneToDescriptor(ds(), nullptr, scene, &handle));
    EXPECT_FALSE(SceneToDescriptor(ds(), ls(), nullptr, &handle));
    EXPECT_FALSE(SceneToDescriptor(ds(), ls(), scene, nullptr));
    EXPECT_EQ(handle, kUnwrittenHandle);
    DescriptorRef track = nullptr;
    EXPECT_FALSE(KeyTrackToDescriptor(ds(), nullptr, nullptr, &track));

    // The writer must stop at the end of the 80-byte field. It passes on all 80 characters; the
    // limit of 39 is applied on reading.
    std::memset(scene->name, 'n', sizeof scene->name);  // no terminator within the field
    handle = Write(scene);
    Descriptor tree;
    ASSERT_TRUE(host::TreeFromHandle(handle, &tree));
    EXPECT_EQ(tree.Find(MakeFourCC("GRNm"))->bytes, std::string(80, 'n'));
    host::DisposeHandle(handle);

    // A face whose corners have no index lists cannot go out.
    MeshRecord* mesh = NewMeshRecord(scene);
    // The same scene was written successfully just above, so the refusal below can only come from
    // this face.
    mesh->faceCount = 1;
    mesh->faces = fixture::Array<FaceRecord>(1);
    mesh->faces[0].cornerCount = 3;
    handle = kUnwrittenHandle;
    EXPECT_FALSE(SceneToDescriptor(ds(), ls(), scene, &handle));
    EXPECT_EQ(handle, kUnwrittenHandle);
    FreeScene(scene);
}

// --- malformed trees ---

Descriptor MeshItem(std::string facl, const std::string* faci) {
    Descriptor mesh;
    mesh.PutString(MakeFourCC("Nm  "), "m");
    mesh.PutData(MakeFourCC("verl"), std::string(24 * 4, '\0'));
    mesh.PutData(MakeFourCC("facl"), std::move(facl));
    if (faci != nullptr) mesh.PutData(MakeFourCC("faci"), *faci);
    return mesh;
}

// Packs the words in the machine's own byte order, which is how the reader takes them.
std::string Words(std::initializer_list<int32_t> words) {
    std::string bytes;
    for (int32_t w : words) bytes.append(reinterpret_cast<const char*>(&w), 4);
    return bytes;
}

// A 'facl' element: corners, then stale words where the writer's list addresses stood.
std::string Face(int32_t corners, int32_t material = -1) {
    // Nine words, 36 bytes an element. The four repeated-digit words must be replaced by the
    // reader and never followed as addresses.
    return Words({corners, 0x11111111, 0x57, 12, material, 0x22222222, 0x33333333, 0x44444444, 32});
}

// Wraps a single object in a list under `key`, the smallest tree that reaches the reader of that
// record type.
Descriptor RootWith(FourCC key, FourCC itemClass, Descriptor item) {
    DescriptorList list;
    list.AppendObject(itemClass, std::move(item));
    Descriptor root;
    root.PutList(key, std::move(list));
    return root;
}

Descriptor MeshRoot(Descriptor mesh) { return RootWith(MakeFourCC("mshl"), MakeFourCC("msho"), std::move(mesh)); }

TEST_F(DescriptorExchange, MalformedMeshesFailCleanly) {
    // Three corners with positions 0, 1 and 2 and zeroes elsewhere. This block is well formed, so
    // a case that uses it fails because of its 'facl' alone.
    const std::string corners3 = Words({0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    const std::string short3 = corners3.substr(0, 44);  // eleven words for three corners
    const std::string badIndex = Words({0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0});  // vertex 4 of 4
    // Index 1 with no normals is refused, while index 0 is accepted even then, as the meshes in
    // OddLengthsKeepTheWholeElements show.
    const std::string badNormal = Words({0, 1, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    // The large counts probe the size arithmetic. Two faces of 0x7FFFFFF0 corners add up to
    // 4294967264, which wraps to -32 in 32 bits, so a total kept in that width would slip past a
    // simple upper bound.
    struct Case {
        const char* what;
        std::string facl;
        const std::string* faci;
    } cases[] = {
        {"no 'faci' for three corners", Face(3), nullptr},
        {"'faci' one word short", Face(3), &short3},
        {"negative corner count", Face(-1), &corners3},
        {"corners that fit no block", Face(0x7FFFFFFF), &corners3},
        {"corner total that overflows", Face(0x7FFFFFF0) + Face(0x7FFFFFF0), &corners3},
        {"position index past the vertices", Face(3), &badIndex},
        {"normal index into no normals", Face(3), &badNormal},
    };
    for (const Case& c : cases) {
        SceneRecord* scene = Read(MeshRoot(MeshItem(c.facl, c.faci)));
        EXPECT_EQ(scene, nullptr) << c.what;
        // The pointer is null in each passing case, so FreeScene has to accept null. The call
        // matters when a case is wrongly accepted.
        FreeScene(scene);
    }
}

// Hosts that mark a corner without normal or texture coordinate by a negative index: the corner
// has none. Positions stay strictly checked.
TEST_F(DescriptorExchange, NegativeNormalAndTexcoordIndicesMeanNone) {
    struct Case {
        const char* what;
        std::string faci;
        bool ok;
    } cases[] = {
        {"no normal", Words({0, -1, 0, 0, 1, -1, 0, 0, 2, 0, 0, 0}), true},
        {"no texture coordinate", Words({0, 0, -1, 0, 1, 0, -7, 0, 2, 0, 0, 0}), true},
        {"negative position", Words({-1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}), false},
        {"normal past the normals", Words({0, 1, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Descriptor mesh = MeshItem(Face(3), &c.faci);
        // One normal and one texture coordinate make index 0 valid and index 1 the first one past
        // the end.
        mesh.PutData(MakeFourCC("nrml"), std::string(24, '\0'));
        mesh.PutData(MakeFourCC("uvl "), std::string(16, '\0'));
        SceneRecord* scene = Read(MeshRoot(mesh));
        EXPECT_EQ(scene != nullptr, c.ok);
        if (scene != nullptr) {
            const FaceRecord& face = scene->meshes->faces[0];
            // The expected values come straight from the input, four words to a corner. Negative
            // indices must come back unchanged, -7 as -7 and not folded to -1.
            const int32_t* words = reinterpret_cast<const int32_t*>(c.faci.data());
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(face.normalIndices[k], words[k * 4 + 1]) << k;
                EXPECT_EQ(face.texcoordIndices[k], words[k * 4 + 2]) << k;
            }
        }
        FreeScene(scene);
    }
}

TEST_F(DescriptorExchange, OddLengthsKeepTheWholeElements) {
    const std::string faci = Words({0, 0, 0, 7, 1, 0, 0, 8, 2, 0, 0, 9}) + "surplus";
    // 36 bytes of face and 4 of tail make 40, which is one whole element. The surplus after the
    // three corners in 'faci' is ignored in the same way.
    Descriptor mesh = MeshItem(Face(3, 5) + "tail", &faci);
    // 100 bytes hold four vertices of 24, with 4 bytes left over.
    mesh.PutData(MakeFourCC("verl"), std::string(100, '\x01'));
    // 15 bytes are one short of a texture coordinate, so the count is 0 and no block is allocated.
    mesh.PutData(MakeFourCC("uvl "), std::string(15, '\x02'));
    SceneRecord* scene = Read(MeshRoot(mesh));
    ASSERT_NE(scene, nullptr);
    const MeshRecord* m = scene->meshes;
    EXPECT_EQ(m->vertexCount, 4);
    EXPECT_EQ(m->texcoordCount, 0);
    EXPECT_EQ(m->texcoords, nullptr);
    ASSERT_EQ(m->faceCount, 1);
    EXPECT_EQ(m->faces[0].extraIndices[2], 9);
    EXPECT_EQ(m->faces[0].reserved32, 32);
    // A material index out of range is reset to -1, whereas a position out of range makes the
    // whole read fail.
    EXPECT_EQ(m->faces[0].materialIndex, -1) << "no material 5 in a scene without materials";
    FreeScene(scene);

    // Faces without corners need no 'faci' and get no lists.
    scene = Read(MeshRoot(MeshItem(Face(0) + Face(0), nullptr)));
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->meshes->faceCount, 2);
    EXPECT_EQ(scene->meshes->faces[1].positionIndices, nullptr);
    EXPECT_EQ(scene->meshes->faces[1].extraIndices, nullptr);
    FreeScene(scene);
}

// One lineCount serves all three lists, so it is the smallest of their counts, and an absent list
// counts as zero. Lists of 3, 2 and 4 elements give 2; 3 and 3 without the third give 0.
TEST_F(DescriptorExchange, LineListsKeepTheirSmallestCount) {
    struct Case {
        int lncl, lnfl, lnmt;  // element counts, -1 for absent
        int32_t lineCount;
    } cases[] = {{3, 2, 4, 2}, {3, 3, -1, 0}, {-1, -1, -1, 0}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        Descriptor mesh;
        if (c.lncl >= 0) mesh.PutData(MakeFourCC("lncl"), std::string(24 * c.lncl, 'c'));
        if (c.lnfl >= 0) mesh.PutData(MakeFourCC("lnfl"), std::string(24 * c.lnfl, 'f'));
        if (c.lnmt >= 0) mesh.PutData(MakeFourCC("lnmt"), std::string(4 * c.lnmt, 'm'));
        SceneRecord* scene = Read(MeshRoot(mesh));
        ASSERT_NE(scene, nullptr);
        const MeshRecord* m = scene->meshes;
        EXPECT_EQ(m->lineCount, c.lineCount);
        // With no common line, even the lists that were present in the tree are dropped.
        if (c.lineCount == 0) {
            EXPECT_EQ(m->lnclList, nullptr);
            EXPECT_EQ(m->lnflList, nullptr);
            EXPECT_EQ(m->lnmtList, nullptr);
        } else {
            // The last byte of the last line kept, byte 47 for two lines. It shows that the block
            // was filled to its end.
            EXPECT_EQ(m->lnflList[24 * c.lineCount - 1], 'f');
        }
        FreeScene(scene);
    }
}

// The stated count and the number of key objects are set separately, so that they can contradict
// each other. Without the list the key is absent, which is not the same as an empty list.
Descriptor TrackObject(int32_t keyCount, int keyObjects, bool withList = true) {
    Descriptor track;
    track.PutString(MakeFourCC("FlNn"), "t");
    track.PutInteger(MakeFourCC("KeyS"), keyCount);
    DescriptorList keys;
    for (int i = 0; i < keyObjects; ++i) {
        Descriptor key;
        // Frames start at 1, so a key that was read can be told from one left at zero. The flag
        // value 7 must come back as 1.
        key.PutFloat(MakeFourCC("KAfn"), i + 1.0);
        key.PutBoolean(MakeFourCC("KAuq"), 7);
        keys.AppendObject(MakeFourCC("KAFC"), key);
    }
    if (withList) track.PutList(MakeFourCC("KAFL"), keys);
    return track;
}

// Returns the track even when the conversion fails, so that the caller can check what was left in
// it. The descriptor is released here; the track goes to FreeTrack.
KeyTrack* ReadTrack(const Descriptor& object, bool* ok) {
    auto* track = fixture::Alloc<KeyTrack>();
    DescriptorRef ref = host::AdoptTree(object);
    *ok = DescriptorToKeyTrack(ds(), ls(), track, ref) != 0;
    ds()->FreeDescriptor(ref);
    return track;
}

// Frees one track and its keys. It does not follow `next`, which suits tracks read singly.
void FreeTrack(KeyTrack* track) {
    std::free(track->keys);
    std::free(track);
}

// The stated count decides how many keys are allocated, and the list how many are filled. With a
// count of 5 and 3 objects, keys 0 to 2 are read and 3 and 4 stay zero; with 2 and 4, the surplus
// objects are ignored. A moderate excess such as 10 against 3 is accepted, but an extreme one is
// refused.
TEST_F(DescriptorExchange, KeyCountsAgainstTheKeyList) {
    struct Case {
        int32_t keyS;
        int objects;
        bool withList;
        bool ok;
        int read;  // keys that come back filled
    } cases[] = {
        {5, 3, true, true, 3}, {2, 4, true, true, 2}, {0, 2, true, true, 0},
        {-3, 2, true, true, 0}, {4, 0, false, true, 0}, {0x7FFFFFFF, 1, true, false, 0},
        // A count far beyond the keys the list holds is refused before anything is allocated.
        {1000000, 3, true, false, 0}, {100, 0, false, false, 0}, {10, 3, true, true, 3},
    };
    for (const Case& c : cases) {
        bool ok = false;
        KeyTrack* track = ReadTrack(TrackObject(c.keyS, c.objects, c.withList), &ok);
        EXPECT_EQ(ok, c.ok) << c.keyS;
        // The stated count is stored as it is, even when it is negative or the read fails. Code
        // that uses a track must not take a nonzero count as proof that keys exist.
        EXPECT_EQ(track->keyCount, c.keyS);
        if (c.ok && c.keyS > 0) {
            ASSERT_NE(track->keys, nullptr);
            for (int i = 0; i < c.keyS; ++i) {
                EXPECT_EQ(track->keys[i].frame, i < c.read ? i + 1.0 : 0.0) << c.keyS << " key " << i;
                EXPECT_EQ(track->keys[i].useQuaternion, i < c.read ? 1 : 0);
            }
        } else {
            EXPECT_EQ(track->keys, nullptr);
        }
        FreeTrack(track);
    }
}

TEST_F(DescriptorExchange, AbsentKeysAndObjectsLeaveZeroes) {
    // A light list with a float where an object should be, and an object of the wrong class.
    Descriptor light;
    light.PutString(MakeFourCC("Nm  "), std::string(50, 'x'));
    light.PutBoolean(MakeFourCC("attn"), 200);
    DescriptorList lights;
    lights.AppendObject(MakeFourCC("litc"), light);
    lights.AppendFloat(1.0);
    // An empty object of the camera class in the light list. It still yields a light, whose fields
    // are all absent.
    lights.AppendObject(MakeFourCC("camc"), Descriptor());
    Descriptor set;
    set.PutString(MakeFourCC("Nm  "), "set");
    DescriptorList maps;
    // Three maps for seven slots. They fill slots 0 to 2 in list order with amounts 0.5, 1.5 and
    // 2.5, and the remaining slots must stay zero.
    for (int i = 0; i < 3; ++i) {
        Descriptor map;
        map.PutFloat(MakeFourCC("srgh"), i + 0.5);
        maps.AppendObject(MakeFourCC("mapo"), map);
    }
    Descriptor material;
    material.PutList(MakeFourCC("mapl"), maps);
    Descriptor root = RootWith(MakeFourCC("KeFL"), MakeFourCC("KeCS"), set);
    root.PutList(MakeFourCC("lite"), lights);
    DescriptorList materials;
    materials.AppendObject(MakeFourCC("mtlo"), material);
    root.PutList(MakeFourCC("mtll"), materials);

    SceneRecord* scene = Read(root);
    // The wrong class is part of this test, so the mismatches the host noted for it are taken and
    // dropped.
    host::TakeClassMismatches();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->units, 0.0);
    EXPECT_EQ(scene->framesPerSecond, 0.0);
    EXPECT_EQ(scene->cameras, nullptr);
    EXPECT_EQ(scene->meshes, nullptr);
    ASSERT_NE(scene->lights, nullptr);
    EXPECT_EQ(std::string(scene->lights->name), std::string(39, 'x'));
    EXPECT_EQ(scene->lights->attenuationOn, 1);
    ASSERT_NE(scene->lights->next, nullptr) << "the object of another class is still read";
    EXPECT_EQ(scene->lights->next->next, nullptr) << "the float gives no record";
    const MaterialRecord* m = scene->materials;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->maps[2].amount, 2.5);
    EXPECT_EQ(m->maps[3].amount, 0.0);
    EXPECT_EQ(m->maps[6].mapFlags, 0);
    EXPECT_EQ(m->shading, 0) << "no constructor defaults";
    ASSERT_NE(scene->keyFrameSets, nullptr);
    EXPECT_EQ(scene->keyFrameSets->kind, 0);
    EXPECT_EQ(scene->keyFrameSets->hasPivot, 0);
    FreeScene(scene);

    // A tree without any key is valid and gives an empty scene, not a failure.
    scene = Read(Descriptor());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->lights, nullptr);
    EXPECT_EQ(scene->keyFrameSets, nullptr);
    FreeScene(scene);
}

TEST_F(DescriptorExchange, ReaderRefusesWhatIsNoTree) {
    SceneRecord* scene = kUnwrittenScene;
    EXPECT_FALSE(DescriptorToScene(ds(), ls(), nullptr, &scene));
    Handle garbage = host::NewHandle(12, "garbage");
    // Eleven characters and the terminator fill the 12 bytes exactly.
    std::memcpy(*garbage, "not a tree!", 12);
    EXPECT_FALSE(DescriptorToScene(ds(), ls(), garbage, &scene));
    EXPECT_FALSE(DescriptorToScene(nullptr, ls(), garbage, &scene));
    EXPECT_FALSE(DescriptorToScene(ds(), nullptr, garbage, &scene));
    EXPECT_EQ(scene, kUnwrittenScene);
    host::DisposeHandle(garbage);
    KeyTrack track{};
    EXPECT_FALSE(DescriptorToKeyTrack(nullptr, ls(), &track, nullptr));
}

// --- failure injection ---

TEST_F(DescriptorExchange, EveryHostAllocationOfTheWriterCanFail) {
    SceneRecord* scene = fixture::FullScene();
    host::ResetDescriptorAllocationCount();
    // A successful run first, to count the allocations that the loop then fails one by one.
    host::DisposeHandle(Write(scene));
    // The root, 5 lists, 3 lights and cameras, 2 x 2 for the meshes, 2 x 9 for the materials,
    // 61 and 4 for the key-frame sets, and the handle.
    const int32_t points = host::DescriptorAllocationCount();
    // The first key-frame set takes the same 4 as the second, plus 10 track lists, 12 tracks with
    // a key list each and 23 keys: 4 + 10 + 24 + 23 = 61. A change to the fixture scene or to the
    // writer's structure changes this total.
    ASSERT_EQ(points, 97);
    for (int32_t n = 1; n <= points; ++n) {
        host::FailDescriptorAllocationAt(n);
        Handle handle = kUnwrittenHandle;
        EXPECT_FALSE(SceneToDescriptor(ds(), ls(), scene, &handle)) << "failing allocation " << n;
        EXPECT_EQ(handle, kUnwrittenHandle) << "failing allocation " << n;
        // Checked in every round, so a leak is tied to the allocation that caused it. TearDown
        // alone would show only the sum.
        EXPECT_EQ(host::ModuleOwnedObjectCount(), owned_) << "failing allocation " << n;
    }
    // Disarmed before the handle allocation is failed through its own switch, so that only one
    // cause of failure is active.
    host::FailDescriptorAllocationAt(0);
    host::FailHandleAllocationAt(1);
    Handle handle = kUnwrittenHandle;
    EXPECT_FALSE(SceneToDescriptor(ds(), ls(), scene, &handle));
    EXPECT_EQ(handle, kUnwrittenHandle);
    host::FailHandleAllocationAt(0);
    FreeScene(scene);
}

TEST_F(DescriptorExchange, TheReaderFailsWhenTheHostYieldsNoTree) {
    SceneRecord* original = fixture::FullScene();
    Handle handle = Write(original);
    host::ResetDescriptorAllocationCount();
    SceneRecord* scene = nullptr;
    // A successful read to count allocations. The same handle serves every later round, so the
    // reader must neither change nor dispose it.
    ASSERT_TRUE(DescriptorToScene(ds(), ls(), handle, &scene));
    FreeScene(scene);
    const int32_t points = host::DescriptorAllocationCount();
    EXPECT_EQ(points, 1) << "the reader's only host allocation is the root";
    for (int32_t n = 1; n <= points; ++n) {
        host::FailDescriptorAllocationAt(n);
        scene = kUnwrittenScene;
        EXPECT_FALSE(DescriptorToScene(ds(), ls(), handle, &scene));
        EXPECT_EQ(scene, kUnwrittenScene);
    }
    host::FailDescriptorAllocationAt(0);
    host::DisposeHandle(handle);
    FreeScene(original);
}

#if defined(__linux__)
// Every heap block of both conversions, the module's own included, fails in turn; ASan reports
// any leak at exit.
TEST_F(DescriptorExchange, EveryHeapBlockOfBothConversionsCanFail) {
    SceneRecord* original = fixture::FullScene();
    Handle written = Write(original);
    // Reset after the scene was built and written, so that only the reader's blocks are counted.
    gCallocCount = 0;
    SceneRecord* scene = nullptr;
    ASSERT_TRUE(DescriptorToScene(ds(), ls(), written, &scene));
    FreeScene(scene);
    const int32_t readerBlocks = gCallocCount;
    gCallocCount = 0;
    host::DisposeHandle(Write(original));
    const int32_t writerBlocks = gCallocCount;
    // Lower bounds guard the loops below. If the wrapper did not take effect the counts would be
    // 0, the loops would not run and the test would pass without failing a single block.
    ASSERT_GT(readerBlocks, 50);
    ASSERT_GT(writerBlocks, 0);

    // Each round gets one block further before the failure, so clean-up is tried from every stage
    // of a partly built scene.
    for (int32_t n = 1; n <= readerBlocks; ++n) {
        gCallocFailAt = n;
        scene = kUnwrittenScene;
        EXPECT_FALSE(DescriptorToScene(ds(), ls(), written, &scene)) << "failing block " << n;
        EXPECT_EQ(scene, kUnwrittenScene);
        EXPECT_EQ(host::ModuleOwnedObjectCount(), owned_) << "failing block " << n;
    }
    // The writer's blocks include those the host takes for it, and any of them failing must make
    // the whole conversion fail.
    for (int32_t n = 1; n <= writerBlocks; ++n) {
        gCallocFailAt = n;
        Handle handle = kUnwrittenHandle;
        EXPECT_FALSE(SceneToDescriptor(ds(), ls(), original, &handle)) << "failing block " << n;
        EXPECT_EQ(handle, kUnwrittenHandle);
    }
    // A counter still armed here would fail a calloc in a later test.
    gCallocFailAt = 0;
    host::DisposeHandle(written);
    FreeScene(original);
}
#endif

}  // namespace
