// The pixels a triangle covers, drawn straight into a frame, against a plain evaluation of its
// edge functions at every pixel centre, its corners snapped to 1/256 pixel: the rasterizer may
// find them any way it likes, but never another set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/rasterizer.h"
#include "runtime/reach_clip.h"

namespace {

const int32_t kWidth = 61, kHeight = 47;
const double kPi = 3.14159265358979323846;

rt::ScreenVertex Corner(double x, double y) {
    rt::ScreenVertex v;
    v.x = x;
    v.y = y;
    v.depthQ = 1;
    return v;
}

// Whether the pixel centre lies inside the triangle of the corners snapped to 1/256 pixel, a
// pixel on an edge belonging to the triangle on whose top or left side it lies.
bool SnappedReference(const double (&x)[3], const double (&y)[3], int32_t px, int32_t py) {
    int64_t cx[3], cy[3];
    for (int i = 0; i < 3; ++i) {
        cx[i] = static_cast<int64_t>(std::floor(x[i] * 256 + 0.5));
        cy[i] = static_cast<int64_t>(std::floor(y[i] * 256 + 0.5));
    }
    int64_t area = (cx[1] - cx[0]) * (cy[2] - cy[0]) - (cy[1] - cy[0]) * (cx[2] - cx[0]);
    if (area == 0) return false;
    int order[3] = {0, area > 0 ? 1 : 2, area > 0 ? 2 : 1};
    int64_t centreX = int64_t{px} * 256 + 128, centreY = int64_t{py} * 256 + 128;
    for (int e = 0; e < 3; ++e) {
        int a = order[(e + 1) % 3], b = order[(e + 2) % 3];
        int64_t dx = cx[b] - cx[a], dy = cy[b] - cy[a];
        int64_t w = dx * (centreY - cy[a]) - dy * (centreX - cx[a]);
        bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        if (w < 0 || (w == 0 && !topLeft)) return false;
    }
    return true;
}

// The same for the triangle as drawn: where a corner lies out of the snapping grid's reach, the
// part of it within reach, fanned from its first corner.
bool Reference(const rt::ScreenTriangle& t, int32_t x, int32_t y) {
    const double kReach = 1 << 21;
    bool near = true;
    for (const rt::ScreenVertex& v : t.v) near = near && std::fabs(v.x) <= kReach && std::fabs(v.y) <= kReach;
    if (near) return SnappedReference({t.v[0].x, t.v[1].x, t.v[2].x}, {t.v[0].y, t.v[1].y, t.v[2].y}, x, y);
    rt::ReachPolygon polygon;
    if (!rt::ClipToReach(t, polygon)) return false;
    for (int i = 0; i + 2 < polygon.count; ++i)
        if (SnappedReference({polygon.x[0], polygon.x[i + 1], polygon.x[i + 2]},
                             {polygon.y[0], polygon.y[i + 1], polygon.y[i + 2]}, x, y))
            return true;
    return false;
}

// Covered pixels of the image, drawn in bands of `bandRows`, the triangle opaque or blended at
// full opacity.
std::vector<bool> Draw(const rt::ScreenTriangle& t, int32_t bandRows, bool seeThrough) {
    rt::Model model;
    rt::FrameGeometry frame;
    frame.drawable = true;
    (seeThrough ? frame.seeThrough : frame.triangles) = {t};
    rt::RenderSettings settings;
    settings.lightMode = rt::kNoLights;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int32_t top = 0; top < kHeight; top += bandRows) {
        int32_t rows = std::min(bandRows, kHeight - top);
        settings.viewport = {kWidth, kHeight, 0, top, kWidth, rows};
        rt::TargetImage target{kWidth, rows, kWidth * 4, &pixels[static_cast<size_t>(top) * kWidth * 4]};
        rt::RenderRegion(frame, model, settings, {}, target);
    }
    std::vector<bool> covered(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < covered.size(); ++i) covered[i] = pixels[i * 4 + 3] == 255;
    return covered;
}

