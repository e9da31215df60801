#include "runtime/rasterizer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/reach_clip.h"
#include "runtime/snapped_coverage.h"
#include "runtime/triangle_planes.h"

namespace rt {
namespace {

// The rectangle of the full image that a render call draws, and where its pixels go.
struct Region {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const TargetImage* target = nullptr;
    int32_t Width() const { return x1 - x0; }
    uint8_t* Pixel(int32_t x, int32_t y) const {
        return target->pixels + static_cast<size_t>(y - y0) * target->rowBytes + static_cast<size_t>(x - x0) * 4;
    }
};

bool MakeRegion(const Viewport& vp, const TargetImage& target, Region& region) {
    if (target.pixels == nullptr || vp.width <= 0 || vp.height <= 0 || target.width <= 0 || target.height <= 0)
        return false;
    int32_t columns = std::min(vp.width, target.width), rows = std::min(vp.height, target.height);
    if (target.rowBytes < 0 || target.rowBytes / 4 < columns) return false;
    const int64_t kLimit = std::numeric_limits<int32_t>::max();
    if (int64_t{vp.x} + columns > kLimit || int64_t{vp.y} + rows > kLimit) return false;
    region.x0 = vp.x;
    region.y0 = vp.y;
    region.x1 = vp.x + columns;
    region.y1 = vp.y + rows;
    region.target = &target;
    return true;
}

uint8_t ToByte(double value) {
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return static_cast<uint8_t>(value * 255 + 0.5);
}

void WritePixel(uint8_t* p, Vec3 rgb, uint8_t alpha) {
    p[0] = ToByte(rgb.z);
    p[1] = ToByte(rgb.y);
    p[2] = ToByte(rgb.x);
    p[3] = alpha;
}

double Clamp01(double value) { return value > 0 ? (value < 1 ? value : 1.0) : 0.0; }

// Lays `rgb` at `opacity` over the pixel, whose alpha says how much of it is there already.
void BlendPixel(uint8_t* p, Vec3 rgb, double opacity) {
    double a = Clamp01(opacity), below = p[3] / 255.0 * (1 - a), alpha = a + below;
    if (!(alpha > 0)) return;
    Vec3 under{p[2] / 255.0, p[1] / 255.0, p[0] / 255.0};
    Vec3 over{Clamp01(rgb.x), Clamp01(rgb.y), Clamp01(rgb.z)};
    WritePixel(p, (over * a + under * below) * (1 / alpha), ToByte(alpha));
}

// The background's bytes.
struct Background {
    uint8_t pixel[4];
    explicit Background(const RenderSettings& settings) {
        const double* bg = settings.background;
        WritePixel(pixel, {bg[0], bg[1], bg[2]}, ToByte(bg[3]));
    }
    void FillRow(const Region& region, int32_t y) const {
        uint8_t* row = region.Pixel(region.x0, y);
        for (int32_t x = 0; x < region.Width(); ++x) std::memcpy(row + 4 * static_cast<size_t>(x), pixel, 4);
    }
};

void FillBackground(const Region& region, const RenderSettings& settings) {
    Background background(settings);
    // The first row pixel by pixel, the others copied from it.
    background.FillRow(region, region.y0);
    uint8_t* first = region.Pixel(region.x0, region.y0);
    size_t rowBytes = static_cast<size_t>(region.Width()) * 4;
    for (int32_t y = region.y0 + 1; y < region.y1; ++y) std::memcpy(region.Pixel(region.x0, y), first, rowBytes);
}

// Pixel-centre bounds of a box, clamped to the region: [first, last).
void PixelSpan(double lo, double hi, int32_t begin, int32_t end, int32_t& first, int32_t& last) {
    if (std::isnan(lo) || std::isnan(hi)) {
        first = last = begin;
        return;
    }
    double from = std::ceil(lo - 0.5), to = std::floor(hi - 0.5) + 1;
    first = from <= begin ? begin : from >= end ? end : static_cast<int32_t>(from);
    last = to <= begin ? begin : to >= end ? end : static_cast<int32_t>(to);
}

// The planes of a triangle's values: from its corners as given, or where those enclose no area,
// from its snapped ones.
bool PlanesOf(const ScreenTriangle& t, bool attributes, TrianglePlanes& planes) {
    if (planes.Set(t, attributes)) return true;
    SnappedCoverage snapped;
    if (!snapped.Set(t) || snapped.Empty()) return false;
    return planes.Set(t, {snapped.X(0), snapped.X(1), snapped.X(2)}, {snapped.Y(0), snapped.Y(1), snapped.Y(2)},
                      attributes);
}

// The view distance of the pixel centre's point, and its perspective weight.
double Depth(const TrianglePlanes& planes, double dx, double dy, double& q) {
    q = planes.q.At(dx, dy);
    return planes.depthQ.At(dx, dy) / q;
}

// Recently used triangles' planes, by triangle: neighbouring pixels mostly share a few faces.
class PlaneCache {
public:
    const TrianglePlanes* Find(const std::vector<ScreenTriangle>& triangles, int32_t index) {
        Entry& entry = entries_[static_cast<uint32_t>(index) % kEntries];
        if (entry.index != index) {
            entry.index = index;
            entry.valid = PlanesOf(triangles[index], true, entry.planes);
        }
        return entry.valid ? &entry.planes : nullptr;
    }

private:
    static const int kEntries = 256;
    struct Entry {
        int32_t index = -1;
        bool valid = false;
        TrianglePlanes planes;
    };
    Entry entries_[kEntries];
};

class RegionRenderer {
public:
    RegionRenderer(const FrameGeometry& frame, const Model& model, const RenderSettings& settings,
                   const TextureLookup& textures, const Region& region)
        : frame_(frame), model_(model), settings_(settings), textures_(textures), region_(region),
          depth_(frame.scratch.depth), owner_(frame.scratch.owner), rowFirst_(frame.scratch.rowFirst),
          rowEnd_(frame.scratch.rowEnd) {}

