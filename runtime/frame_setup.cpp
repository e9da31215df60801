/*
 * Turns a model into the screen-space triangles, edges and points of one frame. BuildFrame resets
 * the frame, the FrameBuilder constructor works out the projection and depth range, lights are
 * prepared, and Build then walks the meshes. Geometry goes through view space, is clipped to the
 * depth range, projected and dropped if it misses the image. The render mode's recipe decides
 * which kinds of geometry are made. The see-through list is sorted last, once meshes and box have
 * both added to it.
 */
#include <algorithm>
#include <array>

#include "runtime/edge_finder.h"
#include "runtime/rasterizer.h"
#include "runtime/view_setup.h"

namespace rt {
namespace {

// A corner in view space with what is interpolated across it.
struct ClipVertex {
    Vec3 view;
    Vec3 normal;  // world space
    double u = 0, v = 0;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, double t) {
    ClipVertex r;
    // Blending happens in view space, before the perspective divide, so a plain linear weight is
    // right for position, normal and texture coordinates alike. The normal is not brought back to
    // unit length.
    r.view = a.view + (b.view - a.view) * t;
    r.normal = a.normal + (b.normal - a.normal) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    return r;
}

// Whether a lies before b, by x, then y, then z.
bool Before(const Vec3& a, const Vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// Keeps the part of a convex polygon where distance(v) >= 0. At most count + 1 corners result.
// A cut is found from the edge's ends in one order, whichever way the face runs along it, so faces
// sharing the edge cut it at the same point.
int ClipAgainst(const ClipVertex* in, int count, ClipVertex* out, double (*distance)(const ClipVertex&, double),
                double limit) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        double da = distance(a, limit), db = distance(b, limit);
        if (da >= 0) out[n++] = a;
        // A cut is needed only where the ends lie on different sides, which also keeps the
        // denominators below from being zero.
        if ((da >= 0) == (db >= 0)) continue;
        // With distances 3 and -1 the cut lies 0.75 of the way from a, or 0.25 of the way from b.
        // Both name the same point, but rounding could differ, hence the fixed order.
        out[n++] = Before(a.view, b.view) ? Lerp(a, b, da / (da - db)) : Lerp(b, a, db / (db - da));
    }
    return n;
}

uint16_t Fraction(double opacity) {
    // The cast truncates, so adding 0.5 rounds to the nearest step; opacity outside 0 to 1 is
    // clamped first.
    return static_cast<uint16_t>(std::clamp(opacity, 0.0, 1.0) * kOpaque + 0.5);
}

// Positive means inside the range: with the near plane at 1, a point at z = -3 has depth 3 and
// lies 2 beyond it.
double BeyondNear(const ClipVertex& v, double nearDistance) { return -v.view.z - nearDistance; }
double BeforeFar(const ClipVertex& v, double farDistance) { return farDistance + v.view.z; }

// Holds the projection and the scratch lists for building one frame. It keeps references to the
// model, settings, bounds and frame, so these must outlive it. The constructor sets drawable last,
// and an early return leaves it unset, which makes Build do nothing.
class FrameBuilder {
public:
    FrameBuilder(const Model& model, const RenderSettings& settings, const Bounds& bounds, FrameGeometry& frame)
        : model_(model), settings_(settings), recipe_(RecipeOf(settings.renderMode)), bounds_(bounds), frame_(frame) {
        const Viewport& vp = settings.viewport;
        width_ = vp.fullWidth;
        height_ = vp.fullHeight;
        Mat4 worldToView;
        if (width_ <= 0 || height_ <= 0 || !Invert(settings.view.cameraToWorld, worldToView)) return;
        worldToView_ = worldToView;
        frame.viewToWorld = settings.view.cameraToWorld;
        frame.orthographic = settings.view.orthographic;
        double shorter = std::min(width_, height_);
        if (frame.orthographic) {
            double inverseZoom = settings.view.inverseZoom;
            if (!(inverseZoom > 0) || !std::isfinite(inverseZoom)) return;
            // Here focal is pixels per world unit: a shorter side of 400 and an inverse zoom of
            // 0.1 give 40, so that side spans 10 units.
            frame.focal = shorter * inverseZoom;
        } else {
            double fov = settings.view.fovRadians;
            if (!(fov > 0 && fov < 3.14159)) return;
            // The field of view spans the shorter side. For 400 pixels and 90 degrees focal is
            // 200, so a point 1 to the right at depth 2 lands 100 pixels from the centre.
            frame.focal = shorter / 2 / std::tan(fov / 2);
        }
        DepthRange(settings.view, worldToView, bounds, near_, far_);
        frame.drawable = true;
    }

