// The host's descriptor tree to scene records. Every record is appended to its list before it is
// filled, so that a failure at any point leaves a scene that FreeScene can release whole.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "scene/descriptor_fields.h"
#include "scene/scene_descriptor.h"
#include "scene/scene_index_check.h"
#include "scene/scene_operations.h"

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

struct SceneDeleter {
    void operator()(SceneRecord* scene) const { FreeScene(scene); }
};
using ScenePointer = std::unique_ptr<SceneRecord, SceneDeleter>;

bool HasKey(const Suites& suites, DescriptorRef descriptor, FourCC key) {
    uint8_t has = 0;
    suites.descriptors.ContainsKey(descriptor, key, &has);
    return has != 0;
}

// One record per object of the list under `key`, appended in item order and then filled by
// `read`. An index the host yields no object for gives no record.
template <typename Record, typename Read>
bool ReadRecordList(const Suites& suites, DescriptorRef parent, FourCC key, FourCC itemClass, Record** head,
                    Read read) {
    if (!HasKey(suites, parent, key)) return true;
    OwnedList list(suites.lists);
    suites.descriptors.GetList(parent, key, list.out());
    if (!list) return true;
    uint32_t count = 0;
    suites.lists.GetItemCount(list.get(), &count);
    for (uint32_t i = 0; i < count; ++i) {
        OwnedDescriptor item(suites.descriptors);
        FourCC expected = itemClass;
        suites.lists.GetObjectAt(list.get(), i, &expected, item.out());
        if (!item) continue;
        auto* record = static_cast<Record*>(CheckedAlloc(sizeof(Record)));
        if (record == nullptr) return false;
        AppendToList(head, record);
        if (!read(suites, item.get(), record)) return false;
    }
    return true;
}

template <typename Record>
bool ReadFieldRecords(const Suites& suites, DescriptorRef parent, FourCC key, FourCC itemClass, Record** head,
                      const FieldTable& table) {
    return ReadRecordList(suites, parent, key, itemClass, head, [&](const Suites&, DescriptorRef item, Record* record) {
        GetFields(suites.descriptors, item, record, table);
        return true;
    });
}

// The whole data value under `key` into a fresh block of its whole elements. A value whose length
// is not a whole multiple is staged, since the host copies all of it. False only when a block
// cannot be had; an absent or too short value gives count 0 and no block.
bool ReadArray(const Suites& suites, DescriptorRef item, FourCC key, int32_t elementBytes, int32_t* count,
               void** array) {
    int32_t length = 0;
    suites.descriptors.GetDataSize(item, key, &length);
    *count = 0;
    *array = nullptr;
    if (length < elementBytes) return true;
    const int32_t whole = length / elementBytes;
    void* block = CheckedAlloc(whole * elementBytes);
    if (block == nullptr) return false;
    if (length == whole * elementBytes) {
        suites.descriptors.GetData(item, key, block);
    } else {
        void* staging = CheckedAlloc(length);
        if (staging == nullptr) {
            std::free(block);
            return false;
        }
        suites.descriptors.GetData(item, key, staging);
        std::memcpy(block, staging, static_cast<size_t>(whole) * static_cast<size_t>(elementBytes));
        std::free(staging);
    }
    *count = whole;
    *array = block;
    return true;
}

void SetArray(MeshRecord* mesh, const MeshArraySpec& spec, void* array) {
    std::memcpy(reinterpret_cast<char*>(mesh) + spec.arrayOffset, &array, sizeof array);
}

void* ArrayOf(MeshRecord* mesh, const MeshArraySpec& spec) {
    void* array;
    std::memcpy(&array, reinterpret_cast<char*>(mesh) + spec.arrayOffset, sizeof array);
    return array;
}

// The three line lists keep the smallest of their counts (an absent one counts 0), so that
// each holds lineCount elements.
void ReconcileLineLists(MeshRecord* mesh, const int32_t* lineCounts) {
    int32_t common = kInt32Max;
    for (int i = 0; i < 3; ++i) common = std::min(common, lineCounts[i]);
    mesh->lineCount = common;
    if (common > 0) return;
    for (const MeshArraySpec& spec : kMeshArrays) {
        if (!spec.isLineList) continue;
        std::free(ArrayOf(mesh, spec));
        SetArray(mesh, spec, nullptr);
    }
    mesh->lineCount = 0;
}

int32_t* NewIndexList(int32_t corners, bool* ok) {
    if (corners == 0) return nullptr;
    auto* list = static_cast<int32_t*>(CheckedAlloc(corners * 4));
    if (list == nullptr) *ok = false;
    return list;
}

