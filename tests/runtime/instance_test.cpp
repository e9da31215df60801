/*
 * Builds small scenes in memory, loads them into an instance and checks return codes, property
 * records and rendered pixels. Loading copies the scene, so a test may drop its records
 * afterwards, and must load again for later edits to them to count. Properties set on the instance
 * stay in force for the renders that follow, while time, band flag and view are set anew by
 * RenderImage for every band. Pixels are four bytes, blue first and alpha last, and without a
 * background colour the uncovered ones have alpha 0.
 */
#include <array>
#include <cstring>
#include <limits>

#include "tests/runtime/instance_fixture.h"

namespace {

// Width and height of the images here; Pixel relies on it for its row length.
const int32_t kSize = 24;

scenes::ScenePtr SquareScene() {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingLambert);
    scenes::AddSquare(scene.get(), 1.0, 0.0, 0);
    return scene;
}

// Points into `image`, so the vector must outlive the use of the result. With rows of 24 pixels,
// the centre (12, 12) starts at byte (12 * 24 + 12) * 4 = 1200.
const uint8_t* Pixel(const std::vector<uint8_t>& image, int32_t x, int32_t y) { return &image[(y * kSize + x) * 4]; }

TEST_F(InstanceTest, CellLoadsAndRendersIntoBandsAlike) {
    scenes::ScenePtr scene = SquareScene();
    ASSERT_TRUE(LoadCell(scene.get()));
    std::vector<uint8_t> whole = RenderImage(kSize, kSize);
    EXPECT_EQ(Pixel(whole, kSize / 2, kSize / 2)[3], 255);
    EXPECT_EQ(Pixel(whole, 0, 0)[3], 0);
    // Single rows, bands that do not divide the height, and a band taller than the image, which
    // RenderImage cuts to 24 rows. Each must give the same bytes as one pass, so nothing drawn may
    // depend on where a band starts.
    for (int32_t rows : {1, 7, 64}) EXPECT_TRUE(RenderImage(kSize, kSize, rows) == whole) << rows;
    // The "hardware" renderer supersamples, in bands alike as well.
    std::vector<uint8_t> hardware = RenderImage(kSize, kSize, 0, true);
    EXPECT_TRUE(RenderImage(kSize, kSize, 5, true) == hardware);
    EXPECT_EQ(Pixel(hardware, kSize / 2, kSize / 2)[3], 255);
}

TEST_F(InstanceTest, TheCopyOutlivesTheRecords) {
    scenes::ScenePtr scene = SquareScene();
    ASSERT_TRUE(LoadCell(scene.get()));
    // The cell's bytes carry only the address of the scene, so a render that still went back to
    // the records would now read freed memory.
    scene.reset();
    std::vector<uint8_t> image = RenderImage(kSize, kSize);
    EXPECT_EQ(Pixel(image, kSize / 2, kSize / 2)[3], 255);
}

TEST_F(InstanceTest, StreamsThatAreNoSceneAreRefused) {
    scenes::ScenePtr scene = SquareScene();
    // A valid cell, reused below with its name or its length spoiled, so that each of those cases
    // has just one reason to be refused.
    std::vector<uint8_t> cell = streams::CellBytes(scene.get());
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string name;
    } cases[] = {
        {std::vector<uint8_t>(4, 0), u"a.dae.p3d"},                        // a null scene address
        {{cell[0], cell[1], cell[2], cell[3], 0}, u"a.dae.p3d"},           // five bytes
        {cell, u"a.dae"},                                                  // no ".p3d": document bytes
        {cell, u"a.dae.P3D"},                                              // the suffix is exact
        {{'<', '?', 'x', 'm', 'l', '>'}, u"a.dae"},                        // a document, unread for now
        {{}, u""},
    };
    for (Case& c : cases) {
        streams::TestStream stream(c.bytes, c.name);
        EXPECT_EQ(v_->LoadStream(instance_, stream.AsStream(), 0, 0), 0);
        // A refusal must hand back its references as well, since the stream ends with this
        // iteration.
        EXPECT_EQ(stream.references(), 1);
    }
    EXPECT_EQ(v_->LoadStream(instance_, nullptr, 0, 0), 0);
    // No root node: none of the refused loads left a partial scene behind.
    EXPECT_EQ(v_->GetRootNode(instance_), nullptr);
}

