// Scene records to the host's descriptor tree.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "scene/descriptor_fields.h"
#include "scene/scene_descriptor.h"
#include "scene/scene_operations.h"

namespace {

// The length checks divide this limit by an element size instead of multiplying first, so the
// check itself cannot overflow.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Makes one item descriptor and fills it; `out` receives it only when the fill succeeded.
template <typename Fill>
bool MakeItem(const Suites& suites, DescriptorRef* out, Fill fill) {
    // The wrapper holds the new descriptor until Release hands it to the caller, so a fill that
    // fails has nothing to give back itself.
    OwnedDescriptor item(suites.descriptors);
    suites.descriptors.NewDescriptor(item.out());
    // The null test comes first, so a fill never runs on a descriptor that could not be made.
    if (!item || !fill(item.get())) return false;
    *out = item.Release();
    return true;
}

// A list of one object per record, in list order, put under `key`.
template <typename Record, typename MakeObject>
bool PutRecordList(const Suites& suites, DescriptorRef parent, FourCC key, FourCC itemClass, const Record* head,
                   MakeObject makeObject) {
    // The list is built completely before the parent hears of it. A null `head` skips the loop and
    // still puts an empty list under `key`, so callers that want the key left out must test for
    // null themselves.
    OwnedList list(suites.lists);
    suites.lists.NewDescriptorList(list.out());
    if (!list) return false;
    for (const Record* record = head; record != nullptr; record = record->next) {
        DescriptorRef object = nullptr;
        // Returning here skips SetList, so the parent never gets a list that stops halfway through
        // the records.
        if (!makeObject(*record, &object)) return false;
        // No release of `object` follows: from the append on, the code treats it as belonging to
        // the list.
        suites.lists.AppendObject(list.get(), itemClass, object);
    }
    suites.descriptors.SetList(parent, key, list.Release());
    return true;
}

// Fields of the form FieldTable, put as one object per record.
template <typename Record>
bool PutFieldRecords(const Suites& suites, DescriptorRef parent, FourCC key, FourCC itemClass, const Record* head,
                     const FieldTable& table) {
    // The inner fill always reports success, so a failure here can only come from creating the
    // list or one of its items.
    return PutRecordList(suites, parent, key, itemClass, head, [&](const Record& record, DescriptorRef* out) {
        return MakeItem(suites, out, [&](DescriptorRef item) {
            PutFields(suites.descriptors, item, &record, table);
            return true;
        });
    });
}

// Reads exactly kMatrixElements doubles in memory order and does not test `matrix` for null; both
// callers pass a matrix held in the record itself.
bool PutMatrix(const Suites& suites, DescriptorRef descriptor, const double* matrix) {
    OwnedList list(suites.lists);
    suites.lists.NewDescriptorList(list.out());
    if (!list) return false;
    for (int i = 0; i < kMatrixElements; ++i) suites.lists.AppendFloat(list.get(), matrix[i]);
    suites.descriptors.SetList(descriptor, keys::kMatrix, list.Release());
    return true;
}

// Length in bytes of `count` elements, or -1 when it does not fit in 31 bits.
int32_t ByteLength(int32_t count, int32_t elementBytes) {
    // With 12-byte elements the largest count is 2147483647 / 12 = 178956970, giving 2147483640
    // bytes; one more gives -1. `elementBytes` must be above zero. A negative count would pass the
    // test, so PutMesh calls this only with counts above zero.
    return count > kInt32Max / elementBytes ? -1 : count * elementBytes;
}

const void* ArrayOf(const MeshRecord& mesh, const MeshArraySpec& spec) {
    const void* array;
    // The array pointer is found by byte offset, so one table can name members of different
    // pointer types. Copying its bytes avoids reading the member through a pointer of the wrong
    // type. The offset must be that of a data pointer in MeshRecord.
    std::memcpy(&array, reinterpret_cast<const char*>(&mesh) + spec.arrayOffset, sizeof array);
    return array;
}

// 'faci': the four indices of every corner, faces in order. False when the corners do not fit
// in a block or a face with corners lacks an index list.
bool PutCorners(const Suites& suites, DescriptorRef item, const MeshRecord& mesh) {
    // The first pass only checks and counts, so the second can fill one block of known size
    // without testing anything again.
    int32_t corners = 0;
    for (int32_t i = 0; i < mesh.faceCount; ++i) {
        const FaceRecord& face = mesh.faces[i];
        // The right side is the room still left, so `corners` can never overflow. With
        // kCornerBytes at 16 (four 32-bit words) the limit is 134217727 corners; once 134217720
        // are counted, a face may add 7 but not 8.
        if (face.cornerCount < 0 || face.cornerCount > kInt32Max / kCornerBytes - corners) return false;
        // A face with no corners may have null index lists, because the second pass reads nothing
        // from it.
        if (face.cornerCount > 0 && (face.positionIndices == nullptr || face.normalIndices == nullptr ||
                                     face.texcoordIndices == nullptr || face.extraIndices == nullptr))
            return false;
        corners += face.cornerCount;
    }
    // Without corners the key is left out and the mesh still succeeds; this also avoids asking for
    // a block of zero bytes.
    if (corners == 0) return true;
    auto* block = static_cast<int32_t*>(CheckedAlloc(corners * kCornerBytes));
    if (block == nullptr) return false;
    int32_t* word = block;
    for (int32_t i = 0; i < mesh.faceCount; ++i) {
        const FaceRecord& face = mesh.faces[i];
        // The four indices of a corner lie side by side, not in four separate runs. For two
        // triangles the block has 6 * 4 = 24 words, and the second face starts at word 12.
        for (int32_t k = 0; k < face.cornerCount; ++k) {
            *word++ = face.positionIndices[k];
            *word++ = face.normalIndices[k];
            *word++ = face.texcoordIndices[k];
            *word++ = face.extraIndices[k];
        }
    }
    // The block is freed directly after this call, so the code counts on SetData having taken its
    // own copy of the bytes.
    suites.descriptors.SetData(item, keys::kCorners, corners * kCornerBytes, block);
    std::free(block);
    return true;
}

// Puts the name fields, the arrays, the faces with their corners, the matrix and the flag fields,
// in that order. The scalar fields are split over two tables so that the flags can follow the
// matrix.
bool PutMesh(const Suites& suites, DescriptorRef item, const MeshRecord& mesh) {
    PutFields(suites.descriptors, item, &mesh, kMeshNameFields);
    for (const MeshArraySpec& spec : kMeshArrays) {
        const void* array = ArrayOf(mesh, spec);
        const int32_t count = mesh.*spec.count;
        // An empty or missing array is no error: its key is simply left out. An array whose length
        // does not fit, by contrast, fails the whole mesh.
        if (count <= 0 || array == nullptr) continue;
        const int32_t length = ByteLength(count, spec.elementBytes);
        if (length < 0) return false;
        suites.descriptors.SetData(item, spec.key, length, array);
    }
    if (mesh.faceCount > 0 && mesh.faces != nullptr) {
        const int32_t length = ByteLength(mesh.faceCount, kFaceBytes);
        if (length < 0) return false;
        // The face records go out as they lie in memory; the indices they point to are gathered
        // separately by PutCorners.
        suites.descriptors.SetData(item, keys::kFaces, length, mesh.faces);
        if (!PutCorners(suites, item, mesh)) return false;
    }
    if (!PutMatrix(suites, item, mesh.matrix)) return false;
    PutFields(suites.descriptors, item, &mesh, kMeshFlagFields);
    return true;
}

bool PutMaterial(const Suites& suites, DescriptorRef item, const MaterialRecord& material) {
    PutFields(suites.descriptors, item, &material, kMaterialFields);
    OwnedList maps(suites.lists);
    suites.lists.NewDescriptorList(maps.out());
    if (!maps) return false;
    // Every slot gets an object, whatever it holds, so the list has kMapSlotCount entries and an
    // entry's position equals its map type.
    for (int32_t slot = 0; slot < kMapSlotCount; ++slot) {
        DescriptorRef map = nullptr;
        const bool made = MakeItem(suites, &map, [&](DescriptorRef object) {
            suites.descriptors.SetInteger(object, keys::kMapType, slot);
            PutFields(suites.descriptors, object, &material.maps[slot], kMapSlotFields);
            return true;
        });
        // `maps` has not been put into the item yet, so a failing slot leaves the material without
        // a map list rather than with a short one.
        if (!made) return false;
        suites.lists.AppendObject(maps.get(), keys::kMapClass, map);
    }
    suites.descriptors.SetList(item, keys::kMaps, maps.Release());
    return true;
}

// The pivot list holds a single object whose fields come from the set itself, not from a record of
// its own. The track lists come last, after the matrix and the flags.
bool PutKeyFrameSet(const Suites& suites, DescriptorRef item, const KeyFrameSet& set) {
    PutFields(suites.descriptors, item, &set, kKeyFrameSetHeadFields);
    OwnedList pivots(suites.lists);
    suites.lists.NewDescriptorList(pivots.out());
    if (!pivots) return false;
    DescriptorRef pivot = nullptr;
    const bool made = MakeItem(suites, &pivot, [&](DescriptorRef object) {
        PutFields(suites.descriptors, object, &set, kPivotFields);
        return true;
    });
    if (!made) return false;
    suites.lists.AppendObject(pivots.get(), keys::kPivotClass, pivot);
    suites.descriptors.SetList(item, keys::kPivots, pivots.Release());
    if (!PutMatrix(suites, item, set.matrix)) return false;
    PutFields(suites.descriptors, item, &set, kKeyFrameSetFlagFields);
    for (const TrackListSpec& spec : kTrackLists) {
        const KeyTrack* tracks = set.*spec.tracks;
        // Skipping here leaves the key out; PutRecordList would put an empty list for a null head.
        if (tracks == nullptr) continue;
        const bool put = PutRecordList(suites, item, spec.key, spec.itemClass, tracks,
                                       [&](const KeyTrack& track, DescriptorRef* out) {
                                           // Tracks go through the exported function, so a track
                                           // inside a scene and one converted alone get the same
                                           // descriptor. Its 1 or 0 becomes the bool that
                                           // PutRecordList expects.
                                           return KeyTrackToDescriptor(&suites.descriptors, &suites.lists, &track,
                                                                       out) != 0;
                                       });
        if (!put) return false;
    }
    return true;
}

// Builds every item of one record list with `put`.
template <typename Record, typename Put>
bool PutItems(const Suites& suites, DescriptorRef root, FourCC key, FourCC itemClass, const Record* head, Put put) {
    // Differs from PutFieldRecords in that `put` can fail, and its failure ends the whole list.
    return PutRecordList(suites, root, key, itemClass, head, [&](const Record& record, DescriptorRef* out) {
        return MakeItem(suites, out, [&](DescriptorRef item) { return put(suites, item, record); });
    });
}

}  // namespace