// The index lists of every face from 'faci'. Fails on a negative corner count, on corners that
// do not fit in a block, and on a 'faci' shorter than four words per corner.
bool ReadCorners(const Suites& suites, DescriptorRef item, MeshRecord* mesh) {
    int32_t corners = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const int32_t n = mesh->faces[i].cornerCount;
        if (n < 0 || n > kInt32Max / kCornerBytes - corners) return false;
        corners += n;
    }
    if (corners == 0) return true;
    int32_t length = 0;
    suites.descriptors.GetDataSize(item, keys::kCorners, &length);
    if (length / kCornerBytes < corners) return false;
    auto* block = static_cast<int32_t*>(CheckedAlloc(length));
    if (block == nullptr) return false;
    suites.descriptors.GetData(item, keys::kCorners, block);
    const int32_t* word = block;
    bool ok = true;
    for (int32_t i = 0; i < mesh->faceCount && ok; ++i) {
        FaceRecord& face = mesh->faces[i];
        face.positionIndices = NewIndexList(face.cornerCount, &ok);
        face.normalIndices = NewIndexList(face.cornerCount, &ok);
        face.texcoordIndices = NewIndexList(face.cornerCount, &ok);
        face.extraIndices = NewIndexList(face.cornerCount, &ok);
        if (!ok) break;
        for (int32_t k = 0; k < face.cornerCount; ++k) {
            face.positionIndices[k] = *word++;
            face.normalIndices[k] = *word++;
            face.texcoordIndices[k] = *word++;
            face.extraIndices[k] = *word++;
        }
    }
    std::free(block);
    return ok;
}

bool ReadFaces(const Suites& suites, DescriptorRef item, MeshRecord* mesh) {
    void* faces = nullptr;
    int32_t faceCount = 0;
    if (!ReadArray(suites, item, keys::kFaces, kFaceBytes, &faceCount, &faces)) return false;
    mesh->faces = static_cast<FaceRecord*>(faces);
    mesh->faceCount = faceCount;
    // The list words carry the writer's addresses: clear them before anything could free them.
    for (int32_t i = 0; i < faceCount; ++i) {
        FaceRecord& face = mesh->faces[i];
        face.positionIndices = face.normalIndices = face.texcoordIndices = face.extraIndices = nullptr;
    }
    return ReadCorners(suites, item, mesh);
}

void ReadMatrix(const Suites& suites, DescriptorRef item, double* matrix) {
    if (!HasKey(suites, item, keys::kMatrix)) return;
    OwnedList list(suites.lists);
    suites.descriptors.GetList(item, keys::kMatrix, list.out());
    if (!list) return;
    for (uint32_t i = 0; i < kMatrixElements; ++i) suites.lists.GetFloatAt(list.get(), i, &matrix[i]);
}

bool ReadMesh(const Suites& suites, DescriptorRef item, MeshRecord* mesh) {
    GetFields(suites.descriptors, item, mesh, kMeshNameFields);
    int32_t lineCounts[3] = {0, 0, 0};
    int line = 0;
    for (const MeshArraySpec& spec : kMeshArrays) {
        int32_t* count = spec.isLineList ? &lineCounts[line++] : &(mesh->*spec.count);
        if (!HasKey(suites, item, spec.key)) continue;
        void* array = nullptr;
        const bool read = ReadArray(suites, item, spec.key, spec.elementBytes, count, &array);
        SetArray(mesh, spec, array);
        if (!read) return false;
    }
    ReconcileLineLists(mesh, lineCounts);
    if (HasKey(suites, item, keys::kFaces) && !ReadFaces(suites, item, mesh)) return false;
    ReadMatrix(suites, item, mesh->matrix);
    GetFields(suites.descriptors, item, mesh, kMeshFlagFields);
    return true;
}

uint32_t ItemCount(const Suites& suites, DescriptorListRef list) {
    uint32_t count = 0;
    if (list != nullptr) suites.lists.GetItemCount(list, &count);
    return count;
}

// Objects 0 to `objects` - 1 of `list`, each read by `read` when there is one. Indexes past the
// list's own count would be asked for in vain, so the loop stops there.
template <typename Read>
void ReadObjects(const Suites& suites, DescriptorListRef list, FourCC itemClass, uint32_t objects, Read read) {
    objects = std::min(objects, ItemCount(suites, list));
    for (uint32_t i = 0; i < objects; ++i) {
        OwnedDescriptor object(suites.descriptors);
        FourCC expected = itemClass;
        suites.lists.GetObjectAt(list, i, &expected, object.out());
        if (object) read(i, object.get());
    }
}

// The same for the list under `key`, got without asking for the key first.
template <typename Read>
void ReadListObjects(const Suites& suites, DescriptorRef item, FourCC key, FourCC itemClass, uint32_t objects,
                     Read read) {
    OwnedList list(suites.lists);
    suites.descriptors.GetList(item, key, list.out());
    if (list) ReadObjects(suites, list.get(), itemClass, objects, read);
}

