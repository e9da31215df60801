/*
 * Checks how the wrapper turns view requests into runtime property records and node matrices, and
 * what it reads back. In most tests a value is reported by the recording fake, the wrapper is
 * called, and the fake's recorded writes, calls or last matrix are compared. Scale and pose both
 * end in the root node's matrix and share the load centre as their pivot, which the tests set
 * directly instead of loading a scene. The last test runs without an instance and fixes which
 * values the wrapper still keeps.
 */
#include <gtest/gtest.h>


#include "view3d/light_schemes.h"
#include "wrapper_fixture.h"

namespace {

// ---- Render modes ----

using RenderMode = WithFakeRuntime;

TEST_F(RenderMode, WritesTheValueColoursAndValuesInTheirOrder) {
    RuntimeRenderModeRecord reported{};
    // The reported record differs from what is requested, so fields that are replaced (3 becomes
    // 15, 9 becomes 0.5) can be told from those that must be carried over. The runtime004 bytes
    // have no argument of their own and survive only if the wrapper starts from the reported
    // record.
    reported.renderModeValue = 3;
    reported.runtime004[0] = 0xDE;
    reported.runtime004[3] = 0xAD;
    reported.renderValue1 = 9;
    fake->Report(PropRenderMode, reported);
    const double color1[3] = {0.1, 0.2, 0.3}, color2[3] = {0.4, 0.5, 0.6};
    // As request 106 passes them: renderValue2, renderValue3, renderValue1.
    wrapper->SetRenderMode(15, color1, color2, 2.0, 80.0, 0.5);
    const auto writes = fake->WritesOf(PropRenderMode);
    ASSERT_EQ(writes.size(), 1u);
    const auto record = writes[0].As<RuntimeRenderModeRecord>();
    EXPECT_EQ(record.renderModeValue, 15);
    EXPECT_EQ(record.runtime004[0], 0xDE);
    EXPECT_EQ(record.runtime004[3], 0xAD);
    EXPECT_EQ(record.renderColor1[2], 0.3);
    EXPECT_EQ(record.renderColor2[0], 0.4);
    EXPECT_EQ(record.renderValue1, 0.5);  // offset 56
    EXPECT_EQ(record.renderValue2, 2.0);  // offset 64
    EXPECT_EQ(record.renderValue3, 80.0);  // offset 72
}

TEST_F(RenderMode, TheValueIsTheIndexAndOutOfRangeWritesNothing) {
    const double color[3] = {};
    // Of the 18 calls here, 16 lead to a write. The -1 arrives as 4294967295, so an upper limit on
    // the unsigned index rejects it together with 16.
    for (uint32_t index = 0; index < 16; ++index) wrapper->SetRenderMode(index, color, color, 0, 0, 0);
    wrapper->SetRenderMode(16, color, color, 0, 0, 0);
    wrapper->SetRenderMode(static_cast<uint32_t>(-1), color, color, 0, 0, 0);
    const auto writes = fake->WritesOf(PropRenderMode);
    ASSERT_EQ(writes.size(), 16u);
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(writes[static_cast<size_t>(i)].As<RuntimeRenderModeRecord>().renderModeValue, i);
}

// The list is handed to the caller, who gives it back to FreeNameList with the same count. Entries
// have the form key=English text.
TEST(RenderModeNames, ListsSixteenCopies) {
    char16_t** names = nullptr;
    ASSERT_EQ(ListRenderModeNames(&names), 16);
    EXPECT_EQ(std::u16string(names[1]), u"$$$/Zorvane3DPlugin/RenderMode/Bounds=Bounding Box");
    EXPECT_EQ(std::u16string(names[15]), u"$$$/Zorvane3DPlugin/RenderMode/HiddenWireframe=Hidden Wireframe");
    FreeNameList(names, 16);
}

// ---- Model pose, scale, time range and bounds ----

using Model = WithFakeRuntime;

TEST_F(Model, BoundsAreMinimumMaximumCentrePerAxis) {
    // The helper takes the maxima first, so this box runs from the origin to (2, 4, 6) and its
    // centre is (1, 2, 3).
    fake->Report(PropBounds, Bounds(2, 4, 6, 0, 0, 0));
    wrapper->RefreshBounds();
    BoundsRecord bounds{};
    EXPECT_EQ(wrapper->GetBounds(&bounds), &bounds);
    const double expected[9] = {0, 2, 1, 0, 4, 2, 0, 6, 3};
    const double actual[9] = {bounds.minX, bounds.maxX, bounds.centreX, bounds.minY, bounds.maxY,
                              bounds.centreY, bounds.minZ, bounds.maxZ, bounds.centreZ};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
    wrapper->GetLoadBounds(&bounds);
    EXPECT_EQ(bounds.maxX, 0.0) << "the load bounds change only with a load";
}

TEST_F(Model, ASilentRuntimeGivesZeroBoundsAndThePresetTimeRange) {
    // A stale maximum of 5 must be cleared when the runtime reports no bounds; keeping the old box
    // would be wrong.
    wrapper->currentMax[0] = 5;
    wrapper->RefreshBounds();
    EXPECT_EQ(wrapper->currentMax[0], 0.0);
    // Starting at 9 makes an output that was not filled in visible, since 9 is none of the
    // expected values.
    double start = 9, end = 9, at0 = 9, at24 = 9;
    wrapper->GetTimeRange(&start, &end, &at0, &at24);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 0.0);
    EXPECT_EQ(at0, 0.0);
    EXPECT_EQ(at24, 1.0);
    // The record's order differs from the argument order: its first value comes out as at0, the
    // second as start, the third as end and the fourth as at24.
    fake->Report(PropTimeRange, RuntimeTimeRange{0.25, 1.0, 3.5, 0.04});
    wrapper->GetTimeRange(&start, &end, &at0, &at24);
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(end, 3.5);
    EXPECT_EQ(at0, 0.25);
    EXPECT_EQ(at24, 0.04);
}

