#include "collada/converter_helpers.h"
#include "collada/kit/scene_node.h"

kit::FCDSceneNode* SceneExporter::NewSceneNode(const char*) { return nullptr; }
void SceneExporter::ExportScene() {}
