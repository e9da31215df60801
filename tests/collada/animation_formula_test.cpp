// The numeric edge cases of the animation formulas, one table per formula.
#include <gtest/gtest.h>

#include <cmath>

#include "collada/animation_export.h"
#include "collada/camera_fov_animation_import.h"
#include "collada/node_animation_import.h"

namespace {

constexpr float kPi = 3.14159265f;

struct EulerCase {
    float x, y, z;
    float axis[3];
    float angle;
};

TEST(AnimationFormula, EulerToAxisAngle) {
    const EulerCase cases[] = {
        {0.00005f, 0, 0, {0, 0, 0}, 0},                                  // within the tolerance: no turn
        {0, 0, kPi / 2, {0, 0, 1}, kPi / 2},
        {0.3f, 0.2f, 0.1f, {0.809163f, 0.480720f, 0.337881f}, 0.381565f},
        {-0.5f, 0, 0, {-1, 0, 0}, 0.5f},
        {kPi, 0, 0, {1, 0, 0}, kPi},                                       // half turns keep their axis
        {0, kPi, 0, {0, 1, 0}, kPi},
        {0, 0, -kPi, {0, 0, 1}, kPi},
        {kPi, kPi, kPi, {0, 0, 0}, 0},                                     // three half turns: none
    };
    for (const EulerCase& c : cases) {
        float axis[3] = {9, 9, 9}, angle = 9;
        EulerToAxisAngle(c.x, c.y, c.z, axis, angle);
        SCOPED_TRACE(testing::Message() << "euler " << c.x << " " << c.y << " " << c.z);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis[i], c.axis[i], 2e-5f) << i;
        EXPECT_NEAR(angle, c.angle, 2e-5f);
    }
}

struct TcbCase {
    float frames[3], values[3];
    KeyPoint in, out;
    double tension, bias, continuity;
};

TEST(AnimationFormula, TangentsToTcb) {
    const TcbCase cases[] = {
        {{0, 10, 30}, {0, 4, 5}, {8, 3}, {14, 5}, 0.185714, 0.538462, 0.789474},
        // Keys on a line: tension and bias 0, continuity from the off-line tangents.
        {{0, 10, 30}, {0, 1, 3}, {8, 1}, {12, 1}, 0, 0, 3},
        {{0, 10, 20}, {0, 1, 2}, {8, 0.8f}, {12, 1.2f}, 0, 0, 0},
        // A lone key is its own neighbour on both sides: every denominator is zero.
        {{10, 10, 10}, {4, 4, 4}, {8, 3}, {14, 5}, 0, 0, 0},
    };
    for (const TcbCase& c : cases) {
        double tension = 9, bias = 9, continuity = 9;
        TangentsToTcb(c.frames[0], c.frames[1], c.frames[2], c.values[0], c.values[1], c.values[2], c.in, c.out, tension,
                      bias, continuity);
        SCOPED_TRACE(testing::Message() << "key " << c.frames[1] << ", " << c.values[1]);
        EXPECT_NEAR(tension, c.tension, 1e-5);
        EXPECT_NEAR(bias, c.bias, 1e-5);
        EXPECT_NEAR(continuity, c.continuity, 1e-5);
    }
}

struct TangentCase {
    float times[3], values[3];
    float tension, continuity, bias;
    kit::Vector2 in, out;
};

