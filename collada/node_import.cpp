#include "collada/converter_helpers.h"
#include "collada/kit/scene_node.h"

void NodeImporter::WalkVisualSceneNode(kit::FCDSceneNode*, const kit::Matrix44&) {}