    void Build() {
        if (!frame_.drawable) return;
        if (recipe_.faces != Faces::kNone) {
            // A polygon of n corners fans into n - 2 triangles. This is a size to reserve, not a
            // limit: clipping can split one triangle into three, and dropped ones add none.
            size_t triangles = 0;
            for (const Mesh& mesh : model_.meshes)
                for (const Polygon& polygon : mesh.polygons) triangles += polygon.cornerCount - 2;
            // A list kept from a much larger model gives its memory back.
            for (std::vector<ScreenTriangle>* list : {&frame_.triangles, &frame_.seeThrough})
                if (list->capacity() > 2 * triangles + 64) std::vector<ScreenTriangle>().swap(*list);
            (recipe_.faces == Faces::kSeeThrough ? frame_.seeThrough : frame_.triangles).reserve(triangles);
        }
        for (const Mesh& mesh : model_.meshes) AddMesh(mesh);
        if (recipe_.boxEdges || recipe_.boxFaces) AddBox();
        // Sorting waits for the box as well, so its faces blend in depth order with those of the
        // meshes.
        SortSeeThrough();
        double radius = bounds_.empty ? 0.0 : Length(bounds_.max - bounds_.min) / 2;
        // Half the diagonal of the bounds sets the scale: a diagonal of 20 gives a bias of 0.05,
        // and empty bounds give 0.
        frame_.depthBias = 0.005 * radius;
    }

private:
    void AddMesh(const Mesh& mesh) {
        // Points are row vectors, so the mesh's own matrix applies first and the model matrix
        // second.
        Mat4 world = Multiply(mesh.matrix, settings_.modelMatrix);
        Mat4 toView = Multiply(world, worldToView_);
        Mat4 normalToWorld = NormalMatrix(world);
        // These lists describe the current mesh alone; Prepare and the edge loop index them with
        // that mesh's position and normal indices.
        viewPositions_.clear();
        for (Vec3 p : mesh.positions) viewPositions_.push_back(TransformPoint(p, toView));
        // Corners share their normals: each is carried into the world once.
        worldNormals_.clear();
        // Without faces or points no one calls Prepare, so the normals can stay untransformed and
        // the list empty.
        if (recipe_.faces != Faces::kNone || recipe_.points != Points::kNone)
            for (Vec3 n : mesh.normals) worldNormals_.push_back(Normalize(TransformDirection(n, normalToWorld)));
        if (recipe_.faces != Faces::kNone) {
            for (const Polygon& polygon : mesh.polygons) {
                const Corner* corners = &mesh.corners[polygon.firstCorner];
                // Fans out from the first corner: five corners give 0-1-2, 0-2-3 and 0-3-4.
                for (int32_t k = 1; k + 1 < polygon.cornerCount; ++k)
                    AddTriangle(mesh, polygon, {corners[0], corners[k], corners[k + 1]});
            }
        }
        if (recipe_.edges != EdgeSet::kNone) {
            // Edges come from the polygons rather than the fanned triangles, so the inner
            // diagonals are not drawn.
            FindEdges(mesh, viewPositions_, frame_.orthographic, recipe_.edges, settings_.creaseDegrees, edgePairs_);
            for (const auto& [a, b] : edgePairs_) AddEdge(viewPositions_[a], viewPositions_[b]);
        }
        if (recipe_.points != Points::kNone) AddPoints(mesh);
    }

    ClipVertex Prepare(const Mesh& mesh, const Corner& corner) {
        ClipVertex v;
        v.view = viewPositions_[corner.position];
        // A negative index means that the corner has no normal or texture coordinate; the defaults
        // stay, and callers look for the missing normal themselves.
        if (corner.normal >= 0) v.normal = worldNormals_[corner.normal];
        if (corner.texcoord >= 0) {
            v.u = mesh.texcoords[2 * corner.texcoord];
            v.v = mesh.texcoords[2 * corner.texcoord + 1];
        }
        return v;
    }

