// The dispatcher and the block: each request writes only its own fields, on a block whose every
// other byte holds a pattern (pointers the module did not make included).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "view3d/fake_runtime.h"
#include "view3d/request_dispatcher.h"
#include "view3d/request_fixture.h"

namespace {

using request_test::Field;

using request_test::kFailed;
using request_test::kSize;

// Every byte not set as a request's input holds the pattern.
class Block : public request_test::RequestTest {
protected:
    void SetUp() override {
        library.prepare = &request_test::TwoTextures;
        block = request_test::PatternBlock();
        RequestTest::SetUp();
    }
};

// One row per request: what it reads set to usable values, and the fields it may write.
struct Row {
    int32_t request;
    bool describeFirst;  // run 110 before, so that there are lists to free
    void (*inputs)(Render3DRequest& block, uint8_t* pixels);
    std::vector<Field> out;
};

void PrintTo(const Row& row, std::ostream* out) { *out << "request " << row.request; }

void NoInputs(Render3DRequest&, uint8_t*) {}

void BandInputs(Render3DRequest& block, uint8_t* pixels) {
    block.renderTarget.pixels = pixels;
    block.renderTarget.rowBytes = kSize * 4;
    block.renderTarget.top = 0;
    block.renderTarget.left = 0;
    block.renderTarget.bottom = kSize;
    block.renderTarget.right = kSize;
    block.halfResolution = 0;
    block.time = 0.5;
}

void PoseInputs(Render3DRequest& block, uint8_t*) {
    block.modelPose = PoseRecord{};
    block.modelPose.rotationY = 30;
}

void CameraInputs(Render3DRequest& block, uint8_t*) {
    block.cameraPose = PoseRecord{};
    block.cameraPose.translationZ = 8;
    block.fieldOfView = 45;
    block.zoom = 1;
    block.orthographic = 0;
}

void SchemeInputs(Render3DRequest& block, uint8_t*) { block.lightScheme = 3; }

void ModeInputs(Render3DRequest& block, uint8_t*) {
    block.renderMode = 6;
    for (int i = 0; i < 3; ++i) {
        block.renderColor1[i] = 1;
        block.renderColor2[i] = 0;
    }
    block.renderValue1 = 1;
    block.renderValue2 = 2;
    block.renderValue3 = 80;
}

void LightInputs(Render3DRequest& block, uint8_t*) {
    block.lights = LightSettings{};
    block.lights.lightValues[0] = 1;
    block.lights.lightFactor = 0.5;
}

void TextureInputs(Render3DRequest& block, uint8_t*) {
    block.textureIndex = 1;
    const char16_t path[] = u"C:\\maps\\new.png";
    std::memcpy(block.texturePath, path, sizeof path);
    block.textureImage.width = 4;
    block.textureImage.height = 2;
}

void ScaleInputs(Render3DRequest& block, uint8_t*) {
    block.scaleX = 1;
    block.scaleY = 2;
    block.scaleZ = 3;
}

const std::vector<Field> kLoadOut = {REQUEST_FIELD(sourceData), REQUEST_FIELD(sourceSize), REQUEST_FIELD(wrapper),
                                     REQUEST_FIELD(hardwareRendering), REQUEST_FIELD(loadBounds)};

const std::vector<Field> kReleaseOut = {
    REQUEST_FIELD(sourceData),          REQUEST_FIELD(sourceSize),       REQUEST_FIELD(textureCount),
    REQUEST_FIELD(textureNames),        REQUEST_FIELD(texturePngPaths),  REQUEST_FIELD(textureValues),
    REQUEST_FIELD(wrapper),             REQUEST_FIELD(renderModeNameCount), REQUEST_FIELD(renderModeNames),
    REQUEST_FIELD(lightSchemeNameCount), REQUEST_FIELD(lightSchemeNames)};

const std::vector<Field> kDescribeOut = {
    REQUEST_FIELD(duration),       REQUEST_FIELD(reserved36),     REQUEST_FIELD(textureCount),
    REQUEST_FIELD(textureNames),   REQUEST_FIELD(texturePngPaths), REQUEST_FIELD(textureValues),
    REQUEST_FIELD(renderTarget.planeMap), REQUEST_FIELD(cameraPose), REQUEST_FIELD(fieldOfView),
    REQUEST_FIELD(scaleX),         REQUEST_FIELD(scaleY),         REQUEST_FIELD(scaleZ),
    REQUEST_FIELD(modelPose),      REQUEST_FIELD(orthographic),   REQUEST_FIELD(renderMode),
    REQUEST_FIELD(lightScheme),    REQUEST_FIELD(time),           REQUEST_FIELD(lights),
    REQUEST_FIELD(renderColor1),   REQUEST_FIELD(renderColor2),   REQUEST_FIELD(renderValue1),
    REQUEST_FIELD(renderValue2),   REQUEST_FIELD(renderValue3),   REQUEST_FIELD(zoom),
    REQUEST_FIELD(currentBounds),  REQUEST_FIELD(describedFlag1), REQUEST_FIELD(describedFlag2),
    REQUEST_FIELD(renderModeNameCount), REQUEST_FIELD(renderModeNames), REQUEST_FIELD(lightSchemeNameCount),
    REQUEST_FIELD(lightSchemeNames)};

const Row kRows[] = {
    {101, false, BandInputs, {}},
    {102, true, NoInputs, kReleaseOut},
    {103, false, PoseInputs, {REQUEST_FIELD(currentBounds)}},
    {104, false, CameraInputs, {}},
    {105, false, SchemeInputs, {}},
    {106, false, ModeInputs, {}},
    {107, false, LightInputs, {}},
    {108, false, TextureInputs, {}},
    {109, false, ScaleInputs, {}},
    {110, false, NoInputs, kDescribeOut},
    {110, true, NoInputs, kDescribeOut},
    {111, false, NoInputs, {}},
    {112, false, NoInputs, {REQUEST_FIELD(sourceData), REQUEST_FIELD(sourceSize), REQUEST_FIELD(loadBounds)}},
    {113, false, TextureInputs,
     {REQUEST_FIELD(textureImage.pixels), REQUEST_FIELD(textureImage.rowBytes), REQUEST_FIELD(textureImage.planeMap)}},
    {114, false, TextureInputs, {}},
    {115, false, TextureInputs, {}},
    {116, false, NoInputs, {}},
};

class EachRequest : public Block, public testing::WithParamInterface<Row> {};

TEST_P(EachRequest, WritesOnlyItsOwnFields) {
    const Row& row = GetParam();
    Load();
    if (row.describeFirst) {
        ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    }
    row.inputs(*block, pixels.data());
    const Render3DRequest before = *block;
    const size_t callsBefore = library.Last()->calls.size();
    EXPECT_EQ(DispatchRequest3D(row.request, block.get()), 0);
    EXPECT_EQ(request_test::ChangedOutside(before, *block, row.out), std::vector<std::string>());
    if (row.request != 102 && row.request != 111 && row.request != 112) {
        EXPECT_GT(library.Last()->calls.size(), callsBefore) << "the request reached the runtime";
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, EachRequest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::to_string(info.param.request) + (info.param.describeFirst ? "_described" : "");
                         });

TEST_F(Block, LoadWritesOnlyItsOwnFields) {
    const Render3DRequest before = *block;
    EXPECT_EQ(DispatchRequest3D(100, block.get()), 0);
    EXPECT_EQ(request_test::ChangedOutside(before, *block, kLoadOut), std::vector<std::string>());
    EXPECT_EQ(block->sourceSize, 4u);
    EXPECT_EQ(library.live.size(), 1u);
}

// Requests 101 and 103 to 116 without a wrapper of the module's, and every request on no block.
TEST_F(Block, WithoutAWrapperRequestsDoNothing) {
    RuntimeWrapper* const foreign = block->wrapper;  // the pattern: not a wrapper the module made
    for (int32_t request = 101; request <= 116; ++request) {
        if (request == 102 || request == 112) continue;
        Render3DRequest copy = *block;
        copy.wrapper = foreign;
        TextureInputs(copy, nullptr);
        BandInputs(copy, pixels.data());
        const Render3DRequest before = copy;
        EXPECT_EQ(DispatchRequest3D(request, &copy), 0);
        EXPECT_EQ(std::memcmp(&before, &copy, sizeof copy), 0) << "request " << request;
    }
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0x33));
    for (int32_t request = 100; request <= 116; ++request) EXPECT_EQ(DispatchRequest3D(request, nullptr), 0);
    EXPECT_TRUE(library.live.empty());
}

