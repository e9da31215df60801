// The z-buffer rasterizer. A frame is set up once for the full image; each render call then draws
// one rectangle of it. Every pixel is computed from its own position in the full image only, so
// its value never depends on the rectangle that draws it.
#pragma once

#include <functional>
#include <vector>

#include "runtime/lighting.h"
#include "runtime/render_model.h"
#include "runtime/texture_set.h"
#include "runtime/view_state.h"

namespace rt {

struct ScreenVertex {
    double x = 0, y = 0;  // pixels of the full image, y down
    double q = 1;         // 1/w: perspective weight, 1 for orthographic views
    double depthQ = 0;    // view distance times q
    float normal[3] = {0, 0, 0};
    float uv[2] = {0, 0};
};

// The material of the bounding box's faces: the mode's fill colour, unlit.
const int32_t kFillMaterial = -2;
const uint16_t kOpaque = 32768;  // a power of two: halves and quarters stay exact

struct ScreenTriangle {
    ScreenVertex v[3];
    int32_t material = -1;  // -1 the default material
    bool vertexNormals = false;
    uint16_t opacity = kOpaque;  // in 1/kOpaque: kept small, a frame holds millions of these
    float faceNormal[3] = {0, 0, 1};
};

struct ScreenSegment {
    double x0, y0, x1, y1;
    double q0 = 1, q1 = 1;            // perspective weights of the ends
    double depthQ0 = 0, depthQ1 = 0;  // view distance times q
};

struct ScreenPoint {
    double x, y;
    Vec3 color;
};

struct FrameGeometry {
    bool drawable = false;
    std::vector<ScreenTriangle> triangles;  // opaque
    std::vector<ScreenTriangle> seeThrough;  // blended, farthest first
    std::vector<ScreenSegment> edges;
    std::vector<ScreenPoint> points;
    double depthBias = 0;  // how far behind a face an edge may lie and still show
    FrameLights lights;
    Mat4 viewToWorld;
    double focal = 1;  // pixels per unit at distance 1 (perspective) or per unit (orthographic)
    bool orthographic = false;
    // What drawing a rectangle needs for each of its pixels (its depth, its nearest face), kept
    // from one render call to the next so no call touches fresh pages.
    struct Scratch {
        std::vector<float> depth;
        std::vector<int32_t> owner;
        std::vector<int32_t> rowFirst, rowEnd;  // of each row, the columns opaque faces may own
        bool ownersClear = false;               // every owner is -1: a call leaves them so
    };
    mutable Scratch scratch;
};

// Clips, projects and culls the model for the settings' full image size.
FrameGeometry BuildFrame(const Model& model, const RenderSettings& settings, const Bounds& bounds);

// The same into `frame`, whose lists keep the memory of the frame it held: frames drawn one
// after another touch no fresh pages.
void BuildFrame(const Model& model, const RenderSettings& settings, const Bounds& bounds, FrameGeometry& frame);

// Textures by index; null for a missing image.
using TextureLookup = std::function<const Image*(int32_t)>;

// Draws the settings' viewport rectangle of the frame into `target`: at most
// min(viewport width, target width) columns and min(viewport height, target height) rows.
void RenderRegion(const FrameGeometry& frame, const Model& model, const RenderSettings& settings,
                  const TextureLookup& textures, const TargetImage& target);

}  // namespace rt