    void AddTriangle(const Mesh& mesh, const Polygon& polygon, std::array<Corner, 3> c) {
        ClipVertex input[3];
        bool vertexNormals = true;
        for (int i = 0; i < 3; ++i) {
            input[i] = Prepare(mesh, c[i]);
            // One corner without a usable normal turns the flag off for the whole triangle, so
            // normals are never blended with a missing one.
            vertexNormals = vertexNormals && c[i].normal >= 0 && Length(input[i].normal) > 0;
        }
        Vec3 faceNormal = Normalize(Cross(input[1].view - input[0].view, input[2].view - input[0].view));
        // A triangle without area has no direction to face or to light, so it is dropped.
        if (Length(faceNormal) == 0) return;
        // Facing: the eye sits at the view origin (perspective) or far along +Z (orthographic).
        double facing = frame_.orthographic ? faceNormal.z : -Dot(faceNormal, input[0].view);
        bool back = facing < 0;
        const Material* material = polygon.material >= 0 ? &model_.materials[polygon.material] : nullptr;
        bool twoSidedMaterial = material == nullptr || material->twoSided;
        // Culling needs both the polygon and its material to be one-sided; a face without a
        // material counts as two-sided and is kept.
        if (back && polygon.singleSided && !twoSidedMaterial) return;

        ScreenTriangle triangle;
        triangle.material = polygon.material;
        triangle.vertexNormals = vertexNormals;
        Vec3 worldNormal = Normalize(TransformDirection(faceNormal, frame_.viewToWorld));
        triangle.faceNormal[0] = static_cast<float>(worldNormal.x);
        triangle.faceNormal[1] = static_cast<float>(worldNormal.y);
        triangle.faceNormal[2] = static_cast<float>(worldNormal.z);
        // See-through faces are blended after the opaque ones; faces drawn for their depth
        // alone stay opaque.
        bool seeThrough = recipe_.faces == Faces::kSeeThrough;
        if (seeThrough || (material != nullptr && material->SeeThrough() && recipe_.faces != Faces::kDepthOnly)) {
            // The mode's and the material's opacities multiply, so 0.5 and 0.5 give 0.25; outside
            // the see-through mode the material's stands alone.
            double opacity = (seeThrough ? settings_.modeOpacity : 1.0) * (material != nullptr ? material->opacity : 1.0);
            if (!(opacity > 0)) return;
            triangle.opacity = Fraction(opacity);
            seeThrough = true;
        }
        Emit(input, triangle, seeThrough ? frame_.seeThrough : frame_.triangles);
    }

    // Clips a triangle to the depth range and keeps the pieces that touch the image.
    void Emit(const ClipVertex (&input)[3], ScreenTriangle& triangle, std::vector<ScreenTriangle>& into) {
        // The common case needs no clipping. The depth tests come before Project because its
        // perspective divide would break down at distance zero.
        if (Inside(input[0]) && Inside(input[1]) && Inside(input[2])) {
            for (int i = 0; i < 3; ++i) triangle.v[i] = Project(input[i]);
            if (OnImage(triangle.v, 3)) into.push_back(triangle);
            return;
        }
        // Each plane adds at most one corner to a convex polygon, hence room for four and then
        // five.
        ClipVertex nearClipped[4], clipped[5];
        int n = ClipAgainst(input, 3, nearClipped, BeyondNear, near_);
        n = ClipAgainst(nearClipped, n, clipped, BeforeFar, far_);
        if (n < 3) return;
        ScreenVertex projected[5];
        for (int i = 0; i < n; ++i) projected[i] = Project(clipped[i]);
        // The clipped polygon is fanned again; the same triangle object is refilled for each
        // piece, so material, opacity and face normal carry over.
        for (int k = 1; k + 1 < n; ++k) {
            triangle.v[0] = projected[0];
            triangle.v[1] = projected[k];
            triangle.v[2] = projected[k + 1];
            if (OnImage(triangle.v, 3)) into.push_back(triangle);
        }
    }

    // Each position a face uses, once, as a point: in the line colour, or lit with the first
    // using face's material at its normal there.
    void AddPoints(const Mesh& mesh) {
        std::vector<char> seen(mesh.positions.size(), 0);
        for (const Polygon& polygon : mesh.polygons) {
            const Corner* corners = &mesh.corners[polygon.firstCorner];
            for (int32_t k = 0; k < polygon.cornerCount; ++k) {
                const Corner& corner = corners[k];
                if (seen[corner.position]) continue;
                // Marked before the depth and image tests, so a position that fails them is not
                // tried again for the next face.
                seen[corner.position] = 1;
                ClipVertex v = Prepare(mesh, corner);
                if (!Inside(v)) continue;
                ScreenVertex s = Project(v);
                ScreenPoint point{s.x, s.y, settings_.lineColor};
                // The line width serves as a margin, so a point centred just outside the image can
                // still show its edge.
                if (!OnImage(&s, 1, settings_.lineWidth)) continue;
                if (recipe_.points == Points::kShaded) {
                    Vec3 normal = v.normal;
                    // Without a normal of its own the point takes that of the face, from the first
                    // three corners and turned from view space into the world.
                    if (Length(normal) == 0) {
                        Vec3 a = viewPositions_[corners[0].position];
                        Vec3 b = viewPositions_[corners[1].position], c = viewPositions_[corners[2].position];
                        normal = Normalize(TransformDirection(Cross(b - a, c - a), frame_.viewToWorld));
                    }
                    point.color = ShadeVertex(TransformPoint(v.view, frame_.viewToWorld), normal, polygon.material);
                }
                frame_.points.push_back(point);
            }
        }
    }

