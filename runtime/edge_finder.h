// The edges of a mesh that a render mode draws, each once.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/render_model.h"
#include "runtime/render_modes.h"

namespace rt {

// Pairs of position indices of `mesh`. Silhouette edges are those between a face turned towards
// the eye and one turned away, and those of only one face; crease edges are those between faces
// that meet at more than `creaseDegrees`. `viewPositions` are the mesh's positions in view space.
void FindEdges(const Mesh& mesh, const std::vector<Vec3>& viewPositions, bool orthographic, EdgeSet set,
               double creaseDegrees, std::vector<std::pair<int32_t, int32_t>>& edges);

}  // namespace rt