    void Draw() {
        const ModeRecipe& recipe = RecipeOf(settings_.renderMode);
        textured_ = recipe.textures;
        PrepareShading();
        size_t pixels = static_cast<size_t>(region_.Width()) * (region_.y1 - region_.y0);
        opaque_ = !frame_.triangles.empty();
        // Shaded faces lay the background row by row, just before their own pixels there.
        bool shaded = opaque_ && recipe.faces == Faces::kShaded;
        if (!shaded) FillBackground(region_, settings_);
        if (!opaque_) {
            depth_.assign(pixels, kFar);
        } else {
            // A pixel's depth counts once a face owns it, and the owners are left clear by the
            // call before: no pixel's scratch is filled anew.
            depth_.resize(pixels);
            bool& clear = frame_.scratch.ownersClear;
            if (!clear) owner_.assign(pixels, -1);
            else if (owner_.size() < pixels) owner_.resize(pixels, -1);
            clear = false;
            OpaqueFaces(shaded);
            if (!frame_.seeThrough.empty() || !frame_.edges.empty())
                for (size_t i = 0; i < pixels; ++i)
                    if (owner_[i] < 0) depth_[i] = kFar;
        }
        if (!frame_.seeThrough.empty()) SeeThrough();
        if (!frame_.edges.empty()) Edges(recipe.edgesHidden);
        if (!frame_.points.empty()) DrawPoints();
        if (opaque_) ClearOwners();
    }

    // Only the rows' spans can hold owners.
    void ClearOwners() {
        for (int32_t y = region_.y0; y < region_.y1; ++y) {
            int32_t first = rowFirst_[y - region_.y0], end = rowEnd_[y - region_.y0];
            if (first < end) std::fill_n(&owner_[Index(first, y)], end - first, -1);
        }
        frame_.scratch.ownersClear = true;
    }

private:
    // The nearest opaque face of every pixel; with `shade`, its colour too.
    void OpaqueFaces(bool shade) {
        rowFirst_.assign(region_.y1 - region_.y0, region_.x1);
        rowEnd_.assign(region_.y1 - region_.y0, region_.x0);
        for (size_t i = 0; i < frame_.triangles.size(); ++i) Rasterize(static_cast<int32_t>(i));
        if (!shade) return;
        Vec3 rgb;
        PlaneCache cache;
        Background background(settings_);
        for (int32_t y = region_.y0; y < region_.y1; ++y) {
            background.FillRow(region_, y);
            for (int32_t x = rowFirst_[y - region_.y0]; x < rowEnd_[y - region_.y0]; ++x) {
                int32_t owner = owner_[Index(x, y)];
                if (owner < 0) continue;
                const TrianglePlanes* planes = cache.Find(frame_.triangles, owner);
                if (planes != nullptr && Shade(frame_.triangles[owner], *planes, x, y, rgb))
                    WritePixel(region_.Pixel(x, y), rgb, 255);
            }
        }
    }