    Vec3 ShadeVertex(Vec3 position, Vec3 normal, int32_t material) const {
        SurfacePoint point;
        point.position = position;
        // An orthographic eye lies in the same direction from everywhere, the view's +Z; a
        // perspective eye is the view origin carried into the world.
        point.toEye = frame_.orthographic ? Normalize(TransformDirection({0, 0, 1}, frame_.viewToWorld))
                                          : Normalize(TransformPoint({}, frame_.viewToWorld) - position);
        // The normal is turned towards the eye, so points seen from behind are lit like those seen
        // from the front.
        point.normal = Dot(normal, point.toEye) < 0 ? -normal : normal;
        point.material = material >= 0 ? &model_.materials[material] : nullptr;
        static const Material kDefault;
        // Without a material the colour comes from a default one, while point.material stays null
        // for ShadePoint.
        point.diffuse = (point.material != nullptr ? *point.material : kDefault).diffuse;
        return ShadePoint(point, frame_.lights, model_, settings_);
    }

    // The box of the current bounds: its twelve edges, its six faces see-through in the fill colour.
    void AddBox() {
        if (bounds_.empty) return;
        Vec3 corner[8];
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the maximum on x, y and z in turn: corner 5 is maximum x, minimum
            // y, maximum z.
            Vec3 p{i & 1 ? bounds_.max.x : bounds_.min.x, i & 2 ? bounds_.max.y : bounds_.min.y,
                   i & 4 ? bounds_.max.z : bounds_.min.z};
            corner[i] = TransformPoint(p, worldToView_);
        }
        if (recipe_.boxEdges) {
            // Corners joined by an edge differ in one bit. Starting from the end where that bit is
            // clear gives each of the twelve edges once.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) AddEdge(corner[i], corner[i | bit]);
        }
        if (!recipe_.boxFaces) return;
        // Each row walks around one face, so corners 0, k and k + 1 split it in two. The turning
        // direction varies, which does no harm because these go straight to Emit, past the culling
        // in AddTriangle.
        const int kQuads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        ScreenTriangle triangle;
        triangle.material = kFillMaterial;
        triangle.opacity = Fraction(settings_.modeOpacity);
        for (const auto& quad : kQuads)
            for (int k : {1, 2}) {
                ClipVertex input[3];
                input[0].view = corner[quad[0]];
                input[1].view = corner[quad[k]];
                input[2].view = corner[quad[k + 1]];
                Emit(input, triangle, frame_.seeThrough);
            }
    }

    // Farthest first, by the mean view distance of the corners; ties keep the model's order.
    void SortSeeThrough() {
        std::vector<ScreenTriangle>& list = frame_.seeThrough;
        if (list.empty()) return;
        std::vector<std::pair<double, size_t>> keys(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            double sum = 0;
            // Dividing by q recovers the view distance in both projections. The sum orders
            // triangles just as the mean would.
            for (const ScreenVertex& v : list[i].v) sum += v.depthQ / v.q;
            // The negated sum puts the farthest first in an ascending sort: 30 and 12 become -30
            // and -12. The index settles ties and finds the triangle again.
            keys[i] = {-sum, i};
        }
        std::sort(keys.begin(), keys.end());
        std::vector<ScreenTriangle> sorted;
        sorted.reserve(list.size());
        for (const auto& key : keys) sorted.push_back(list[key.second]);
        list.swap(sorted);
    }