// 'KeyS' may run a little past the keys the list holds (those keys stay zero); a count far beyond
// them is no host's, and would have a small handle ask for any amount of memory.
bool PlausibleKeyCount(int32_t keyCount, uint32_t listed) {
    return static_cast<int64_t>(keyCount) <= 2 * static_cast<int64_t>(listed) + 4;
}

bool ReadMaterial(const Suites& suites, DescriptorRef item, MaterialRecord* material) {
    GetFields(suites.descriptors, item, material, kMaterialFields);
    // Always seven slots, whatever the list holds; the position gives the slot.
    ReadListObjects(suites, item, keys::kMaps, keys::kMapClass, kMapSlotCount, [&](uint32_t slot, DescriptorRef map) {
        int32_t type = 0;
        suites.descriptors.GetInteger(map, keys::kMapType, &type);
        GetFields(suites.descriptors, map, &material->maps[slot], kMapSlotFields);
    });
    return true;
}

bool ReadKeyFrameSet(const Suites& suites, DescriptorRef item, KeyFrameSet* set) {
    GetFields(suites.descriptors, item, set, kKeyFrameSetHeadFields);
    ReadListObjects(suites, item, keys::kPivots, keys::kPivotClass, 1,
                    [&](uint32_t, DescriptorRef pivot) { GetFields(suites.descriptors, pivot, set, kPivotFields); });
    ReadMatrix(suites, item, set->matrix);
    GetFields(suites.descriptors, item, set, kKeyFrameSetFlagFields);
    for (const TrackListSpec& spec : kTrackLists) {
        const bool read = ReadRecordList(suites, item, spec.key, spec.itemClass, &(set->*spec.tracks),
                                         [](const Suites& s, DescriptorRef object, KeyTrack* track) {
                                             return DescriptorToKeyTrack(&s.descriptors, &s.lists, track, object) != 0;
                                         });
        if (!read) return false;
    }
    return true;
}

}  // namespace

int16_t DescriptorToKeyTrack(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite, KeyTrack* track,
                             DescriptorRef trackObject) {
    if (descriptorSuite == nullptr || listSuite == nullptr || track == nullptr || trackObject == nullptr) return 0;
    const Suites suites{*descriptorSuite, *listSuite};
    GetFields(suites.descriptors, trackObject, track, kKeyTrackFields);
    OwnedList keyList(suites.lists);
    if (HasKey(suites, trackObject, keys::kKeys)) suites.descriptors.GetList(trackObject, keys::kKeys, keyList.out());
    if (track->keyCount > 0) {
        if (!PlausibleKeyCount(track->keyCount, ItemCount(suites, keyList.get()))) return 0;
        if (track->keyCount > kInt32Max / static_cast<int32_t>(sizeof(KeyFrame))) return 0;
        track->keys = static_cast<KeyFrame*>(CheckedAlloc(track->keyCount * static_cast<int32_t>(sizeof(KeyFrame))));
        if (track->keys == nullptr) return 0;
    }
    if (track->keys == nullptr || !keyList) return 1;
    ReadObjects(suites, keyList.get(), keys::kKeyClass, static_cast<uint32_t>(track->keyCount),
                [&](uint32_t i, DescriptorRef key) { GetFields(suites.descriptors, key, &track->keys[i], kKeyFrameFields); });
    return 1;
}

int16_t DescriptorToScene(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite, Handle handle,
                          SceneRecord** sceneOut) {
    if (descriptorSuite == nullptr || listSuite == nullptr || handle == nullptr || sceneOut == nullptr) return 0;
    const Suites suites{*descriptorSuite, *listSuite};
    ScenePointer scene(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))));
    if (scene == nullptr) return 0;
    // A handle that yields no tree is no scene: saving it would replace a document with nothing.
    OwnedDescriptor root(suites.descriptors);
    suites.descriptors.DescriptorFromHandle(handle, root.out());
    if (!root) return 0;

    GetFields(suites.descriptors, root.get(), scene.get(), kSceneFields);
    if (!ReadFieldRecords(suites, root.get(), keys::kLights, keys::kLightClass, &scene->lights, kLightFields) ||
        !ReadFieldRecords(suites, root.get(), keys::kCameras, keys::kCameraClass, &scene->cameras, kCameraFields) ||
        !ReadRecordList(suites, root.get(), keys::kMeshes, keys::kMeshClass, &scene->meshes, ReadMesh) ||
        !ReadRecordList(suites, root.get(), keys::kMaterials, keys::kMaterialClass, &scene->materials, ReadMaterial) ||
        !ReadRecordList(suites, root.get(), keys::kKeyFrameSets, keys::kKeyFrameSetClass, &scene->keyFrameSets,
                        ReadKeyFrameSet))
        return 0;
    if (!CheckSceneIndices(scene.get())) return 0;
    *sceneOut = scene.release();
    return 1;
}
