/*
 * Turns a render-mode number into a recipe of what to draw, by looking it up in a constant table.
 * Small builders fill the rows, each starting from the default recipe and changing what its kind
 * of mode needs, and the lookup hands out a reference into the table, so no recipe is built per
 * call.
 */
#include "runtime/render_modes.h"

namespace rt {
namespace {

constexpr ModeRecipe Recipe(Faces faces, bool textures, EdgeSet edges = EdgeSet::kNone, bool edgesHidden = false) {
    ModeRecipe r;
    r.faces = faces;
    r.textures = textures;
    r.edges = edges;
    r.edgesHidden = edgesHidden;
    return r;
}

constexpr ModeRecipe Box(bool edges, bool faces) {
    ModeRecipe r;
    // Faces must be switched off here, since a fresh recipe shades them.
    r.faces = Faces::kNone;
    r.boxEdges = edges;
    r.boxFaces = faces;
    return r;
}

constexpr ModeRecipe PointsOnly(Points points) {
    ModeRecipe r;
    r.faces = Faces::kNone;
    r.points = points;
    return r;
}

// The row number is the mode value, so the rows must keep the order of RenderMode: kRenderSolid is
// 8 and finds the ninth row.
constexpr ModeRecipe kRecipes[] = {
    Recipe(Faces::kShaded, true),                                    // default
    Box(true, false),                                                // bounding box
    Box(false, true),                                                // transparent bounding box
    Box(true, true),                                                 // ... with its outline
    PointsOnly(Points::kPlain),                                      // vertices
    PointsOnly(Points::kShaded),                                     // shaded vertices
    Recipe(Faces::kNone, false, EdgeSet::kAll),                      // wireframe
    Recipe(Faces::kShaded, true, EdgeSet::kAll, true),               // shaded wireframe
    Recipe(Faces::kShaded, false),                                   // solid
    Recipe(Faces::kSeeThrough, true),                                // transparent
    Recipe(Faces::kShaded, false, EdgeSet::kAll, true),              // solid wireframe
    Recipe(Faces::kSeeThrough, true, EdgeSet::kAll),                 // transparent wireframe
    Recipe(Faces::kDepthOnly, false, EdgeSet::kIllustration, true),  // line illustration
    Recipe(Faces::kShaded, false, EdgeSet::kSilhouette, true),       // solid outline
    Recipe(Faces::kShaded, true, EdgeSet::kIllustration, true),      // shaded illustration
    Recipe(Faces::kDepthOnly, false, EdgeSet::kAll, true),           // hidden wireframe
};

}  // namespace

const ModeRecipe& RecipeOf(int32_t renderMode) {
    // With 16 rows, 15 finds the last one, while -1 and 16 both fall back to row 0.
    const int32_t count = sizeof kRecipes / sizeof kRecipes[0];
    return kRecipes[renderMode >= 0 && renderMode < count ? renderMode : kRenderDefault];
}

}  // namespace rt
