// Indices that come from outside (a host's tree) checked against the counts they index.
#pragma once

#include "scene/scene_records.h"

// False when a face's position, normal or texture-coordinate index lies outside its array (an
// index 0 into an empty array passes: the import writes it for absent normals and coordinates; a
// negative normal or texture-coordinate index passes too: that corner has none).
// A material index that names no material becomes -1.
bool CheckSceneIndices(SceneRecord* scene);