void ExpectReferenceCoverage(const rt::ScreenTriangle& t, const char* what) {
    for (auto [bandRows, seeThrough] : {std::pair{kHeight, false}, {5, false}, {kHeight, true}}) {
        std::vector<bool> covered = Draw(t, bandRows, seeThrough);
        int wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) wrong += covered[static_cast<size_t>(y) * kWidth + x] != Reference(t, x, y);
        ASSERT_EQ(wrong, 0) << what << (seeThrough ? ", blended" : "") << ", bands of " << bandRows << " rows: (" << t.v[0].x << ", " << t.v[0].y
                            << ") (" << t.v[1].x << ", " << t.v[1].y << ") (" << t.v[2].x << ", " << t.v[2].y << ")";
    }
}

rt::ScreenTriangle Triangle(double x0, double y0, double x1, double y1, double x2, double y2) {
    rt::ScreenTriangle t;
    t.v[0] = Corner(x0, y0);
    t.v[1] = Corner(x1, y1);
    t.v[2] = Corner(x2, y2);
    return t;
}

TEST(CoverageTest, RandomTrianglesCoverWhatTheirEdgeFunctionsSay) {
    std::mt19937 random(16);
    // Corners anywhere near the image, on the pixel grid or its centres (where ties happen), on
    // the snapping grid or halfway between its points, far out of the image, and out of the
    // snapping grid's reach.
    std::uniform_real_distribution<double> near(-20, 80), far(-1e7, 1e7), reach(-2.1e6, 2.1e6);
    std::uniform_int_distribution<int> grid(-4, 130), kind(0, 5);
    auto coordinate = [&](int k) {
        switch (k) {
            case 0: return near(random);
            case 1: return grid(random) / 2.0;
            case 2: return std::round(near(random)) + 0.5;
            case 3: return far(random);
            case 4: return std::round(near(random) * 512) / 512;
            default: return reach(random);
        }
    };
    for (int i = 0; i < 3000; ++i) {
        double c[6];
        int k = kind(random);
        for (double& value : c) value = coordinate((k == 3 || k == 5) && random() % 2 ? 0 : k);
        ExpectReferenceCoverage(Triangle(c[0], c[1], c[2], c[3], c[4], c[5]), "random");
    }
}

TEST(CoverageTest, FarTrianglesCoverTheirPartWithinReach) {
    std::mt19937 random(12);
    // One or two corners near the image, the others anywhere from just beyond the snapped grid's
    // reach to as far as the face's values can still be found (its area within the doubles).
    std::uniform_real_distribution<double> near(-20, 80), unit(-1, 1);
    const double kScales[] = {3e6, 1e9, 1e12, 1e50, 1e100};
    for (int i = 0; i < 200; ++i) {
        double c[6];
        int nearCorners = 1 + static_cast<int>(random() % 2);
        for (int k = 0; k < 3; ++k) {
            double scale = kScales[random() % 5];
            c[2 * k] = k < nearCorners ? near(random) : unit(random) * scale;
            c[2 * k + 1] = k < nearCorners ? near(random) : unit(random) * scale;
        }
        ExpectReferenceCoverage(Triangle(c[0], c[1], c[2], c[3], c[4], c[5]), "far");
    }
}