    // See-through faces, farthest first, over what the opaque ones left.
    void SeeThrough() {
        Vec3 rgb;
        for (const ScreenTriangle& t : frame_.seeThrough) {
            ForEachCovered(t, true, false, [&](int32_t x, int32_t y, const TrianglePlanes& planes) {
                double q;
                float depth = static_cast<float>(Depth(planes, x + 0.5 - planes.x0, y + 0.5 - planes.y0, q));
                if (!(depth < depth_[Index(x, y)])) return;
                double opacity = t.opacity / double{kOpaque};
                if (t.material == kFillMaterial) rgb = settings_.fillColor;
                else if (!Shade(t, planes, x, y, rgb, &opacity)) return;
                BlendPixel(region_.Pixel(x, y), rgb, opacity);
            });
        }
    }

    // Lines in the line colour; with `hidden`, the parts behind a face stay unseen.
    void Edges(bool hidden) {
        double width = std::isfinite(settings_.lineWidth) ? settings_.lineWidth : 1.0;
        double half = std::max(0.5, width / 2);
        // A line is as wide as `width` pixels at its depth, so faces it lies on may reach that far
        // in front of it.
        double slope = width / frame_.focal;
        for (const ScreenSegment& s : frame_.edges) {
            int32_t x0, x1, y0, y1;
            PixelSpan(std::min(s.x0, s.x1) - half, std::max(s.x0, s.x1) + half, region_.x0, region_.x1, x0, x1);
            PixelSpan(std::min(s.y0, s.y1) - half, std::max(s.y0, s.y1) + half, region_.y0, region_.y1, y0, y1);
            double dx = s.x1 - s.x0, dy = s.y1 - s.y0, length2 = dx * dx + dy * dy;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) {
                    double px = x + 0.5 - s.x0, py = y + 0.5 - s.y0;
                    double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
                    double ex = px - t * dx, ey = py - t * dy;
                    if (ex * ex + ey * ey > half * half) continue;
                    if (hidden) {
                        double q = s.q0 + (s.q1 - s.q0) * t;
                        double depth = (s.depthQ0 + (s.depthQ1 - s.depthQ0) * t) / q;
                        size_t i = Index(x, y);
                        double reach = frame_.depthBias + slope * (frame_.orthographic ? 1.0 : std::fabs(depth));
                        // A face seen at a grazing angle climbs steeply across the line's width.
                        if (depth - reach > depth_[i] && opaque_ && owner_[i] >= 0)
                            reach += (half + 1) * DepthStep(frame_.triangles[owner_[i]], x + 0.5, y + 0.5);
                        if (depth - reach > depth_[i]) continue;
                    }
                    WritePixel(region_.Pixel(x, y), settings_.lineColor, 255);
                }
        }
    }

    // How much the triangle's depth changes from the point to its neighbours one pixel away.
    static double DepthStep(const ScreenTriangle& t, double px, double py) {
        TrianglePlanes planes;
        if (!planes.Set(t, false)) return 0;
        double q, step = 0;
        double here = Depth(planes, px - planes.x0, py - planes.y0, q);
        for (auto [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}}) {
            double there = Depth(planes, px + dx - planes.x0, py + dy - planes.y0, q);
            if (q > 0 && std::isfinite(there)) step = std::max(step, std::fabs(there - here));
        }
        return step;
    }

