// What each render mode draws: faces (shaded, textured, see-through or for depth only), which
// edges, points, and the bounding box.
#pragma once

#include <cstdint>

namespace rt {

enum RenderMode : int32_t {
    kRenderDefault = 0, kRenderBoundingBox, kRenderTransparentBoundingBox, kRenderTransparentBoundingBoxOutline,
    kRenderVertices, kRenderShadedVertices, kRenderWireframe, kRenderShadedWireframe, kRenderSolid,
    kRenderTransparent, kRenderSolidWireframe, kRenderTransparentWireframe, kRenderLineIllustration,
    kRenderSolidOutline, kRenderShadedIllustration, kRenderHiddenWireframe
};

enum class Faces : uint8_t { kNone, kShaded, kDepthOnly, kSeeThrough };
enum class EdgeSet : uint8_t { kNone, kAll, kSilhouette, kIllustration };  // illustration: silhouette and crease
enum class Points : uint8_t { kNone, kPlain, kShaded };

struct ModeRecipe {
    Faces faces = Faces::kShaded;
    bool textures = true;
    EdgeSet edges = EdgeSet::kNone;
    bool edgesHidden = false;  // edges behind faces are hidden
    Points points = Points::kNone;
    bool boxEdges = false;
    bool boxFaces = false;  // see-through, in the fill colour
};

// The recipe of a runtime render-mode value; an unknown value draws as the default mode.
const ModeRecipe& RecipeOf(int32_t renderMode);

}  // namespace rt
