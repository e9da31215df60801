/*
 * Creates zero-filled scene records, gives some of them starting values and tears a whole scene
 * down. The blocks made here come from CheckedAlloc, so pointers not yet set are null and a
 * half-built scene can go to FreeScene. The material, key-frame set and key track makers return
 * null on failure and leave linking to the caller, while the camera, light and mesh makers link
 * the record themselves and throw instead.
 */
#include "scene/scene_operations.h"

#include <cstdlib>
#include <cstring>
#include <new>

void* CheckedAlloc(int32_t size) {
    // Failure is a null pointer only: a successful allocation may leave errno set.
    if (size < 0) return nullptr;
    // Zero bytes are asked for as one, because calloc may return null for size 0 and that would
    // read as a failure.
    return std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1);
}

void FreeRecord(void* record) { std::free(record); }

SceneRecord* SetSceneImportDefaults(SceneRecord* scene) {
    // The float 0.1 widened to double, about 0.1000000015, which does not compare equal to the
    // double 0.1.
    const double ambient = static_cast<double>(0.1f);
    scene->ambientRed = ambient;
    scene->ambientGreen = ambient;
    scene->ambientBlue = ambient;
    scene->units = 1.0;
    scene->name[0] = '\0';
    scene->gast = 0;
    scene->gfrm = 0;
    scene->framesPerSecond = 30.0;
    return scene;
}

MaterialRecord* NewMaterialRecord() {
    auto* material = static_cast<MaterialRecord*>(CheckedAlloc(sizeof(MaterialRecord)));
    if (material == nullptr) return nullptr;
    const double ambient = 30.0 / 255.0;
    const double lit = 192.0 / 255.0;
    material->ambientRed = material->ambientGreen = material->ambientBlue = ambient;
    material->diffuseRed = material->diffuseGreen = material->diffuseBlue = lit;
    material->specularRed = material->specularGreen = material->specularBlue = lit;
    material->shininess = 0.2;
    material->shininessStrength = 1.0;
    material->reflectivity = 0.15;
    material->shading = kShadingPhong;
    // The zero fill leaves each imagePath empty, so the slots hold settings but no map yet.
    for (int32_t i = 0; i < kMapSlotCount; ++i) {
        TextureMapSlot& slot = material->maps[i];
        slot.amount = i == kMapShininess ? 0.0 : 1.0;
        slot.scaleU = 1.0;
        slot.scaleV = 1.0;
        slot.mapFlags = 16;
    }
    material->twoSided = 1;
    return material;
}

KeyFrameSet* NewKeyFrameSet() {
    auto* set = static_cast<KeyFrameSet*>(CheckedAlloc(sizeof(KeyFrameSet)));
    if (set == nullptr) return nullptr;
    // The pivot stays at 0, 0, 0 and the matrix all zero, not identity, until the caller fills
    // them.
    set->hasPivot = 1;
    set->kind = kKeyFrameSetNode;
    return set;
}

KeyTrack* NewKeyTrack(int32_t trackFlags, int32_t keyCount) {
    auto* track = static_cast<KeyTrack*>(CheckedAlloc(sizeof(KeyTrack)));
    if (track == nullptr) return nullptr;
    track->trackFlags = trackFlags;
    track->keyCount = keyCount;
    if (keyCount > 0) {
        // Keeps the byte count within int32_t: at 648 bytes a key, 3314017 keys still fit and
        // 3314018 are refused.
        if (keyCount > INT32_MAX / static_cast<int32_t>(sizeof(KeyFrame))) {
            std::free(track);
            return nullptr;
        }
        track->keys = static_cast<KeyFrame*>(CheckedAlloc(keyCount * static_cast<int32_t>(sizeof(KeyFrame))));
        if (track->keys == nullptr) {
            std::free(track);
            return nullptr;
        }
    }
    return track;
}