// Returns 1 with a new descriptor in *descriptor, which the caller then owns, or 0 with
// *descriptor left as it was.
int16_t KeyTrackToDescriptor(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite,
                             const KeyTrack* track, DescriptorRef* descriptor) {
    if (descriptorSuite == nullptr || listSuite == nullptr || track == nullptr || descriptor == nullptr) return 0;
    const Suites suites{*descriptorSuite, *listSuite};
    return MakeItem(suites, descriptor, [&](DescriptorRef object) {
        PutFields(suites.descriptors, object, track, kKeyTrackFields);
        OwnedList keyList(suites.lists);
        suites.lists.NewDescriptorList(keyList.out());
        if (!keyList) return false;
        // A null key array counts as no keys whatever keyCount says, and a negative count runs the
        // loop zero times. Either way the track still gets an empty key list.
        const int32_t keyCount = track->keys != nullptr ? track->keyCount : 0;
        for (int32_t i = 0; i < keyCount; ++i) {
            DescriptorRef key = nullptr;
            const bool made = MakeItem(suites, &key, [&](DescriptorRef keyObject) {
                PutFields(suites.descriptors, keyObject, &track->keys[i], kKeyFrameFields);
                return true;
            });
            if (!made) return false;
            suites.lists.AppendObject(keyList.get(), keys::kKeyClass, key);
        }
        suites.descriptors.SetList(object, keys::kKeys, keyList.Release());
        return true;
    }) ? 1 : 0;
}