TEST_F(Model, ScaleTurnsAboutTheLoadCentre) {
    for (int axis = 0; axis < 3; ++axis) wrapper->loadCentre[axis] = axis + 1.0;
    wrapper->currentPose.translationX = 1;
    wrapper->currentPose.translationY = 2;
    wrapper->currentPose.translationZ = 3;
    // Set-up has already written to the journal, so the position is remembered and just the later
    // calls are compared.
    const size_t from = fake->calls.size();
    EXPECT_EQ(wrapper->SetModelScale(2, 2, 2), 0);
    // A point p goes to 2 * (p - centre) + translation. With centre and translation both (1, 2, 3)
    // the last row is -2 * (1, 2, 3) + (1, 2, 3) = (-1, -2, -3), and the centre itself stays in
    // place.
    const double expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, -1, -2, -3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fake->lastNodeMatrix[i], expected[i]) << i;
    // The full list is compared, so an added, dropped or reordered runtime call fails here; the
    // matrix must be set before the properties are read again.
    EXPECT_EQ(CallsSince(from), (std::vector<std::string>{"GetRootNode", "SetNodeMatrix 1 9 0", "GetProperty 35 0",
                                                          "GetProperty 10 0", "GetProperty 10 0", "GetProperty 35 0",
                                                          "SetProperty 10", "SetProperty 4"}));
    double x = 0, y = 0, z = 0;
    wrapper->GetModelScale(&x, &y, &z);
    EXPECT_EQ(x, 2.0);
}

TEST_F(Model, PoseMovesTheLoadCentreToItsTranslation) {
    for (int axis = 0; axis < 3; ++axis) wrapper->loadCentre[axis] = axis + 1.0;
    PoseRecord pose{};
    pose.translationX = 10;
    pose.translationY = 20;
    pose.translationZ = 30;
    // The last byte of the extra block shows that the pose is stored and returned whole, not just
    // its named numbers.
    pose.poseExtra[127] = 0x5C;
    EXPECT_EQ(wrapper->SetModelPose(pose), 0);
    // The load centre (1, 2, 3) as a row vector through the root matrix.
    const double* m = fake->lastNodeMatrix;
    // The translation says where the load centre ends up, not how far the model moves. Without
    // rotation and at scale 1, x needs a last-row entry of 10 - 1 = 9, so that 1 + 9 = 10.
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(1 * m[j] + 2 * m[4 + j] + 3 * m[8 + j] + m[12 + j], (j + 1) * 10.0);
    PoseRecord read{};
    EXPECT_EQ(wrapper->GetModelPose(&read), 0);
    EXPECT_EQ(read.translationY, 20.0);
    EXPECT_EQ(read.poseExtra[127], 0x5C);
}

// A missing root node is not an error for the caller: the pose call still answers 0, but no matrix
// call may carry the null node.
TEST_F(Model, NoRootNodeIsNeverPassedOn) {
    fake->rootNode = nullptr;
    PoseRecord pose{};
    EXPECT_EQ(wrapper->SetModelPose(pose), 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    for (const std::string& call : fake->calls) EXPECT_EQ(call.rfind("SetNodeMatrix", 0), std::string::npos);
}

TEST(ModelWithoutInstance, KeepsTheScaleAndAnswersOne) {
    FakeRuntimeLibrary library;
    // Must be set before AcquireRuntime, which then leaves the wrapper without an instance.
    library.present = false;
    RuntimeWrapper wrapper;
    wrapper.AcquireRuntime();
    // The answer 1 reports that there is no instance. The scale is remembered all the same, while
    // a pose is dropped and the caller's record stays as it was, which the 42 below shows.
    EXPECT_EQ(wrapper.SetModelScale(3, 4, 5), 1);
    double x = 0, y = 0, z = 0;
    wrapper.GetModelScale(&x, &y, &z);
    EXPECT_EQ(z, 5.0);
    PoseRecord pose{};
    pose.translationX = 8;
    EXPECT_EQ(wrapper.SetModelPose(pose), 1);
    PoseRecord read{};
    read.translationX = 42;
    EXPECT_EQ(wrapper.GetModelPose(&read), 1);
    EXPECT_EQ(read.translationX, 42.0);
    EXPECT_EQ(wrapper.currentPose.translationX, 0.0);
}

}  // namespace