namespace {

template <typename Record>
Record* NewAppended(Record** head, Record** tail) {
    auto* record = static_cast<Record*>(CheckedAlloc(sizeof(Record)));
    if (record == nullptr) throw std::bad_alloc();
    if (tail != nullptr)
        AppendAtTail(head, tail, record);
    else
        AppendToList(head, record);
    return record;
}

// Leaves the freed pointers in the record, so the record itself has to go right after, as in
// FreeScene. Index arrays a face never got are null, which free ignores.
void FreeMeshArrays(MeshRecord* mesh) {
    std::free(mesh->vertices);
    std::free(mesh->normals);
    if (mesh->faces != nullptr) {
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            FaceRecord& face = mesh->faces[i];
            std::free(face.positionIndices);
            std::free(face.normalIndices);
            std::free(face.texcoordIndices);
            std::free(face.extraIndices);
        }
        std::free(mesh->faces);
    }
    std::free(mesh->texcoords);
    std::free(mesh->vnvlList);
    std::free(mesh->lnclList);
    std::free(mesh->lnflList);
    std::free(mesh->lnmtList);
}

void FreeTrackList(KeyTrack** head) {
    // The keys go first, since FreeList frees the records that point to them.
    for (KeyTrack* track = *head; track != nullptr; track = track->next) std::free(track->keys);
    FreeList(head);
}

}  // namespace

CameraRecord* NewCameraRecord(SceneRecord* scene, CameraRecord** tail) { return NewAppended(&scene->cameras, tail); }
LightRecord* NewLightRecord(SceneRecord* scene, LightRecord** tail) { return NewAppended(&scene->lights, tail); }
MeshRecord* NewMeshRecord(SceneRecord* scene, MeshRecord** tail) { return NewAppended(&scene->meshes, tail); }

int32_t FindMaterialIndex(const SceneRecord* scene, const char* name) {
    if (scene == nullptr || name == nullptr) return -1;
    int32_t index = 0;
    for (const MaterialRecord* material = scene->materials; material != nullptr; material = material->next) {
        // strncmp stops after 80 bytes, so a stored name that fills the field without a terminator
        // could match a longer one; memchr rules such names out. Of duplicates, the first wins.
        if (std::strncmp(material->name, name, sizeof material->name) == 0 &&
            std::memchr(material->name, '\0', sizeof material->name) != nullptr) {
            return index;
        }
        ++index;
    }
    return -1;
}

MaterialRecord* ListItemAt(const SceneRecord* scene, int32_t index) {
    if (scene == nullptr || index < 0) return nullptr;
    MaterialRecord* material = scene->materials;
    // Counts from 0 in the same order as FindMaterialIndex; an index past the end gives null.
    for (int32_t i = 0; material != nullptr && i < index; ++i) material = material->next;
    return material;
}

void FreeScene(SceneRecord* scene) {
    if (scene == nullptr) return;
    FreeList(&scene->lights);
    FreeList(&scene->cameras);
    for (MeshRecord* mesh = scene->meshes; mesh != nullptr; mesh = mesh->next) FreeMeshArrays(mesh);
    FreeList(&scene->meshes);
    // All ten track lists of a set are freed here; a list added to KeyFrameSet needs its own line,
    // or its tracks and keys leak.
    for (KeyFrameSet* set = scene->keyFrameSets; set != nullptr; set = set->next) {
        FreeTrackList(&set->positionTracks);
        FreeTrackList(&set->rotationTracks);
        FreeTrackList(&set->scaleTracks);
        FreeTrackList(&set->rollTracks);
        FreeTrackList(&set->fovTracks);
        FreeTrackList(&set->hotspotTracks);
        FreeTrackList(&set->colorTracks);
        FreeTrackList(&set->falloffTracks);
        FreeTrackList(&set->hideTracks);
        FreeTrackList(&set->morphTracks);
    }
    FreeList(&scene->keyFrameSets);
    FreeList(&scene->materials);
    std::free(scene);
}