// All or nothing: returns 1 with a handle, or 0 as soon as any part fails. The descriptor tree is
// only a means to the handle and is not passed to the caller.
int16_t SceneToDescriptor(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite,
                          const SceneRecord* scene, Handle* handle) {
    if (descriptorSuite == nullptr || listSuite == nullptr || scene == nullptr || handle == nullptr) return 0;
    const Suites suites{*descriptorSuite, *listSuite};
    OwnedDescriptor root(suites.descriptors);
    suites.descriptors.NewDescriptor(root.out());
    if (!root) return 0;

    suites.descriptors.SetInteger(root.get(), keys::kVersionMajor, 1);
    suites.descriptors.SetInteger(root.get(), keys::kVersionMinor, 0);
    PutFields(suites.descriptors, root.get(), scene, kSceneFields);
    // The chain stops at the first list that fails, and its order is the order in which the lists
    // are put into the root.
    if (!PutFieldRecords(suites, root.get(), keys::kLights, keys::kLightClass, scene->lights, kLightFields) ||
        !PutFieldRecords(suites, root.get(), keys::kCameras, keys::kCameraClass, scene->cameras, kCameraFields) ||
        !PutItems(suites, root.get(), keys::kMeshes, keys::kMeshClass, scene->meshes, PutMesh) ||
        !PutItems(suites, root.get(), keys::kMaterials, keys::kMaterialClass, scene->materials, PutMaterial) ||
        !PutItems(suites, root.get(), keys::kKeyFrameSets, keys::kKeyFrameSetClass, scene->keyFrameSets,
                  PutKeyFrameSet))
        return 0;
    uint32_t faces = 0;  // wraps like the host's 32-bit integer
    // The sum is unsigned because signed overflow is undefined. Two meshes of 2147483647 faces add
    // up to 4294967294, which is stored as -2.
    for (const MeshRecord* mesh = scene->meshes; mesh != nullptr; mesh = mesh->next)
        faces += static_cast<uint32_t>(mesh->faceCount);
    suites.descriptors.SetInteger(root.get(), keys::kPolygonCount, static_cast<int32_t>(faces));

    // The out-location is written only with a handle: on failure it stays as the caller set it.
    Handle made = nullptr;
    // The root is lent with get(), not given up with Release, so the wrapper still holds it after
    // the conversion.
    suites.descriptors.DescriptorToHandle(root.get(), &made);
    if (made == nullptr) return 0;
    *handle = made;
    return 1;
}