TEST_F(Block, NumbersOutsideTheRequestsFailAndOnlyTheLow16BitsCount) {
    for (int32_t request : {99, 117, 0, -1, 0x10075, 20}) {
        const Render3DRequest before = *block;
        EXPECT_EQ(DispatchRequest3D(request, block.get()), kFailed) << request;
        EXPECT_EQ(std::memcmp(&before, block.get(), sizeof before), 0);
    }
    EXPECT_EQ(DispatchRequest3D(0x10064, block.get()), 0);
    EXPECT_EQ(library.live.size(), 1u) << "65636 is request 100";
}

TEST_F(Block, ModelPoseWritesTheBoundsMinMaxCentrePerAxis) {
    library.prepare = [](FakeRuntime& runtime) {
        request_test::TwoTextures(runtime);
        runtime.Report(PropBounds, RuntimeBounds{{2, 4, 6}, {-1, -2, -3}});
    };
    Load();
    PoseInputs(*block, nullptr);
    ASSERT_EQ(DispatchRequest3D(103, block.get()), 0);
    const BoundsRecord& bounds = block->currentBounds;
    const double expected[9] = {-1, 2, 0.5, -2, 4, 1, -3, 6, 1.5};
    EXPECT_EQ(std::memcmp(&bounds, expected, sizeof expected), 0);
}

TEST_F(Block, RenderModePassesTheValuesAtTheirPlaces) {
    Load();
    ModeInputs(*block, nullptr);
    block->renderValue1 = 11;
    block->renderValue2 = 22;
    block->renderValue3 = 33;
    ASSERT_EQ(DispatchRequest3D(106, block.get()), 0);
    const std::vector<PropertyWrite> writes = library.Last()->WritesOf(PropRenderMode);
    ASSERT_FALSE(writes.empty());
    const auto record = writes.back().As<RuntimeRenderModeRecord>();
    EXPECT_EQ(record.renderModeValue, 6);
    EXPECT_EQ(record.renderValue1, 11);
    EXPECT_EQ(record.renderValue2, 22);
    EXPECT_EQ(record.renderValue3, 33);
}

// What a handler wrote before an exception stays; a half-made list never reaches the block.
TEST_F(Block, AnExceptionAnswersFailureAndLeavesNoHalfMadeLists) {
    Load();
    library.Last()->nameThrows = true;
    const Render3DRequest before = *block;
    EXPECT_EQ(DispatchRequest3D(110, block.get()), kFailed);
    EXPECT_EQ(std::memcmp(&before, block.get(), sizeof before), 0);
    library.Last()->nameThrows = false;
    EXPECT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(block->textureCount, 2u);
}

}  // namespace
