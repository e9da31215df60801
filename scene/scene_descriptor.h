// The exchange between scene records and the host's descriptor tree of a scene.
#pragma once

#include <cstdint>

#include "scene/descriptor_suites.h"
#include "scene/scene_records.h"
#include "host_interface/host_services.h"

// Turns the scene into a descriptor tree in a new host handle, stored in `handle` only on success.
// The scene is only read. 1 on success, 0 on failure (nothing of the conversion is left then).
int16_t SceneToDescriptor(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite,
                          const SceneRecord* scene, Handle* handle);

// Makes the descriptor of one key track into `descriptor` (written only on success).
int16_t KeyTrackToDescriptor(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite,
                             const KeyTrack* track, DescriptorRef* descriptor);

// Builds a new scene from the tree in `handle`, stored in `scene` only on success; the caller frees
// it with FreeScene. On failure nothing of the conversion remains.
int16_t DescriptorToScene(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite, Handle handle,
                          SceneRecord** scene);

// Fills a zero-filled track from its descriptor; 0 when its key array cannot be had, or when its
// key count lies far beyond the keys its list holds.
int16_t DescriptorToKeyTrack(const DescriptorSuite* descriptorSuite, const ListSuite* listSuite, KeyTrack* track,
                             DescriptorRef trackObject);
