// The node tree a visual scene instantiates, as the import sees it: each node once for every
// way the tree reaches it, a node instance walked as a child of the node that holds it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "collada/kit/matrix.h"

namespace kit {
class FCDocument;
class FCDSceneNode;
}  // namespace kit

struct WalkedNode {
    kit::FCDSceneNode* node;
    kit::Matrix44 world;
    // The node's id as the records it yields are named: inside a node instance, the walk id of
    // the instancing node and '-' come first, so two instances of one node stay apart.
    std::string id;
    // What comes before an entity's id in the names made inside a node instance; empty outside.
    std::string prefix;
    // The nodes from the start of the walk down to this one, this one last.
    std::vector<kit::FCDSceneNode*> chain;
};

// Visits the tree depth first: a node, then the nodes it instances in document order, then its
// children. world = local x the parent's world. A node instance that does not resolve, that
// reaches a node of its own path, that nests deeper than the kit's limit, or that comes after
// the walk has followed its share of them, is not followed; `document` (when given) hears why.
void WalkNodeTree(kit::FCDSceneNode* start, const kit::Matrix44& parentWorld, kit::FCDocument* document,
                  const std::function<void(const WalkedNode&)>& visit);
