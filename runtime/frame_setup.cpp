#include <algorithm>
#include <array>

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
    r.view = a.view + (b.view - a.view) * t;
    r.normal = a.normal + (b.normal - a.normal) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    return r;
}

// Keeps the part of a convex polygon where distance(v) >= 0. At most count + 1 corners result.
int ClipAgainst(const ClipVertex* in, int count, ClipVertex* out, double (*distance)(const ClipVertex&, double),
                double limit) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        double da = distance(a, limit), db = distance(b, limit);
        if (da >= 0) out[n++] = a;
        if ((da >= 0) != (db >= 0)) out[n++] = Lerp(a, b, da / (da - db));
    }
    return n;
}

double BeyondNear(const ClipVertex& v, double nearDistance) { return -v.view.z - nearDistance; }
double BeforeFar(const ClipVertex& v, double farDistance) { return farDistance + v.view.z; }

class FrameBuilder {
public:
    FrameBuilder(const Model& model, const RenderSettings& settings, const Bounds& bounds, FrameGeometry& frame)
        : model_(model), settings_(settings), frame_(frame) {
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
            frame.focal = shorter * inverseZoom;
        } else {
            double fov = settings.view.fovRadians;
            if (!(fov > 0 && fov < 3.14159)) return;
            frame.focal = shorter / 2 / std::tan(fov / 2);
        }
        DepthRange(settings.view, worldToView, bounds, near_, far_);
        frame.drawable = true;
    }

    void Build() {
        if (!frame_.drawable) return;
        size_t triangles = 0;
        for (const Mesh& mesh : model_.meshes)
            for (const Polygon& polygon : mesh.polygons) triangles += polygon.cornerCount - 2;
        if (settings_.renderMode != kRenderWireframe) frame_.triangles.reserve(triangles);
        for (const Mesh& mesh : model_.meshes) AddMesh(mesh);
    }

private:
    void AddMesh(const Mesh& mesh) {
        Mat4 world = Multiply(mesh.matrix, settings_.modelMatrix);
        Mat4 toView = Multiply(world, worldToView_);
        Mat4 normalToWorld = NormalMatrix(world);
        viewPositions_.clear();
        for (Vec3 p : mesh.positions) viewPositions_.push_back(TransformPoint(p, toView));
        bool wire = settings_.renderMode == kRenderWireframe;
        for (const Polygon& polygon : mesh.polygons) {
            const Corner* corners = &mesh.corners[polygon.firstCorner];
            if (wire) {
                for (int32_t k = 0; k < polygon.cornerCount; ++k)
                    AddEdge(viewPositions_[corners[k].position],
                            viewPositions_[corners[(k + 1) % polygon.cornerCount].position]);
                continue;
            }
            for (int32_t k = 1; k + 1 < polygon.cornerCount; ++k)
                AddTriangle(mesh, polygon, normalToWorld, {corners[0], corners[k], corners[k + 1]});
        }
    }

    ClipVertex Prepare(const Mesh& mesh, const Mat4& normalToWorld, const Corner& corner) {
        ClipVertex v;
        v.view = viewPositions_[corner.position];
        if (corner.normal >= 0) v.normal = Normalize(TransformDirection(mesh.normals[corner.normal], normalToWorld));
        if (corner.texcoord >= 0) {
            v.u = mesh.texcoords[2 * corner.texcoord];
            v.v = mesh.texcoords[2 * corner.texcoord + 1];
        }
        return v;
    }

    void AddTriangle(const Mesh& mesh, const Polygon& polygon, const Mat4& normalToWorld, std::array<Corner, 3> c) {
        ClipVertex input[3];
        bool vertexNormals = true;
        for (int i = 0; i < 3; ++i) {
            input[i] = Prepare(mesh, normalToWorld, c[i]);
            vertexNormals = vertexNormals && c[i].normal >= 0 && Length(input[i].normal) > 0;
        }
        Vec3 faceNormal = Normalize(Cross(input[1].view - input[0].view, input[2].view - input[0].view));
        if (Length(faceNormal) == 0) return;
        // Facing: the eye sits at the view origin (perspective) or far along +Z (orthographic).
        double facing = frame_.orthographic ? faceNormal.z : -Dot(faceNormal, input[0].view);
        bool back = facing < 0;
        const Material* material = polygon.material >= 0 ? &model_.materials[polygon.material] : nullptr;
        bool twoSidedMaterial = material == nullptr || material->twoSided;
        if (back && polygon.singleSided && !twoSidedMaterial) return;

        ClipVertex nearClipped[4], clipped[5];
        int n = 3;
        if (Inside(input[0]) && Inside(input[1]) && Inside(input[2])) {
            std::copy(input, input + 3, clipped);
        } else {
            n = ClipAgainst(input, 3, nearClipped, BeyondNear, near_);
            n = ClipAgainst(nearClipped, n, clipped, BeforeFar, far_);
            if (n < 3) return;
        }
        ScreenVertex projected[5];
        for (int i = 0; i < n; ++i) projected[i] = Project(clipped[i]);

        ScreenTriangle triangle;
        triangle.material = polygon.material;
        triangle.vertexNormals = vertexNormals;
        Vec3 worldNormal = Normalize(TransformDirection(faceNormal, frame_.viewToWorld));
        triangle.faceNormal[0] = static_cast<float>(worldNormal.x);
        triangle.faceNormal[1] = static_cast<float>(worldNormal.y);
        triangle.faceNormal[2] = static_cast<float>(worldNormal.z);
        for (int k = 1; k + 1 < n; ++k) {
            triangle.v[0] = projected[0];
            triangle.v[1] = projected[k];
            triangle.v[2] = projected[k + 1];
            if (OnImage(triangle.v, 3)) frame_.triangles.push_back(triangle);
        }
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
        ScreenVertex p[2] = {Project(clipped[0]), Project(clipped[1])};
        if (!OnImage(p, 2, settings_.lineWidth)) return;
        frame_.edges.push_back({p[0].x, p[0].y, p[1].x, p[1].y});
    }

    bool Inside(const ClipVertex& v) const { return BeyondNear(v, near_) >= 0 && BeforeFar(v, far_) >= 0; }

    ScreenVertex Project(const ClipVertex& c) {
        ScreenVertex s;
        double distance = -c.view.z;
        s.q = frame_.orthographic ? 1.0 : 1.0 / distance;
        double scale = frame_.focal * s.q;
        s.x = width_ / 2.0 + c.view.x * scale;
        s.y = height_ / 2.0 - c.view.y * scale;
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
        return maxX >= -margin && minX <= width_ + margin && maxY >= -margin && minY <= height_ + margin;
    }

    const Model& model_;
    const RenderSettings& settings_;
    FrameGeometry& frame_;
    int32_t width_ = 0, height_ = 0;
    Mat4 worldToView_;
    double near_ = 0, far_ = 0;
    std::vector<Vec3> viewPositions_;
};

}  // namespace

FrameGeometry BuildFrame(const Model& model, const RenderSettings& settings, const Bounds& bounds) {
    FrameGeometry frame;
    FrameBuilder builder(model, settings, bounds, frame);
    builder.Build();
    if (frame.drawable) frame.lights = PrepareLights(model, settings);
    return frame;
}

}  // namespace rt
