// The scene records as JSON, keys named as the records' fields.
#pragma once

#include <string>

#include "scene/scene_records.h"

// {"lights": n, "cameras": n, "meshes": n, "materials": n, "keyFrameSets": n, "faces": n, "vertices": n}
std::string SceneSummaryJson(const SceneRecord& scene);
// The counts first, then every record list.
std::string SceneJson(const SceneRecord& scene);