TEST_F(InstanceTest, GetReturnsWhatTheLastSetStored) {
    // The temporary scene is gone once this statement ends; what follows works on the instance's
    // copy.
    ASSERT_TRUE(LoadCell(SquareScene().get()));
    struct Case {
        int32_t property;
        size_t size;
    } cases[] = {{PropBackgroundColor, 32}, {PropLightMode, 4},  {PropLights, 280}, {PropCamera, 224},
                 {PropBandFlag, 1},         {PropRenderMode, 80}, {PropTime, 8}};
    for (const Case& c : cases) {
        std::vector<uint8_t> record(c.size);
        // Neighbouring bytes differ by 7 (modulo 256), so a shifted or shortened copy shows up.
        // The values make no sense as settings, which is why nothing is rendered with them.
        for (size_t i = 0; i < c.size; ++i) record[i] = static_cast<uint8_t>(i * 7 + c.property);
        if (c.property == PropLights) record[148] = 0;  // the first flag up would only mark a query
        EXPECT_EQ(v_->SetProperty(instance_, c.property, record.data()), 1) << c.property;
        // Eight spare bytes of 0xEE follow the record; the first of them must survive the get.
        std::vector<uint8_t> back(c.size + 8, 0xEE);
        EXPECT_EQ(v_->GetProperty(instance_, c.property, back.data(), 0), 1);
        EXPECT_TRUE(std::equal(record.begin(), record.end(), back.begin())) << c.property;
        EXPECT_EQ(back[c.size], 0xEE) << "wrote past the record of " << c.property;
    }
    // Unknown properties: refused, and the caller's record stays as it was.
    for (int32_t property : {1, 3, 18, 36, 1000, -1}) {
        uint8_t record[64];
        std::memset(record, 0x5A, sizeof record);
        EXPECT_EQ(v_->GetProperty(instance_, property, record, 0), 0);
        EXPECT_EQ(v_->SetProperty(instance_, property, record), 0);
        for (uint8_t b : record) ASSERT_EQ(b, 0x5A);
    }
}

// Setting a query record must leave the stored lights alone, and writing back what was read must
// restore the same bytes and the same picture.
TEST_F(InstanceTest, ReadingTheLightsChangesNothing) {
    ASSERT_TRUE(LoadCell(SquareScene().get()));
    RuntimeLightRecord set;
    set.SetDefaults();
    set.lightValues[0] = 0.5;
    set.lightFactor = 0.25;
    set.lightMatrix[1] = 0.5;
    ASSERT_EQ(v_->SetProperty(instance_, PropLights, &set), 1);
    std::vector<uint8_t> before = RenderImage(kSize, kSize);

    // The module's read: defaults with the first flag up, get, then what was read with it down.
    RuntimeLightRecord query;
    query.SetDefaults();
    query.lightFlag1 = 1;
    // If this were stored like an ordinary set, the get below would return the defaults instead of
    // 0.5 and 0.25.
    v_->SetProperty(instance_, PropLights, &query);
    RuntimeLightRecord read;
    ASSERT_EQ(v_->GetProperty(instance_, PropLights, &read, 0), 1);
    EXPECT_EQ(read.lightValues[0], 0.5);
    EXPECT_EQ(read.lightFactor, 0.25);
    EXPECT_EQ(read.lightMatrix[1], 0.5);
    // The flag is lowered before writing back, so the final record can equal `set`, which was
    // stored with the defaults' flag.
    read.lightFlag1 = 0;
    v_->SetProperty(instance_, PropLights, &read);

    RuntimeLightRecord after;
    v_->GetProperty(instance_, PropLights, &after, 0);
    EXPECT_EQ(std::memcmp(&after, &set, sizeof set), 0);
    EXPECT_TRUE(RenderImage(kSize, kSize) == before);
}

// Only the module's read marks a query; a set with the first flag raised is a set like any other.
TEST_F(InstanceTest, ASetWithTheFirstFlagRaisedApplies) {
    ASSERT_TRUE(LoadCell(SquareScene().get()));
    RuntimeLightRecord set;
    set.SetDefaults();
    set.lightValues[0] = 0.5;
    set.lightFactor = 0.25;
    set.lightFlag1 = 1;
    set.lightFlag3 = 0;
    ASSERT_EQ(v_->SetProperty(instance_, PropLights, &set), 1);
    RuntimeLightRecord read;
    ASSERT_EQ(v_->GetProperty(instance_, PropLights, &read, 0), 1);
    EXPECT_EQ(std::memcmp(&read, &set, sizeof set), 0);
}

