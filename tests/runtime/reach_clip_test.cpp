// Faces cut to the square within the snapped grid's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "runtime/reach_clip.h"
#include "runtime/snapped_coverage.h"

namespace {

const double kReach = rt::SnappedCoverage::kReach;

rt::ScreenTriangle Triangle(double x0, double y0, double x1, double y1, double x2, double y2) {
    rt::ScreenTriangle t;
    t.v[0].x = x0, t.v[0].y = y0, t.v[1].x = x1, t.v[1].y = y1, t.v[2].x = x2, t.v[2].y = y2;
    return t;
}

std::set<std::pair<double, double>> Corners(const rt::ReachPolygon& p) {
    std::set<std::pair<double, double>> corners;
    for (int i = 0; i < p.count; ++i) corners.insert({p.x[i], p.y[i]});
    return corners;
}

TEST(ReachClipTest, AFaceWithinReachKeepsItsCorners) {
    rt::ReachPolygon p;
    ASSERT_TRUE(rt::ClipToReach(Triangle(1, 2, -kReach, 5, 7, kReach), p));
    EXPECT_EQ(Corners(p), (std::set<std::pair<double, double>>{{1, 2}, {-kReach, 5}, {7, kReach}}));
}

TEST(ReachClipTest, AFaceAroundTheSquareLeavesTheSquare) {
    rt::ReachPolygon p;
    ASSERT_TRUE(rt::ClipToReach(Triangle(-1e300, -1e300, 1e300, -1e300, 0, 1e300), p));
    EXPECT_EQ(Corners(p), (std::set<std::pair<double, double>>{
                              {-kReach, -kReach}, {kReach, -kReach}, {kReach, kReach}, {-kReach, kReach}}));
}

TEST(ReachClipTest, CornersNotFiniteLeaveNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (double bad : {inf, -inf, nan}) {
        rt::ReachPolygon p;
        EXPECT_FALSE(rt::ClipToReach(Triangle(0, 0, bad, 1, 1, 1), p));
        EXPECT_EQ(p.count, 0);
        EXPECT_FALSE(rt::ClipToReach(Triangle(0, 0, 1, bad, 1, 1), p));
    }
}

// Faces on either side of an edge, its ends near and far in every mix: the corners one face has
// on the edge the other has too, to the last bit; every corner lies in the square.
TEST(ReachClipTest, FacesSharingAnEdgeCutItAtTheSamePoints) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    const double kScales[] = {100, 3e6, 1e9, 1e12, 1e300};
    for (int round = 0; round < 2000; ++round) {
        double s[2] = {kScales[random() % 5], kScales[random() % 5]};
        double ax = unit(random) * s[0], ay = unit(random) * s[0], bx = unit(random) * s[1], by = unit(random) * s[1];
        // The other corners on either side of the edge, away from its line.
        double nx = ay - by, ny = bx - ax, k = 0.2 + std::fabs(unit(random)), l = 0.2 + std::fabs(unit(random));
        double cx = ax / 2 + bx / 2 + nx * k, cy = ay / 2 + by / 2 + ny * k;
        double dx = ax / 2 + bx / 2 - nx * l, dy = ay / 2 + by / 2 - ny * l;
        rt::ReachPolygon one, other;
        ASSERT_TRUE(rt::ClipToReach(Triangle(ax, ay, bx, by, cx, cy), one));
        ASSERT_TRUE(rt::ClipToReach(Triangle(bx, by, ax, ay, dx, dy), other));
        auto shared = Corners(other);
        for (const rt::ReachPolygon* p : {&one, &other})
            for (int i = 0; i < p->count; ++i) {
                ASSERT_LE(std::fabs(p->x[i]), kReach);
                ASSERT_LE(std::fabs(p->y[i]), kReach);
            }
        // A corner of the first face within a pixel of the edge's line, off the square's corners.
        for (int i = 0; i < one.count; ++i) {
            double px = one.x[i], py = one.y[i];
            if (std::fabs(px) == kReach && std::fabs(py) == kReach) continue;
            double ex = bx / 2 - ax / 2, ey = by / 2 - ay / 2;
            double off = std::fabs(ex * (py / 2 - ay / 2) - ey * (px / 2 - ax / 2)) / std::hypot(ex, ey);
            if (off < 1e-3) {
                EXPECT_EQ(shared.count({px, py}), 1u) << "round " << round << ": (" << px << ", " << py << ")";
            }
        }
    }
}

}  // namespace