TEST(CoverageTest, SliversAndLevelEdgesCoverWhatTheirEdgeFunctionsSay) {
    const struct {
        const char* what;
        double c[6];
    } kCases[] = {
        {"level top edge on centres", {3.5, 2.5, 40.5, 2.5, 20.5, 30.5}},
        {"level bottom edge on centres", {3.5, 30.5, 20.5, 2.5, 40.5, 30.5}},
        {"upright edge on centres", {10.5, 0.5, 10.5, 40.5, 50.5, 20.5}},
        {"sliver across the image", {-5, 0.25, 70, 46.75, -5, 0.26}},
        {"sliver along a row of centres", {-3, 10.5, 64, 10.5000001, 64, 10.4999999}},
        {"fan blade from a far corner", {30.5, 23.5, -3e6, -1e6, -3e6, -1.0000001e6}},
        {"corners beyond the exact range", {1e200, 5, -1e200, 5.5, 20, 40}},
        {"one pixel", {4.4, 4.4, 5.6, 4.4, 4.4, 5.6}},
        {"wider than the image", {-1e9, -1e9, 1e9, -1e9, 0, 1e9}},
        {"corners at the edge of the snapped reach",
         {-2097151.9, -2097151.9, 2097151.9, -2097151.9, 0, 2097151.9}},
        {"collinear until snapped", {1.001, 1.001, 30.002, 20.002, 59.003, 39.003}},
        {"collinear once snapped", {1.0001, 1.0001, 30.0001, 20.0001, 59.0001, 39.0011}},
        {"edge through centres, snapped onto them", {10.5004, 0.5, 10.5004, 40.5, 50.5, 20.5}},
    };
    for (const auto& c : kCases) ExpectReferenceCoverage(Triangle(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5]), c.what);
}

// Faces sharing their edges, drawn one by one in each way: every pixel of the image, which they
// cover together, is covered exactly once.
void ExpectCoveredOnce(const std::vector<rt::ScreenTriangle>& faces, const std::string& what) {
    for (auto [bandRows, seeThrough] : {std::pair{kHeight, false}, {5, false}, {kHeight, true}}) {
        std::vector<int> hits(static_cast<size_t>(kWidth) * kHeight, 0);
        for (const rt::ScreenTriangle& t : faces) {
            std::vector<bool> covered = Draw(t, bandRows, seeThrough);
            for (size_t p = 0; p < hits.size(); ++p) hits[p] += covered[p];
        }
        int wrong = 0;
        for (int h : hits) wrong += h != 1;
        ASSERT_EQ(wrong, 0) << what << (seeThrough ? ", blended" : "") << ", bands of " << bandRows;
    }
}

// The two triangles of each cell of a grid of corners, x[j][i], y[j][i], each cell cut along one
// diagonal or the other.
std::vector<rt::ScreenTriangle> GridFaces(const std::vector<std::vector<double>>& x,
                                          const std::vector<std::vector<double>>& y, int diagonals) {
    std::vector<rt::ScreenTriangle> faces;
    for (size_t j = 0; j + 1 < x.size(); ++j)
        for (size_t i = 0; i + 1 < x[j].size(); ++i) {
            bool other = (i + j + diagonals) % 2 != 0;
            faces.push_back(Triangle(x[j][i], y[j][i], x[j][i + 1], y[j][i + 1], other ? x[j + 1][i] : x[j + 1][i + 1],
                                     other ? y[j + 1][i] : y[j + 1][i + 1]));
            faces.push_back(Triangle(other ? x[j][i + 1] : x[j][i], other ? y[j][i + 1] : y[j][i], x[j + 1][i + 1],
                                     y[j + 1][i + 1], x[j + 1][i], y[j + 1][i]));
        }
    return faces;
}

TEST(CoverageTest, FacesSharingEdgesCoverEachPixelOnce) {
    std::mt19937 random(61);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    std::uniform_int_distribution<int> kind(0, 2);
    const int kColumns = 7, kRows = 6;
    for (int round = 0; round < 12; ++round) {
        // A grid of corners reaching beyond the image, moved off their places by random amounts,
        // by halves of pixels (so edges run through centres), or by steps of the snapping grid.
        std::vector<std::vector<double>> x(kRows, std::vector<double>(kColumns)), y = x;
        int k = kind(random);
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                double cellX = (kWidth + 20.0) / (kColumns - 1), cellY = (kHeight + 20.0) / (kRows - 1);
                bool border = i == 0 || j == 0 || i == kColumns - 1 || j == kRows - 1;
                double dx = border ? 0 : jitter(random) * cellX, dy = border ? 0 : jitter(random) * cellY;
                if (k == 1) dx = std::round(dx * 2) / 2, dy = std::round(dy * 2) / 2;
                if (k == 2) dx = std::round(dx * 256) / 256 + 1 / 512.0, dy = std::round(dy * 256) / 256;
                x[j][i] = -10 + i * cellX + dx + (k == 1 ? 0.5 : 0);
                y[j][i] = -10 + j * cellY + dy + (k == 1 ? 0.5 : 0);
            }
        ExpectCoveredOnce(GridFaces(x, y, round), "round " + std::to_string(round));
    }
}