    // Squares as wide as the line width, centred on each point.
    void DrawPoints() {
        double half = std::max(0.5, (std::isfinite(settings_.lineWidth) ? settings_.lineWidth : 1.0) / 2);
        for (const ScreenPoint& p : frame_.points) {
            int32_t x0, x1, y0, y1;
            PixelSpan(p.x - half, p.x + half, region_.x0, region_.x1, x0, x1);
            PixelSpan(p.y - half, p.y + half, region_.y0, region_.y1, y0, y1);
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) WritePixel(region_.Pixel(x, y), p.color, 255);
        }
    }

    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y - region_.y0) * region_.Width() + (x - region_.x0);
    }

    // Widens the rows' spans that opaque faces may own by the box [x0, x1) x [y0, y1).
    void Reach(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        x0 = std::max(x0, region_.x0);
        x1 = std::min(x1, region_.x1);
        if (x0 >= x1) return;
        for (int32_t y = std::max(y0, region_.y0); y < std::min(y1, region_.y1); ++y) {
            int32_t& first = rowFirst_[y - region_.y0];
            int32_t& end = rowEnd_[y - region_.y0];
            first = std::min(first, x0);
            end = std::max(end, x1);
        }
    }

    // Calls visit(x, y, planes) for each pixel of the region whose centre the triangle covers,
    // with the planes of its values (with `attributes`, its normal and texture planes too); with
    // `reach`, widens the rows' spans by the triangle's box.
    template <typename Visit>
    void ForEachCovered(const ScreenTriangle& t, bool attributes, bool reach, const Visit& visit) {
        SnappedCoverage snapped;
        if (!snapped.Set(t)) {
            ForEachCoveredFar(t, attributes, reach, visit);
            return;
        }
        if (snapped.Empty()) return;
        if (reach) Reach(snapped.Box()[0], snapped.Box()[1], snapped.Box()[2], snapped.Box()[3]);
        // The planes are made at the first covered pixel: the box of a small face often holds none.
        TrianglePlanes planes;
        bool made = false, usable = false;
        snapped.ForEach(region_.x0, region_.y0, region_.x1, region_.y1, [&](int32_t x, int32_t y) {
            if (!made) {
                made = true;
                usable = PlanesOf(t, attributes, planes);
            }
            if (usable) visit(x, y, planes);
        });
    }

    // The same for a face with corners out of the snapped grid's reach: the part of it within
    // reach, as a fan of triangles whose shared edges cover each pixel centre on them once. Its
    // values still come from the whole face's planes.
    template <typename Visit>
    void ForEachCoveredFar(const ScreenTriangle& t, bool attributes, bool reach, const Visit& visit) {
        ReachPolygon polygon;
        TrianglePlanes planes;
        if (!ClipToReach(t, polygon) || !PlanesOf(t, attributes, planes)) return;
        for (int i = 1; i + 1 < polygon.count; ++i) {
            SnappedCoverage snapped;
            snapped.Set({polygon.x[0], polygon.x[i], polygon.x[i + 1]}, {polygon.y[0], polygon.y[i], polygon.y[i + 1]});
            if (snapped.Empty()) continue;
            if (reach) Reach(snapped.Box()[0], snapped.Box()[1], snapped.Box()[2], snapped.Box()[3]);
            snapped.ForEach(region_.x0, region_.y0, region_.x1, region_.y1,
                            [&](int32_t x, int32_t y) { visit(x, y, planes); });
        }
    }

    void Rasterize(int32_t index) {
        const ScreenTriangle& t = frame_.triangles[index];
        ForEachCovered(t, false, true, [&](int32_t x, int32_t y, const TrianglePlanes& planes) {
            double q;
            float depth = static_cast<float>(Depth(planes, x + 0.5 - planes.x0, y + 0.5 - planes.y0, q));
            size_t i = Index(x, y);
            if (depth < (owner_[i] < 0 ? kFar : depth_[i])) {
                depth_[i] = depth;
                owner_[i] = index;
            }
        });
    }

    // The colour of the triangle at the pixel, whose centre it covers, from the planes of its
    // values; with `opacity`, scaled there by the material's opacity map.
    bool Shade(const ScreenTriangle& t, const TrianglePlanes& planes, int32_t x, int32_t y, Vec3& rgb,
               double* opacity = nullptr) {
        double px = x + 0.5, py = y + 0.5, dx = px - planes.x0, dy = py - planes.y0;
        const MaterialShading& shading = shadings_[t.material + 1];
        // Kept from pixel to pixel: every field the shading reads is set anew.
        SurfacePoint& point = point_;
        // Towards the eye, of any length: its direction is all the facing and the highlights need.
        Vec3 toEye = frame_.orthographic ? eyeAlong_ : eyeAt00_ + eyePerX_ * px + eyePerY_ * py;
        if (needsPosition_) {
            double q;
            double distance = Depth(planes, dx, dy, q);
            Vec3 view;
            if (frame_.orthographic) {
                view = {(px - settings_.viewport.fullWidth / 2.0) / frame_.focal,
                        (settings_.viewport.fullHeight / 2.0 - py) / frame_.focal, -distance};
            } else {
                double scale = distance / frame_.focal;
                view = {(px - settings_.viewport.fullWidth / 2.0) * scale,
                        (settings_.viewport.fullHeight / 2.0 - py) * scale, -distance};
            }
            point.position = TransformPoint(view, frame_.viewToWorld);
        }
        if (shading.specular) point.toEye = Normalize(toEye);
        Vec3 normal{t.faceNormal[0], t.faceNormal[1], t.faceNormal[2]};
        if (t.vertexNormals) {
            // The planes carry the normal times the perspective weight, which leaves its direction.
            Vec3 smooth{planes.normal[0].At(dx, dy), planes.normal[1].At(dx, dy), planes.normal[2].At(dx, dy)};
            double length = Length(smooth);
            if (length > 0 && std::isfinite(length)) normal = smooth * (1 / length);
        }
        // A face drawn from either side is shaded on the side the viewer sees, whichever way its
        // corners wind.
        point.normal = Dot(normal, toEye) < 0 ? -normal : normal;
        const Material& m = t.material >= 0 ? model_.materials[t.material] : kDefaultMaterial_;
        point.diffuse = m.diffuse;
        // A map's texture coordinates here, its image, or null when it has none.
        auto mapped = [&](const MapSlot& map, double& u, double& v) -> const Image* {
            double q = planes.q.At(dx, dy);
            u = planes.uv[0].At(dx, dy) / q;
            v = planes.uv[1].At(dx, dy) / q;
            u = u * map.scaleU + map.offsetU;
            v = v * map.scaleV + map.offsetV;
            return textures_ ? textures_(map.texture) : nullptr;
        };
        double u, v;
        if (textured_ && m.diffuseMap.texture >= 0) {
            const Image* image = mapped(m.diffuseMap, u, v);
            Vec3 texel = image != nullptr ? SampleRepeat(*image, u, v) : kMissingTextureColor;
            point.diffuse = m.diffuse * (1 - m.diffuseMap.amount) + texel * m.diffuseMap.amount;
        }
        if (opacity != nullptr && textured_ && m.opacityMap.texture >= 0) {
            const Image* image = mapped(m.opacityMap, u, v);
            double alpha = image != nullptr ? SampleAlphaRepeat(*image, u, v) : 1.0;
            *opacity *= 1 - m.opacityMap.amount * (1 - alpha);
        }
        rgb = ShadePoint(point, shading, frame_.lights);
        return true;
    }

    // What shading takes from the frame and the materials, once per render call.
    void PrepareShading() {
        shadings_.clear();
        shadings_.push_back(rt::PrepareShading(nullptr, frame_.lights, model_, settings_));
        for (const Material& m : model_.materials)
            shadings_.push_back(rt::PrepareShading(&m, frame_.lights, model_, settings_));
        needsPosition_ = false;
        for (const PreparedLight& light : frame_.lights.lights)
            needsPosition_ = needsPosition_ || light.kind != LightKind::kDirectional;
        const Mat4& toWorld = frame_.viewToWorld;
        eyeAlong_ = Normalize(TransformDirection({0, 0, 1}, toWorld));
        // The way back from the pixel (x, y) to the eye: (w/2 - x, y - h/2, focal) in view space.
        eyeAt00_ = TransformDirection(
            {settings_.viewport.fullWidth / 2.0, -settings_.viewport.fullHeight / 2.0, frame_.focal}, toWorld);
        eyePerX_ = TransformDirection({-1, 0, 0}, toWorld);
        eyePerY_ = TransformDirection({0, 1, 0}, toWorld);
    }

    const FrameGeometry& frame_;
    const Model& model_;
    const RenderSettings& settings_;
    const TextureLookup& textures_;
    const Region& region_;
    bool textured_ = true;
    bool opaque_ = false;  // opaque faces own some pixels
    std::vector<MaterialShading> shadings_;  // the default material's, then the model's
    bool needsPosition_ = false;             // some light stands at a place
    const Material kDefaultMaterial_{};
    SurfacePoint point_;
    Vec3 eyeAlong_, eyeAt00_, eyePerX_, eyePerY_;
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    std::vector<float>& depth_;  // with opaque faces, of the pixels they own only
    std::vector<int32_t>& owner_;
    std::vector<int32_t>& rowFirst_;
    std::vector<int32_t>& rowEnd_;
};

}  // namespace

void RenderRegion(const FrameGeometry& frame, const Model& model, const RenderSettings& settings,
                  const TextureLookup& textures, const TargetImage& target) {
    Region region;
    if (!MakeRegion(settings.viewport, target, region)) return;
    if (!frame.drawable) {
        FillBackground(region, settings);
        return;
    }
    RegionRenderer renderer(frame, model, settings, textures, region);
    renderer.Draw();
}

}  // namespace rt
