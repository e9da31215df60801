/*
 * Records the sides of the polygons as ordered index pairs, sorts them so that equal edges lie
 * together, and decides once per run of equals whether to draw. The full set takes one edge per
 * run; the other sets compare the facing and, for illustration, the angle of the two faces that
 * meet there.
 */
#include "runtime/edge_finder.h"

#include <algorithm>

namespace rt {
namespace {

const double kPi = 3.14159265358979323846;

struct PolygonEdge {
    int32_t a, b;  // a < b
    int32_t polygon;
    bool operator<(const PolygonEdge& o) const {
        return a != o.a ? a < o.a : b != o.b ? b < o.b : polygon < o.polygon;
    }
};

// The polygon's normal by Newell's method, which holds for any planar-ish polygon.
Vec3 PolygonNormal(const Mesh& mesh, const Polygon& polygon, const std::vector<Vec3>& positions) {
    Vec3 n;
    const Corner* corners = &mesh.corners[polygon.firstCorner];
    for (int32_t k = 0; k < polygon.cornerCount; ++k) {
        Vec3 p = positions[corners[k].position];
        Vec3 q = positions[corners[(k + 1) % polygon.cornerCount].position];
        // Each side adds to the sum, so collinear corners do no harm; a polygon without area ends
        // with a zero normal.
        n = n + Vec3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y)};
    }
    return Normalize(n);
}

}  // namespace

void FindEdges(const Mesh& mesh, const std::vector<Vec3>& viewPositions, bool orthographic, EdgeSet set,
               double creaseDegrees, std::vector<std::pair<int32_t, int32_t>>& edges) {
    edges.clear();
    std::vector<PolygonEdge> all;
    all.reserve(mesh.corners.size());
    for (size_t p = 0; p < mesh.polygons.size(); ++p) {
        const Polygon& polygon = mesh.polygons[p];
        const Corner* corners = &mesh.corners[polygon.firstCorner];
        for (int32_t k = 0; k < polygon.cornerCount; ++k) {
            int32_t a = corners[k].position, b = corners[(k + 1) % polygon.cornerCount].position;
            // Ordering the ends makes 3-7 and 7-3 the same edge when neighbouring faces run along
            // it in opposite directions. Sides of zero length are skipped.
            if (a != b) all.push_back({std::min(a, b), std::max(a, b), static_cast<int32_t>(p)});
        }
    }
    std::sort(all.begin(), all.end());
    if (set == EdgeSet::kAll) {
        for (size_t i = 0; i < all.size(); ++i)
            if (i == 0 || all[i].a != all[i - 1].a || all[i].b != all[i - 1].b) edges.push_back({all[i].a, all[i].b});
        return;
    }
    std::vector<Vec3> normals(mesh.polygons.size());
    std::vector<char> facing(mesh.polygons.size());
    for (size_t p = 0; p < mesh.polygons.size(); ++p) {
        normals[p] = PolygonNormal(mesh, mesh.polygons[p], viewPositions);
        Vec3 at = viewPositions[mesh.corners[mesh.polygons[p].firstCorner].position];
        // In perspective the eye is the origin of view space, so a normal pointing against the
        // corner's position faces it.
        facing[p] = orthographic ? normals[p].z > 0 : Dot(normals[p], at) < 0;
    }
    double creaseCosine = std::cos(std::clamp(creaseDegrees, 0.0, 180.0) * kPi / 180);
    for (size_t i = 0; i < all.size();) {
        size_t end = i + 1;
        while (end < all.size() && all[end].a == all[i].a && all[end].b == all[i].b) ++end;
        bool draw = end - i != 2;  // an edge of one face, or of more than two
        if (!draw) {
            int32_t p = all[i].polygon, q = all[i + 1].polygon;
            draw = facing[p] != facing[q];
            // The cosine falls as the angle grows: a crease of 30 degrees gives 0.866, and faces
            // 60 degrees apart, at 0.5, are drawn. Zero normals are left out because their product
            // of 0 would pass for a right angle.
            if (!draw && set == EdgeSet::kIllustration && Length(normals[p]) > 0 && Length(normals[q]) > 0)
                draw = Dot(normals[p], normals[q]) < creaseCosine;
        }
        if (draw) edges.push_back({all[i].a, all[i].b});
        i = end;
    }
}

}  // namespace rt