// The same where some corners lie far beyond the snapped grid's reach, as the near plane's cuts
// leave them when the eye stands close to a large face: fans around a point of the image whose
// rim mixes near corners and far ones, and grids whose rim is pushed far out.
TEST(CoverageTest, FacesSharingEdgesWithFarCornersCoverEachPixelOnce) {
    std::mt19937 random(16);
    std::uniform_real_distribution<double> unit(0, 1);
    const double kFar[] = {3e6, 1e7, 1e9, 1e12};
    for (int round = 0; round < 24; ++round) {
        // Every other fan has its hub on a pixel centre and its near spokes through pixel centres,
        // their rim corners a little off the snapping grid: the snapped spokes run through the
        // centres, the unsnapped ones just beside them.
        bool ties = round % 2 == 0;
        double hubX = ties ? 30.5 : 20 + 20 * unit(random), hubY = ties ? 22.5 : 15 + 15 * unit(random);
        const int kSpokes = 9;
        double turn = unit(random);
        std::vector<double> rimX, rimY;
        for (int s = 0; s < kSpokes; ++s) {
            double angle = 2 * kPi * (s + turn + 0.3 * unit(random)) / kSpokes;
            double dx = std::cos(angle), dy = std::sin(angle);
            if (random() % 3 != 0) {
                double length = kFar[random() % 4] * (1 + unit(random));
                rimX.push_back(hubX + dx * length);
                rimY.push_back(hubY + dy * length);
            } else if (ties) {
                double stepX = std::round(dx * 5), stepY = std::round(dy * 5);
                double steps = std::ceil(100 / std::hypot(stepX, stepY));
                rimX.push_back(hubX + stepX * steps + 0.001);
                rimY.push_back(hubY + stepY * steps - 0.0007);
            } else {
                double length = 80 + 40 * unit(random);
                rimX.push_back(hubX + dx * length);
                rimY.push_back(hubY + dy * length);
            }
        }
        std::vector<rt::ScreenTriangle> fan;
        for (int s = 0; s < kSpokes; ++s) {
            int next = (s + 1) % kSpokes;
            fan.push_back(Triangle(hubX, hubY, rimX[s], rimY[s], rimX[next], rimY[next]));
        }
        ExpectCoveredOnce(fan, "fan " + std::to_string(round));
    }
    for (int round = 0; round < 8; ++round) {
        // A 4 x 4 grid around the image, its rim pushed far out from the image's centre.
        std::vector<std::vector<double>> x(4, std::vector<double>(4)), y = x;
        double scale = kFar[round % 4] * (1 + unit(random)) / 40;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                double px = -15 + i * (kWidth + 30.0) / 3 + 6 * (unit(random) - 0.5);
                double py = -15 + j * (kHeight + 30.0) / 3 + 6 * (unit(random) - 0.5);
                bool rim = i == 0 || j == 0 || i == 3 || j == 3;
                x[j][i] = rim ? kWidth / 2.0 + (px - kWidth / 2.0) * scale : px;
                y[j][i] = rim ? kHeight / 2.0 + (py - kHeight / 2.0) * scale : py;
            }
        ExpectCoveredOnce(GridFaces(x, y, round), "far grid " + std::to_string(round));
    }
}

}  // namespace
