// Allocation, list operations, lookups and freeing of the scene records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/scene_records.h"

// A heap block of `size` bytes, zero-filled, or null. Freed with free().
void* CheckedAlloc(int32_t size);

// Every linked record kind keeps `next` at offset 80, so one pair of templates serves all six.
template <typename Record>
Record* AppendToList(Record** head, Record* record) {
    static_assert(offsetof(Record, next) == 80, "linked records keep next at offset 80");
    record->next = nullptr;
    if (*head == nullptr) {
        *head = record;
        return nullptr;
    }
    Record* tail = *head;
    while (tail->next != nullptr) tail = tail->next;
    tail->next = record;
    return tail;
}

// Appends after `*tail`, which the caller keeps as the list's last record, so a long list is
// not walked on every append. A null `*tail` is found by walking the list once, and records
// appended past it by other means are stepped over.
template <typename Record>
void AppendAtTail(Record** head, Record** tail, Record* record) {
    static_assert(offsetof(Record, next) == 80, "linked records keep next at offset 80");
    record->next = nullptr;
    if (*tail == nullptr) *tail = *head;
    if (*tail != nullptr)
        while ((*tail)->next != nullptr) *tail = (*tail)->next;
    if (*tail == nullptr)
        *head = record;
    else
        (*tail)->next = record;
    *tail = record;
}

void FreeRecord(void* record);

// Frees the records of a list, not the arrays they point to; the head is null afterwards.
template <typename Record>
void FreeList(Record** head) {
    static_assert(offsetof(Record, next) == 80, "linked records keep next at offset 80");
    while (*head != nullptr) {
        Record* record = *head;
        *head = record->next;
        FreeRecord(record);
    }
}

SceneRecord* SetSceneImportDefaults(SceneRecord* scene);

MaterialRecord* NewMaterialRecord();
KeyFrameSet* NewKeyFrameSet();
KeyTrack* NewKeyTrack(int32_t trackFlags, int32_t keyCount);

// These throw std::bad_alloc when the heap is exhausted; nothing is appended then. With `tail`
// (see AppendAtTail) the list is not walked.
CameraRecord* NewCameraRecord(SceneRecord* scene, CameraRecord** tail = nullptr);
LightRecord* NewLightRecord(SceneRecord* scene, LightRecord** tail = nullptr);
MeshRecord* NewMeshRecord(SceneRecord* scene, MeshRecord** tail = nullptr);

int32_t FindMaterialIndex(const SceneRecord* scene, const char* name);
MaterialRecord* ListItemAt(const SceneRecord* scene, int32_t index);

// Frees the scene with everything it owns; null is accepted.
void FreeScene(SceneRecord* scene);