TEST(AnimationFormula, TcbToTangents) {
    const TangentCase cases[] = {
        {{0, 1, 3}, {0, 10, 40}, 0.5f, 0, 0, {0.75f, 6.666667f}, {1.25f, 13.333333f}},
        {{0, 1, 3}, {0, 10, 40}, 0.5f, 0.5f, 0, {0.7916666f, 7.5f}, {1.2083334f, 12.5f}},
        // A last key is its own next neighbour, so its out tangent keeps the incoming slope
        // (a neighbour at value 0 would pull it to 19.17).
        {{1, 2, 2}, {10, 20, 20}, 0.5f, 0, 0, {1.9166666f, 19.166666f}, {2.0833333f, 20.833334f}},
        // A first key is its own previous neighbour.
        {{0, 0, 1}, {5, 5, 7}, 0.5f, 0, 0, {-0.0833333f, 4.8333335f}, {0.0833333f, 5.1666665f}},
        // Outside the usual range the points still lie on their side of the key.
        {{0, 1, 2}, {0, 1, 2}, 3, 0, 0, {1, 1.6666666f}, {1, 0.3333333f}},
    };
    for (const TangentCase& c : cases) {
        kit::Vector2 in, out;
        TcbToTangents(c.times[0], c.times[1], c.times[2], c.values[0], c.values[1], c.values[2], c.tension, c.continuity,
                      c.bias, in, out);
        SCOPED_TRACE(testing::Message() << "key " << c.times[1] << ", " << c.values[1]);
        EXPECT_NEAR(in.x, c.in.x, 1e-6f);
        EXPECT_NEAR(in.y, c.in.y, 1e-5f);
        EXPECT_NEAR(out.x, c.out.x, 1e-6f);
        EXPECT_NEAR(out.y, c.out.y, 1e-5f);
    }
}

TEST(AnimationFormula, TcbSurvivesTangentsAndBack) {
    const float tcb[][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {-0.3f, 0.2f, 0}, {0, 0, 0}};
    for (const auto& t : tcb) {
        kit::Vector2 in, out;
        TcbToTangents(0, 30, 90, 0, 10, 40, t[0], t[1], t[2], in, out);
        double tension = 0, bias = 0, continuity = 0;
        TangentsToTcb(0, 30, 90, 0, 10, 40, {in.x, in.y}, {out.x, out.y}, tension, bias, continuity);
        EXPECT_NEAR(tension, t[0], 1e-4) << t[0] << " " << t[1];
        EXPECT_NEAR(continuity, t[1], 1e-4) << t[0] << " " << t[1];
    }
}

TEST(AnimationFormula, FrameFromSeconds) {
    const struct {
        float seconds;
        double frame;
    } cases[] = {
        {0, 0}, {1.0f / 30, 1}, {0.5f, 15}, {0.7f, 21},  // 0.7f x 30 = 20.9999996 snaps to 21
        {0.01f, 0}, {0.02f, 0}, {0.0166f, 0}, {0.9833f, 29}, {-0.7f, -21}, {-0.05f, -1},
        {0.69991f, 21}, {0.69985f, 20},  // the tolerance is 0.0001 s of time
    };
    for (const auto& c : cases) EXPECT_EQ(FrameFromSeconds(c.seconds, 30.0f), c.frame) << c.seconds;
    // Every frame written as frame / 30 in single precision reads back as itself, for half an hour.
    for (int frame = 0; frame <= 54000; ++frame)
        ASSERT_EQ(FrameFromSeconds(static_cast<float>(frame) / 30.0f, 30.0f), frame) << frame;
}

TEST(AnimationFormula, FovToLens) {
    const struct {
        float degrees, aperture, aspect;
        double lens;
        bool held;
    } cases[] = {
        {90, 1, 1, 5.0, false},        {60, 1, 1, 8.660254, false},   {90, 1, 2, 12.071068, false},
        {90, 2, 1, 10.0, false},       {90, 1, 0, 5.0, false},        {90, 1, -1, 5.0, false},
        {0, 1, 1, 572957.8, true},     {180, 1, 1, 0.0000439, true},  {-10, 1, 1, 572957.8, true},
    };
    for (const auto& c : cases) {
        bool held = !c.held;
        double lens = FovToLens(c.degrees, c.aperture, c.aspect, held);
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, aspect " << c.aspect);
        EXPECT_NEAR(lens, c.lens, c.lens * (c.held ? 1e-2 : 1e-6));
        EXPECT_EQ(held, c.held);
        EXPECT_TRUE(std::isfinite(lens) && lens > 0);
    }
}

}  // namespace
