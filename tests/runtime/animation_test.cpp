/*
 * Builds small scenes in memory, copies each into a runtime model, poses the model at a time in
 * seconds and compares mesh matrices, lights and views with values worked out by hand. Keys are
 * placed by frame, so frame f is asked for as f / 30 seconds. PoseModel changes the model it is
 * given, while MoveView changes the caller's view, so tests that compare views work on copies of
 * one resting view. The tests on InstanceTest go through the loaded instance instead and compare
 * whole rendered pictures, for a built scene and for documents of the conformance suite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/animation_playback.h"
#include "runtime/view_setup.h"
#include "tests/runtime/corpus_documents.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Points are row vectors, with the translation in the last row. The scale multiplies the columns,
// so a point is turned first, then scaled along the fixed axes, then moved. With position (2, 0,
// 0), a quarter turn and scale 3, the point (1, 0, 0) turns to (0, 1, 0), grows to (0, 3, 0) and
// lands on (2, 3, 0).
rt::Mat4 Expected(rt::Vec3 position, double zTurn, rt::Vec3 scale) {
    double c = std::cos(zTurn), s = std::sin(zTurn);
    rt::Mat4 m;
    double rows[4][3] = {{c * scale.x, s * scale.y, 0}, {-s * scale.x, c * scale.y, 0}, {0, 0, scale.z},
                         {position.x, position.y, position.z}};
    // Only three columns are filled; the fourth keeps the values of a default Mat4, which the
    // tests below also use as the matrix of an unmoved mesh.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) m.m[i * 4 + j] = rows[i][j];
    return m;
}

void ExpectNear(const rt::Mat4& actual, const rt::Mat4& expected, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-9) << what << " element " << i;
}

// A square named "box" that moves from the origin to (2, 0, 0), turns a quarter about Z and grows
// to three times its size between frames 0 and 10, then holds still to frame 20.
scenes::ScenePtr MovingBox() {
    scenes::ScenePtr scene = scenes::NewScene();
    scene->framesPerSecond = 30;
    MeshRecord* box = scenes::AddSquare(scene.get(), 1.0);
    std::strcpy(box->name, "box");
    // The name ties the motion to the mesh. A key holds frame, position, turn axis, angle in
    // radians and scale. The two equal last keys stretch the time range to frame 20 although
    // nothing moves after frame 10.
    scenes::AddMotion(scene.get(), "box",
                      {{0, {0, 0, 0}, {0, 0, 0}, 0, {1, 1, 1}},
                       {10, {2, 0, 0}, {0, 0, 1}, kPi / 2, {3, 3, 3}},
                       {20, {2, 0, 0}, {0, 0, 1}, kPi / 2, {3, 3, 3}}});
    return scene;
}

TEST(AnimationTest, MeshesArePlacedAsTheirMotionHasThemAtTheTime) {
    scenes::ScenePtr scene = MovingBox();
    rt::Model model = rt::CopyScene(*scene);
    ASSERT_EQ(model.meshes.size(), 1u);
    // Between keys the values run linearly: 2.5 frames are a quarter of the way to frame 10, so x
    // is 0.5, the turn is a quarter of 90 degrees and the scale is 1 + 2 / 4 = 1.5.
    struct Case {
        double seconds;
        rt::Mat4 matrix;
    } cases[] = {
        {-1, Expected({0, 0, 0}, 0, {1, 1, 1})},                // before the first key: the first
        {0, Expected({0, 0, 0}, 0, {1, 1, 1})},
        {5 / 30.0, Expected({1, 0, 0}, kPi / 4, {2, 2, 2})},    // halfway: half the turn, the short way
        {10 / 30.0, Expected({2, 0, 0}, kPi / 2, {3, 3, 3})},
        {2.5 / 30.0, Expected({0.5, 0, 0}, kPi / 8, {1.5, 1.5, 1.5})},
        {100, Expected({2, 0, 0}, kPi / 2, {3, 3, 3})},         // after the last key: the last
        {kNaN, Expected({0, 0, 0}, 0, {1, 1, 1})},              // no time is time 0
    };
    // One model is posed for all cases in turn, so a pose that built on the one before it, instead
    // of on the rest state, would fail here.
    for (const Case& c : cases) {
        rt::PoseModel(model, c.seconds);
        ExpectNear(model.meshes[0].matrix, c.matrix, "at " + std::to_string(c.seconds) + " s");
    }
}

TEST(AnimationTest, KeysSharingAFrameJumpAndTheLaterHolds) {
    scenes::ScenePtr scene = scenes::NewScene();
    std::strcpy(scenes::AddSquare(scene.get(), 1.0)->name, "box");
    scenes::AddMotion(scene.get(), "box",
                      {{0, {0, 0, 0}, {}, 0}, {10, {1, 0, 0}, {}, 0}, {10, {5, 0, 0}, {}, 0}, {20, {7, 0, 0}, {}, 0}},
                      false);
    rt::Model model = rt::CopyScene(*scene);
    // Element 12 is the x position. Frame 9 is still on the way from 0 to 1, frame 10 already has
    // the second of its two keys, and frame 15 is halfway from 5 to 7.
    for (auto [frame, x] : {std::pair{9.0, 0.9}, {10.0, 5.0}, {15.0, 6.0}}) {
        rt::PoseModel(model, frame / 30);
        EXPECT_NEAR(model.meshes[0].matrix.m[12], x, 1e-9) << "frame " << frame;
    }
}

TEST(AnimationTest, OnlyTheRecordOfTheSameNameMoves) {
    scenes::ScenePtr scene = MovingBox();
    MeshRecord* other = scenes::AddSquare(scene.get(), 1.0, -1);
    // The name begins with the animated one, so comparing only a prefix would move this mesh too.
    std::strcpy(other->name, "box2");
    other->hasMatrix = 1;
    rt::Mat4 rest = Expected({0, 4, 0}, 0, {1, 1, 1});
    std::copy(rest.m, rest.m + 16, other->matrix);
    rt::Model model = rt::CopyScene(*scene);
    rt::PoseModel(model, 10 / 30.0);
    ExpectNear(model.meshes[1].matrix, rest, "unanimated mesh");
    EXPECT_NEAR(model.meshes[0].matrix.m[12], 2, 1e-9);
}

TEST(AnimationTest, UnsoundTracksAreReadSafely) {
    scenes::ScenePtr scene = scenes::NewScene();
    const char* names[] = {"negative", "null", "nan", "unsorted", "quaternion", "noaxis"};
    // The expectations below find the meshes by index, in the order of this list.
    for (const char* name : names) std::strcpy(scenes::AddSquare(scene.get(), 1.0)->name, name);
    KeyFrameSet* negative = scenes::AddMotion(scene.get(), "negative", {{0, {1, 0, 0}, {}, 0}});
    // A negative count has to read as no keys, so the x = 1 of this key must not show in the
    // result.
    negative->positionTracks->keyCount = -3;
    KeyFrameSet* null = scenes::AddMotion(scene.get(), "null", {{0, {1, 0, 0}, {}, 0}});
    // The array is released before its pointer is cleared, so nothing leaks, and the track then
    // claims a key it does not have.
    std::free(null->scaleTracks->keys);
    null->scaleTracks->keys = nullptr;  // the count stays 1
    // The first key has no usable frame and the last no usable position. Only the key at frame 0
    // is left, and its x = 1 holds at frame 5.
    scenes::AddMotion(scene.get(), "nan", {{kNaN, {9, 0, 0}, {}, 0}, {0, {1, 0, 0}, {}, 0}, {5, {kNaN, 0, 0}, {}, 0}});
    // In frame order x runs from 0 to 2 over ten frames, which gives 1 at frame 5; read as stored,
    // the keys would run backwards.
    scenes::AddMotion(scene.get(), "unsorted", {{10, {2, 0, 0}, {}, 0}, {0, {0, 0, 0}, {}, 0}});
    KeyFrameSet* quaternion = scenes::AddMotion(scene.get(), "quaternion", {{0, {0, 0, 0}, {}, 0}});
    KeyFrame& turned = quaternion->rotationTracks->keys[0];
    turned.useQuaternion = 1;
    // Scaled to unit length, both become the square root of one half, the cosine and sine of 45
    // degrees, which is half the turn.
    turned.quatW = turned.quatZ = 2;  // a quarter turn about Z, not unit length
    scenes::AddMotion(scene.get(), "noaxis", {{0, {0, 0, 0}, {0, 0, 0}, 1.0}});
    rt::Model model = rt::CopyScene(*scene);
    rt::PoseModel(model, 5 / 30.0);
    ExpectNear(model.meshes[0].matrix, rt::Mat4{}, "no position keys: never moved");
    ExpectNear(model.meshes[1].matrix, Expected({1, 0, 0}, 0, {1, 1, 1}), "no scale keys: unit scale");
    ExpectNear(model.meshes[2].matrix, Expected({1, 0, 0}, 0, {1, 1, 1}), "non-finite keys left out");
    ExpectNear(model.meshes[3].matrix, Expected({1, 0, 0}, 0, {1, 1, 1}), "keys put in frame order");
    ExpectNear(model.meshes[4].matrix, Expected({0, 0, 0}, kPi / 2, {1, 1, 1}), "quaternion key");
    ExpectNear(model.meshes[5].matrix, rt::Mat4{}, "an angle without an axis is no turn");
}

TEST(AnimationTest, AMirroredMeshStaysMirrored) {
    scenes::ScenePtr scene = MovingBox();
    MeshRecord* box = scene->meshes;
    box->hasMatrix = 1;
    // The motion's scale keys are all positive, so the flip along Z can only come from the mesh's
    // own matrix and has to outlast the posing.
    rt::Mat4 rest = Expected({0, 0, 0}, 0, {1, 1, -1});
    std::copy(rest.m, rest.m + 16, box->matrix);
    rt::Model model = rt::CopyScene(*scene);
    rt::PoseModel(model, 0);
    ExpectNear(model.meshes[0].matrix, rest, "mirrored rest");
}

TEST(AnimationTest, LightsFollowTheirMotion) {
    scenes::ScenePtr scene = scenes::NewScene();
    // The target lies 4 units along -Z, so it must turn with the light as well as move: (1, 2, 3)
    // plus (-4, 0, 0) is (-3, 2, 3).
    LightRecord* light = scenes::AddLight(scene.get(), kLightSpot, {0, 0, 0}, {0, 0, -4});
    std::strcpy(light->name, "lamp");
    scenes::AddMotion(scene.get(), "lamp", {{0, {0, 0, 0}, {}, 0}, {30, {1, 2, 3}, {0, 1, 0}, kPi / 2}});
    rt::Model model = rt::CopyScene(*scene);
    rt::PoseModel(model, 1.0);
    const rt::Light& moved = model.lights[0];
    EXPECT_NEAR(moved.position.x, 1, 1e-9);
    EXPECT_NEAR(moved.position.y, 2, 1e-9);
    EXPECT_NEAR(moved.position.z, 3, 1e-9);
    // A quarter turn about Y carries the local -Z to -X; the reach stays 4.
    EXPECT_NEAR(moved.target.x, -3, 1e-9);
    EXPECT_NEAR(moved.target.y, 2, 1e-9);
    EXPECT_NEAR(moved.target.z, 3, 1e-9);
}

// A camera at (0, 0, 5) looking down -Z that slides to (3, 0, 5) and widens from 45 to 90
// degrees over one second.
scenes::ScenePtr MovingCamera() {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddSquare(scene.get(), 1.0);
    CameraRecord* camera = NewCameraRecord(scene.get());
    std::strcpy(camera->name, "eye");
    camera->positionZ = 5;
    camera->targetZ = 4;
    camera->lens = 45;
    scenes::AddMotion(scene.get(), "eye", {{0, {0, 0, 5}, {}, 0}, {30, {3, 0, 5}, {}, 0}}, false);
    KeyFrameSet* fov = NewKeyFrameSet();
    std::strcpy(fov->name, "eye");
    fov->kind = kKeyFrameSetCameraFov;
    KeyTrack* lens = scenes::AppendTrack(&fov->fovTracks, 2);
    // The track holds a length, not an angle: the field of view is 2 * atan(5 / value). About
    // 12.07 gives 45 degrees, and 5 gives 90.
    lens->keys[0].value = 5 / std::tan(kPi / 8);
    lens->keys[1].frame = 30;
    lens->keys[1].value = 5;  // 90 degrees
    AppendToList(&scene->keyFrameSets, fov);
    return scene;
}

TEST(AnimationTest, TheViewMovesAndZoomsWithTheFileCamera) {
    scenes::ScenePtr scene = MovingCamera();
    rt::Model model = rt::CopyScene(*scene);
    rt::View rest;
    rest.cameraToWorld = rt::LookAt({0, 0, 5}, {0, 0, 4}, 0);
    rest.fovRadians = kPi / 4;
    rest.explicitDepth = true;
    rt::View view = rest;
    rt::MoveView(model, rt::Mat4{}, 1.0, view);
    rt::Mat4 expected = rest.cameraToWorld;
    expected.m[12] = 3;
    ExpectNear(view.cameraToWorld, expected, "moved view");
    EXPECT_NEAR(view.fovRadians, kPi / 2, 1e-9);
    EXPECT_FALSE(view.explicitDepth) << "a depth range for the camera at rest";
    // A view the host moved away moves along from where it is, and zooms from its own lens.
    rt::View user = rest;
    user.cameraToWorld.m[13] = 7;
    // The zoom works as a factor on the tangent of half the angle. The file camera's goes from tan
    // 22.5 degrees to 1, and the same factor takes this view's from half of tan 22.5 degrees to
    // 0.5.
    user.fovRadians = 2 * std::atan(0.5 * std::tan(kPi / 8));
    rt::MoveView(model, rt::Mat4{}, 1.0, user);
    expected.m[13] = 7;
    ExpectNear(user.cameraToWorld, expected, "moved user view");
    EXPECT_NEAR(std::tan(user.fovRadians / 2), 0.5, 1e-9);
    // At rest nothing changes.
    rt::View still = rest;
    rt::MoveView(model, rt::Mat4{}, 0, still);
    ExpectNear(still.cameraToWorld, rest.cameraToWorld, "view at rest");
    EXPECT_NEAR(still.fovRadians, rest.fovRadians, 1e-12);
}

TEST(AnimationTest, AFixedDepthRangeHoldsTheMovedModel) {
    scenes::ScenePtr scene = MovingBox();
    // Renamed, the box follows a motion that carries it 50 units away in one second.
    scene->meshes->name[0] = 'B';
    // The old motion still names "box", and names are matched with their case, so it no longer
    // reaches the mesh.
    scenes::AddMotion(scene.get(), "Box", {{0, {0, 0, 0}, {}, 0}, {30, {0, 0, -50}, {}, 0}}, false);
    rt::Model model = rt::CopyScene(*scene);
    rt::PoseModel(model, 1.0);
    rt::View view;
    view.cameraToWorld = rt::LookAt({0, 0, 3}, {0, 0, 0}, 0);
    view.explicitDepth = true;
    view.nearDistance = 2;
    view.farDistance = 4;
    rt::MoveView(model, rt::Mat4{}, 1.0, view);
    EXPECT_TRUE(view.explicitDepth);
    EXPECT_LE(view.nearDistance, 2);
    // The camera stands at z = 3 and the box has gone to z = -50, 53 units ahead, so a far
    // distance left at 4 would cut it away. No camera moves here, which is why the fixed range is
    // widened and not dropped.
    EXPECT_GE(view.farDistance, 53.5);
}

// Through the operation table: the time property moves the scene.
TEST_F(InstanceTest, TheTimeChangesThePictureUntilTheEnd) {
    scenes::ScenePtr scene = MovingBox();
    ASSERT_TRUE(LoadCell(scene.get()));
    RuntimeTimeRange range{};
    v_->GetProperty(instance_, PropTimeRange, &range, 0);
    EXPECT_NEAR(range.endTime, 20 / 30.0, 1e-12);
    std::vector<uint8_t> start = RenderImage(32, 32, 0, false, 0);
    // This picture is drawn in bands of 7 rows and compared below with one drawn whole at the same
    // time.
    std::vector<uint8_t> middle = RenderImage(32, 32, 7, false, 5 / 30.0);
    EXPECT_FALSE(start == middle);
    EXPECT_TRUE(RenderImage(32, 32, 0, false, 5 / 30.0) == middle) << "bands alike at a time";
    EXPECT_TRUE(RenderImage(32, 32, 0, false, range.endTime) == RenderImage(32, 32, 0, false, 50));
    // Drawn after the later times, so any pose left over from them would show.
    EXPECT_TRUE(RenderImage(32, 32, 0, false, 0) == start) << "back at the start";
}

// A document of the conformance suite whose duck jumps between four places.
TEST_F(InstanceTest, AnAnimatedDocumentShowsItsMotion) {
    ASSERT_TRUE(corpus::Load(instance_, "cts/StandardDataSets/collada/library_animations/animation/interpolation/"
                                        "animation_interpolation_step/animation_interpolation_step.dae"));
    RuntimeTimeRange range{};
    v_->GetProperty(instance_, PropTimeRange, &range, 0);
    ASSERT_GT(range.endTime, range.startTime);
    const int32_t kSize = 96;
    std::vector<uint8_t> start = RenderImage(kSize, kSize, 0, false, range.startTime);
    std::vector<uint8_t> later = RenderImage(kSize, kSize, 0, false, (range.startTime + range.endTime) / 2);
    std::vector<uint8_t> end = RenderImage(kSize, kSize, 0, false, range.endTime);
    EXPECT_FALSE(start == later);
    EXPECT_FALSE(later == end);
    EXPECT_TRUE(end == RenderImage(kSize, kSize, 0, false, range.endTime + 10));
    // The files are for looking at; no expectation reads them back.
    pngs::WriteBgra(RENDER_OUTPUT_DIR "/animation-start.png", kSize, kSize, start);
    pngs::WriteBgra(RENDER_OUTPUT_DIR "/animation-middle.png", kSize, kSize, later);
    pngs::WriteBgra(RENDER_OUTPUT_DIR "/animation-end.png", kSize, kSize, end);
}

struct AnimatedDocument {
    const char* name;
    const char* path;  // under the suite's data sets
    bool moves;        // the import keeps some motion of it
};

// GoogleTest finds this overload through the parameter's namespace and prints the name instead of
// the struct's raw bytes.
void PrintTo(const AnimatedDocument& d, std::ostream* out) { *out << d.name; }

class AnimatedCorpusTest : public InstanceTest, public ::testing::WithParamInterface<AnimatedDocument> {};

// Every time of the range and beyond draws, and the end holds.
TEST_P(AnimatedCorpusTest, PlaysThroughItsTimeRange) {
    const AnimatedDocument& d = GetParam();
    ASSERT_TRUE(corpus::Load(instance_, std::string("cts/StandardDataSets/") + d.path));
    RuntimeTimeRange range{};
    v_->GetProperty(instance_, PropTimeRange, &range, 0);
    ASSERT_GT(range.endTime, range.startTime);
    const int32_t kSize = 48;
    std::vector<uint8_t> pictures[5];
    // The third time is only drawn, not compared, as a document may look the same there as at
    // either end.
    const double times[5] = {range.startTime - 1, range.startTime, (range.startTime + range.endTime) / 3,
                             range.endTime, range.endTime + 100};
    for (int i = 0; i < 5; ++i) pictures[i] = RenderImage(kSize, kSize, 16, false, times[i]);
    EXPECT_TRUE(pictures[0] == pictures[1]) << "before the start: the start";
    EXPECT_TRUE(pictures[3] == pictures[4]) << "after the end: the end";
    EXPECT_EQ(pictures[1] != pictures[3], d.moves);
}

// The documents marked false still have a time range longer than zero, but their first and last
// pictures must be equal.
const AnimatedDocument kAnimated[] = {
    {"step", "collada/library_animations/animation/interpolation/animation_interpolation_step/"
             "animation_interpolation_step.dae", true},
    {"cardinal", "collada_other/library_animations/animation/interpolation/animation_interpolation_cardinal/"
                 "animation_interpolation_cardinal.dae", true},
    {"linear_bezier", "collada/library_animations/animation/sampler/LinearBezier/LinearBezier.dae", true},
    {"created", "collada/library_animations/animation/asset/created/created/created.dae", true},
    {"two_animations", "collada/library_animations/animation/anim/2anim/2anim.dae", false},
    {"clips", "collada_other/library_animation_clips/animation_clips/"
              "clip_2_clips_on_same_animation_different_time/clip_2_clips_on_same_animation_different_time.dae", false},
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Documents, AnimatedCorpusTest, ::testing::ValuesIn(kAnimated),
                         [](const ::testing::TestParamInfo<AnimatedDocument>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