TEST_F(InstanceTest, BoundsComeMaximumFirstAndFollowTheRootMatrix) {
    RuntimeBounds bounds;
    // Filled with a pattern so that the zeros checked next must have been written by the get.
    std::memset(&bounds, 0x5A, sizeof bounds);
    ASSERT_EQ(v_->GetProperty(instance_, PropBounds, &bounds, 0), 1);
    for (double d : bounds.boundsMax) EXPECT_EQ(d, 0.0);  // no scene: all zero

    scenes::ScenePtr scene = scenes::NewScene();
    MeshRecord* mesh = scenes::AddMesh(scene.get(), {{0, 0, 0}, {2, 4, 6}, {1, 1, 1}}, {{0, 1, 2}});
    mesh->hasMatrix = 1;
    // Indices 0, 5, 10 and 15 are the diagonal, which makes this the identity. The translation
    // sits in elements 12 to 14, so x from 0 to 2 becomes 10 to 12.
    for (int i = 0; i < 16; ++i) mesh->matrix[i] = i % 5 == 0 ? 1.0 : 0.0;
    mesh->matrix[12] = 10;  // moved along x
    MeshRecord* hidden = scenes::AddMesh(scene.get(), {{-50, -50, -50}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // Were hidden meshes counted, the minimum would drop to -50 on each axis.
    hidden->hidden = 1;
    ASSERT_TRUE(LoadCell(scene.get()));
    v_->GetProperty(instance_, PropBounds, &bounds, 0);
    const double expectedMax[3] = {12, 4, 6}, expectedMin[3] = {10, 0, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bounds.boundsMax[i], expectedMax[i]);
        EXPECT_EQ(bounds.boundsMin[i], expectedMin[i]);
    }
    const double scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    RuntimeNode* root = v_->GetRootNode(instance_);
    ASSERT_NE(root, nullptr);
    // The root's matrix applies after the mesh's own: x from 10 to 12 doubles to 20 to 24. In the
    // other order the maximum would be 2 * 2 + 10 = 14.
    EXPECT_EQ(v_->SetNodeMatrix(instance_, root, 9, scale, 0), 1);
    v_->GetProperty(instance_, PropBounds, &bounds, 0);
    EXPECT_EQ(bounds.boundsMax[0], 24);
    EXPECT_EQ(bounds.boundsMin[0], 20);
    double bad[16];
    std::memcpy(bad, scale, sizeof bad);
    // One element that is not a number is enough to have the whole matrix refused.
    bad[3] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(v_->SetNodeMatrix(instance_, root, 9, bad, 0), 0);
    EXPECT_EQ(v_->SetNodeMatrix(instance_, nullptr, 9, scale, 0), 0);
}

TEST_F(InstanceTest, TimeRangeSpansTheKeysAtTheSceneRate) {
    scenes::ScenePtr scene = SquareScene();
    scene->framesPerSecond = 30;
    KeyFrameSet* set = NewKeyFrameSet();
    AppendToList(&scene->keyFrameSets, set);
    KeyTrack* track = NewKeyTrack(0, 3);
    // The frames are out of order on purpose: at 30 frames a second, 15 and 45 give 0.5 and 1.5
    // seconds, while taking the last key as the end would give 1.0.
    track->keys[0].frame = 15;
    track->keys[1].frame = 45;
    track->keys[2].frame = 30;
    AppendToList(&set->positionTracks, track);
    ASSERT_TRUE(LoadCell(scene.get()));
    RuntimeTimeRange range{};
    ASSERT_EQ(v_->GetProperty(instance_, PropTimeRange, &range, 0), 1);
    EXPECT_DOUBLE_EQ(range.startTime, 0.5);
    EXPECT_DOUBLE_EQ(range.endTime, 1.5);
}

TEST_F(InstanceTest, RenderersAreTheDefaultAndSoftware) {
    ASSERT_EQ(v_->GetRendererCount(instance_), 2);
    RendererInfo first, second, chosen;
    ASSERT_EQ(v_->GetRendererInfo(instance_, 0, &first), 1);
    ASSERT_EQ(v_->GetRendererInfo(instance_, 1, &second), 1);
    EXPECT_EQ(v_->GetRendererInfo(instance_, 2, &chosen), 0);
    EXPECT_EQ(first.software, 0);
    // Nine bytes take in the terminating zero, so a longer name starting with "Software" fails.
    EXPECT_EQ(std::memcmp(second.name, "Software", 9), 0);
    EXPECT_EQ(second.software, 1);
    v_->GetDefaultRenderer(instance_, &chosen);
    EXPECT_EQ(chosen.id, first.id);
    // Renderers are selected by the id in their info record, not by their index.
    v_->SelectRenderer(instance_, second.id);
    v_->GetCurrentRenderer(instance_, &chosen);
    EXPECT_EQ(chosen.id, second.id);
}

TEST_F(InstanceTest, SlotsTheModuleNeverCallsSaySo) {
    using Untyped = int32_t(ZQ_THISCALL*)(RuntimeInstance*);
    // Reads the table as a plain array of function pointers, so slot numbers count from zero in
    // declaration order. The call passes the instance alone, which suits only slots that take no
    // further argument.
    const void* const* slots = reinterpret_cast<const void* const*>(v_);
    for (int32_t slot : {1, 11, 14, 33, 36, 44, 67, 79}) {
        auto call = reinterpret_cast<Untyped>(const_cast<void*>(slots[slot]));
        EXPECT_EQ(call(instance_), 0);
        std::string digits = std::to_string(slot);
        // Said matches prefixes, so the text for slot 11 would also satisfy the check for slot 1.
        // Slot 1 must therefore stay ahead of 11 and 14 in the list.
        EXPECT_TRUE(Said(u"unexpected slot " + std::u16string(digits.begin(), digits.end()))) << slot;
    }
}

TEST_F(InstanceTest, LightModesChooseTheLights) {
    scenes::ScenePtr scene = SquareScene();
    // A file light from behind: the file's lights leave the face dark, the white rig lights it.
    scenes::AddLight(scene.get(), kLightDirectional, {0, 0, -5}, {0, 0, 0});
    scene->meshes->meshFlags = kMeshSingleSided;
    scene->meshes->faces[0].faceFlags = kFaceFlagsSingleSided;
    ASSERT_TRUE(LoadCell(scene.get()));
    // Starts from the stored record, so that the factor is the only thing changed. It is zeroed to
    // keep light that does not depend on direction from brightening the dark cases.
    RuntimeLightRecord noAmbient;
    ASSERT_EQ(v_->GetProperty(instance_, PropLights, &noAmbient, 0), 1);
    noAmbient.lightFactor = 0.0;
    ASSERT_EQ(v_->SetProperty(instance_, PropLights, &noAmbient), 1);
    // Sum of the three colour bytes at the centre, 0 to 765. The mode stays set after the call, so
    // each call must give its own.
    auto centre = [&](int32_t mode) {
        v_->SetProperty(instance_, PropLightMode, &mode);
        std::vector<uint8_t> image = RenderImage(kSize, kSize);
        const uint8_t* p = Pixel(image, kSize / 2, kSize / 2);
        return p[0] + p[1] + p[2];
    };
    EXPECT_LT(centre(-2), 10);
    EXPECT_GT(centre(1), 300);
    EXPECT_LT(centre(-1), 10);
}

TEST_F(InstanceTest, CameraPropertyPlacesTheView) {
    ASSERT_TRUE(LoadCell(SquareScene().get()));
    RuntimeCameraRecord camera;
    // Read before any camera was set: the record holds the view the instance chose itself, and the
    // render below shows that it has the square at its centre.
    ASSERT_EQ(v_->GetProperty(instance_, PropCamera, &camera, 0), 1);
    std::vector<uint8_t> framed = RenderImage(kSize, kSize);
    EXPECT_EQ(Pixel(framed, kSize / 2, kSize / 2)[3], 255);
    // Turned away from the scene: nothing left to see.
    camera.cameraMatrix[12] += 100;
    // Element 12 is the x of the eye, so the eye moves 100 units sideways and keeps its direction.
    v_->SetProperty(instance_, PropCamera, &camera);
    std::vector<uint8_t> away = RenderImage(kSize, kSize);
    for (size_t i = 3; i < away.size(); i += 4) ASSERT_EQ(away[i], 0);
}

TEST_F(InstanceTest, WireframeModeDrawsEdgesInTheLineColour) {
    ASSERT_TRUE(LoadCell(SquareScene().get()));
    RuntimeRenderModeRecord mode;
    ASSERT_EQ(v_->GetProperty(instance_, PropRenderMode, &mode, 0), 1);
    mode.renderModeValue = 6;
    mode.renderColor2[0] = 1;  // red lines
    v_->SetProperty(instance_, PropRenderMode, &mode);
    RuntimeBackgroundColor background{{0, 0, 1, 1}};
    v_->SetProperty(instance_, PropBackgroundColor, &background);
    std::vector<uint8_t> image = RenderImage(kSize, kSize);
    EXPECT_EQ(Pixel(image, kSize / 2, kSize / 2)[0], 255);  // interior: the blue background
    int red = 0;
    // Counts only pure red pixels; an edge pixel mixed with the blue background is left out.
    for (size_t i = 0; i < image.size(); i += 4) red += image[i + 2] == 255 && image[i] == 0;
    EXPECT_GT(red, 8);
}

TEST_F(InstanceTest, RenderModeRecordGivesColoursAndValues) {
    ASSERT_TRUE(LoadCell(SquareScene().get()));
    RuntimeBackgroundColor background{{0, 0, 1, 1}};
    v_->SetProperty(instance_, PropBackgroundColor, &background);
    RuntimeRenderModeRecord mode;
    ASSERT_EQ(v_->GetProperty(instance_, PropRenderMode, &mode, 0), 1);
    // Changes the one record captured by reference and sets it whole, so each call replaces the
    // colours and values of the one before.
    auto draw = [&](int32_t value, std::array<double, 3> fill, double v1, double v2) {
        mode.renderModeValue = value;
        std::copy(fill.begin(), fill.end(), mode.renderColor1);
        mode.renderColor2[0] = 0;
        mode.renderColor2[1] = 1;  // green lines
        mode.renderColor2[2] = 0;
        mode.renderValue1 = v1;
        mode.renderValue2 = v2;
        v_->SetProperty(instance_, PropRenderMode, &mode);
        return RenderImage(kSize, kSize);
    };
    auto green = [](const std::vector<uint8_t>& image) {
        int n = 0;
        for (size_t i = 0; i < image.size(); i += 4) n += image[i] == 0 && image[i + 1] == 255 && image[i + 2] == 0;
        return n;
    };
    // Bounding box edges in the second colour, as wide as the first value.
    int thin = green(draw(1, {1, 1, 1}, 1, 1));
    EXPECT_GT(thin, 8);
    // Lines three wide should cover about three times the pixels; the factor of two leaves room
    // for overlap at the corners.
    EXPECT_GT(green(draw(1, {1, 1, 1}, 3, 1)), thin * 2);
    // Its see-through faces in the first colour, at the opacity the second value gives.
    std::vector<uint8_t> tinted = draw(2, {1, 0, 0}, 1, 1);
    const uint8_t* half = Pixel(tinted, kSize / 2, kSize / 2);
    EXPECT_NEAR(half[2], 191, 2);  // red over blue, twice at one half: front face and back face
    EXPECT_NEAR(half[0], 64, 2);
    // A second value of 2 makes the faces fully transparent, so the centre keeps the pure blue
    // background.
    std::vector<uint8_t> clear = draw(2, {1, 0, 0}, 1, 2);
    EXPECT_EQ(Pixel(clear, kSize / 2, kSize / 2)[0], 255);
    EXPECT_EQ(Pixel(clear, kSize / 2, kSize / 2)[2], 0);
}

TEST_F(InstanceTest, TheScenesFirstCameraGivesTheView) {
    scenes::ScenePtr scene = SquareScene();
    CameraRecord* camera = NewCameraRecord(scene.get());
    camera->positionZ = 5;
    camera->lens = 30;  // degrees
    camera->orthographic = 1;
    // A decoy on the other side of the square: if it were used, element 14 below would be -5.
    CameraRecord* second = NewCameraRecord(scene.get());
    second->positionZ = -5;
    ASSERT_TRUE(LoadCell(scene.get()));
    RuntimeCameraRecord record;
    ASSERT_EQ(v_->GetProperty(instance_, PropCamera, &record, 0), 1);
    EXPECT_EQ(record.projection, 1);
    // The scene gives the angle in degrees and the property in radians: 30 becomes about 0.5236.
    EXPECT_NEAR(record.fovRadians, 30 * 3.14159265358979323846 / 180, 1e-12);
    EXPECT_EQ(record.cameraMatrix[14], 5);  // the eye
    EXPECT_EQ(record.cameraMatrix[10], 1);  // looking down -Z
    EXPECT_EQ(Pixel(RenderImage(kSize, kSize), kSize / 2, kSize / 2)[3], 255);

    // Looking away from the square: nothing to see.
    camera->targetZ = 10;
    camera->orthographic = 0;
    // Loads into the same instance again, since the edits to the camera record do not reach the
    // copy made earlier. The eye at z = 5 now faces z = 10, with the square behind it.
    ASSERT_TRUE(LoadCell(scene.get()));
    std::vector<uint8_t> away = RenderImage(kSize, kSize);
    for (size_t i = 3; i < away.size(); i += 4) ASSERT_EQ(away[i], 0);
}

}  // namespace