    void AddEdge(Vec3 a, Vec3 b) {
        ClipVertex input[2];
        input[0].view = a;
        input[1].view = b;
        ClipVertex nearClipped[3], clipped[4];
        // A segment is a degenerate polygon: clipping keeps at most its two ends.
        int n = ClipAgainst(input, 2, nearClipped, BeyondNear, near_);
        n = ClipAgainst(nearClipped, n, clipped, BeforeFar, far_);
        if (n < 2) return;
        // The loop also runs from the second end back to the first, so a cut segment comes out as
        // a, cut, cut or cut, b, cut. In either case the first two corners are its ends.
        ScreenVertex p[2] = {Project(clipped[0]), Project(clipped[1])};
        if (!OnImage(p, 2, settings_.lineWidth)) return;
        frame_.edges.push_back({p[0].x, p[0].y, p[1].x, p[1].y, p[0].q, p[1].q, p[0].depthQ, p[1].depthQ});
    }

    // Uses the same functions and the same >= 0 as ClipAgainst, so a corner exactly on a plane
    // counts as inside in both.
    bool Inside(const ClipVertex& v) const { return BeyondNear(v, near_) >= 0 && BeforeFar(v, far_) >= 0; }

    ScreenVertex Project(const ClipVertex& c) {
        ScreenVertex s;
        double distance = -c.view.z;
        // Values multiplied by q vary linearly across the image in perspective; dividing by the
        // interpolated q gives the true value back. In orthographic views q is 1 and changes
        // nothing.
        s.q = frame_.orthographic ? 1.0 : 1.0 / distance;
        double scale = frame_.focal * s.q;
        s.x = width_ / 2.0 + c.view.x * scale;
        // View space has y up and the image has y down, hence the minus.
        s.y = height_ / 2.0 - c.view.y * scale;
        // This comes to 1 in perspective and to the distance itself in orthographic views; depthQ
        // / q is the distance either way.
        s.depthQ = distance * s.q;
        s.normal[0] = static_cast<float>(c.normal.x * s.q);
        s.normal[1] = static_cast<float>(c.normal.y * s.q);
        s.normal[2] = static_cast<float>(c.normal.z * s.q);
        s.uv[0] = static_cast<float>(c.u * s.q);
        s.uv[1] = static_cast<float>(c.v * s.q);
        return s;
    }

    bool OnImage(const ScreenVertex* v, int count, double margin = 0) const {
        double minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
        for (int i = 1; i < count; ++i) {
            minX = std::min(minX, v[i].x);
            maxX = std::max(maxX, v[i].x);
            minY = std::min(minY, v[i].y);
            maxY = std::max(maxY, v[i].y);
        }
        // Tests the bounding box, so a slanted triangle that just passes a corner of the image may
        // be kept, but none that touches the image is lost.
        return maxX >= -margin && minX <= width_ + margin && maxY >= -margin && minY <= height_ + margin;
    }

    const Model& model_;
    const RenderSettings& settings_;
    const ModeRecipe& recipe_;
    const Bounds& bounds_;
    FrameGeometry& frame_;
    int32_t width_ = 0, height_ = 0;
    Mat4 worldToView_;
    double near_ = 0, far_ = 0;
    std::vector<Vec3> viewPositions_;
    std::vector<Vec3> worldNormals_;
    std::vector<std::pair<int32_t, int32_t>> edgePairs_;
};

}  // namespace

FrameGeometry BuildFrame(const Model& model, const RenderSettings& settings, const Bounds& bounds) {
    FrameGeometry frame;
    BuildFrame(model, settings, bounds, frame);
    return frame;
}

void BuildFrame(const Model& model, const RenderSettings& settings, const Bounds& bounds, FrameGeometry& frame) {
    // Everything starts afresh but the memory of the lists and of the pixels' scratch.
    FrameGeometry fresh;
    // Moving the lists across and then clearing them keeps their capacity, while the other fields
    // return to their defaults.
    fresh.scratch = std::move(frame.scratch);
    fresh.triangles = std::move(frame.triangles);
    fresh.seeThrough = std::move(frame.seeThrough);
    fresh.edges = std::move(frame.edges);
    fresh.points = std::move(frame.points);
    fresh.triangles.clear();
    fresh.seeThrough.clear();
    fresh.edges.clear();
    fresh.points.clear();
    frame = std::move(fresh);
    // The builder writes to frame as soon as it is constructed, so the reset above has to come
    // first.
    FrameBuilder builder(model, settings, bounds, frame);
    // Lights are prepared between the two steps: the constructor decides whether the frame is
    // drawable, and Build needs them to shade points.
    if (frame.drawable) frame.lights = PrepareLights(model, settings);
    builder.Build();
}

}  // namespace rt
