/*
 * Checks cameras and lights in both directions between COLLADA documents and scene records. The
 * import tests parse small documents or conformance files and compare the records they give. The
 * export tests fill a scene with records, write it, check the text against the schema and read it
 * back. Their fixture keeps the written text, so its lookats can be inspected only after the round
 * trip has run. The last test checks the two bank angle helpers against each other without any
 * document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "collada/camera_orientation.h"
#include "collada/kit/camera.h"
#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/light.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada_fixture.h"

namespace {

using fixture::Dae;
using fixture::Parse;
using fixture::VisualScene;

// Vertical view 30 with aspect ratio 1.5; the placement test expects the product, 45, as the lens.
const char kCamera[] = R"(<library_cameras><camera id="cam"><optics><technique_common><perspective>
  <yfov>30</yfov><aspect_ratio>1.5</aspect_ratio></perspective></technique_common></optics></camera></library_cameras>)";

// One node with the given transforms ahead of the camera instance, so together they make up the
// camera's world matrix.
fixture::Scene CameraAt(const std::string& transforms) {
    return Parse(Dae(std::string(kCamera) + VisualScene("<node id=\"n\">" + transforms + "<instance_camera url=\"#cam\"/></node>")));
}

// The expected target is the position plus the node's transformed -Z axis, scale included. At (1,
// 2, 3) with scale 2 it lies two units away at (1, 2, 1). A 30 degree turn about Y gives (-sin 30,
// 0, -cos 30).
TEST(ImportCamera, PlacementFromTheNodesWorldMatrix) {
    struct Case {
        const char* transforms;
        double position[3];
        double target[3];
        // Degrees, with the sign opposite to a turn about local +Z: rotating by -30 gives a bank
        // of 30, rotating by 45 gives -45.
        double bank;
    } cases[] = {
        {"", {0, 0, 0}, {0, 0, -1}, 0},
        // Turning about Y changes the view, not the roll.
        {"<rotate>0 1 0 30</rotate>", {0, 0, 0}, {-0.5, 0, -0.8660254}, 0},
        // The position is the node's origin; the scale does not move it.
        {"<translate>1 2 3</translate><scale>2 2 2</scale>", {1, 2, 3}, {1, 2, 1}, 0},
        // A turn about the view axis (local -Z) is the bank.
        {"<rotate>0 0 1 -30</rotate>", {0, 0, 0}, {0, 0, -1}, 30},
        {"<rotate>0 1 0 90</rotate><rotate>0 0 1 45</rotate>", {0, 0, 0}, {-1, 0, 0}, -45},
        // Non-uniform scale with a turn: finite, the view unchanged by the scale's direction.
        {"<rotate>0 1 0 36.87</rotate><scale>1 1 2</scale>", {0, 0, 0}, {-1.2, 0, -1.6}, 0},
        // Looking straight down: the roll is taken from world -Z.
        {"<lookat>0 10 0  0 0 0  0 0 -1</lookat>", {0, 10, 0}, {0, 9, 0}, 0},
    };
    for (const Case& c : cases) {
        fixture::Scene scene = CameraAt(c.transforms);
        ASSERT_NE(scene, nullptr) << c.transforms;
        const CameraRecord* camera = scene->cameras;
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->positionX, c.position[0], 1e-4) << c.transforms;
        EXPECT_NEAR(camera->positionY, c.position[1], 1e-4) << c.transforms;
        EXPECT_NEAR(camera->positionZ, c.position[2], 1e-4) << c.transforms;
        EXPECT_NEAR(camera->targetX, c.target[0], 1e-3) << c.transforms;
        EXPECT_NEAR(camera->targetY, c.target[1], 1e-3) << c.transforms;
        EXPECT_NEAR(camera->targetZ, c.target[2], 1e-3) << c.transforms;
        EXPECT_NEAR(camera->bankAngle, c.bank, 1e-3) << c.transforms;
        EXPECT_DOUBLE_EQ(camera->aspectRatio, 1.5);
        EXPECT_NEAR(camera->lens, 45.0, 1e-5);  // yfov x aspect ratio, degrees
        EXPECT_EQ(camera->orthographic, 0);
    }
}

TEST(ImportCamera, NamesAreCutTo79Characters) {
    std::string id(100, 'c');
    std::string text = Dae(std::string(kCamera) + VisualScene("<node><instance_camera url=\"#cam\"/></node>"));
    // The 8 characters are the whole attribute, quotes included. The reference below is changed to
    // the same long id, or the instance would no longer find its camera.
    text.replace(text.find("id=\"cam\""), 8, "id=\"" + id + "\"");
    text.replace(text.find("#cam"), 4, "#" + id);
    fixture::Scene scene = Parse(text);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->cameras, nullptr);
    // The id is one letter repeated, so this comparison really fixes the length of the stored
    // name.
    EXPECT_EQ(fixture::Name(scene->cameras->name), id.substr(0, 79));
}

fixture::Scene Lights(const std::string& lights, const std::string& nodes) {
    return Parse(Dae("<library_lights>" + lights + "</library_lights>" + VisualScene(nodes)));
}

// The two cone angles come from different places: falloff_angle 40 from the common profile becomes
// the falloff, outer_cone 30 from the extra becomes the hotspot. The intensity of 2 becomes the
// multiplier.
std::string Spot(const char* id, const char* constant, const char* linear) {
    return std::string("<light id=\"") + id + "\"><technique_common><spot><color>1 1 1</color><constant_attenuation>" +
           constant + "</constant_attenuation><linear_attenuation>" + linear +
           "</linear_attenuation><falloff_angle>40</falloff_angle></spot></technique_common>"
           "<extra><technique profile=\"FCOLLADA\"><intensity>2</intensity><outer_cone>30</outer_cone></technique></extra></light>";
}

TEST(ImportLight, AmbientLightsSetTheSceneAmbientAndTheLastWins) {
    fixture::Scene scene = Lights(R"(<light id="a1"><technique_common><ambient><color>1 0 0</color></ambient></technique_common></light>
      <light id="a2"><technique_common><ambient><color>0.5 0.25 1</color></ambient></technique_common>
        <extra><technique profile="FCOLLADA"><intensity>2</intensity></technique></extra></light>)",
                                  "<node><instance_light url=\"#a1\"/><instance_light url=\"#a2\"/></node>");
    ASSERT_NE(scene, nullptr);
    // An ambient light leaves no record in the light list; its effect is on the scene alone.
    EXPECT_EQ(scene->lights, nullptr);
    // The second light's colour times its intensity: (0.5, 0.25, 1) x 2 = (1, 0.5, 2). Adding the
    // first light would have made red 2, and blue shows that values above 1 are not clamped.
    EXPECT_DOUBLE_EQ(scene->ambientRed, 1.0);
    EXPECT_DOUBLE_EQ(scene->ambientGreen, 0.5);
    EXPECT_DOUBLE_EQ(scene->ambientBlue, 2.0);
}

TEST(ImportLight, SpotAttenuationBecomesRanges) {
    struct Case {
        const char* constant;
        const char* linear;
        uint8_t on;
        // With constant c and linear l, the inner range is where c + l·d reaches 1 and the outer
        // where it reaches 10. For c = l = 0.5 that is 0.5 / 0.5 = 1 and 9.5 / 0.5 = 19; for 1 and
        // 0.1 it is 0 and 90.
        double inner, outer;
    } cases[] = {
        {"1", "0.1", 1, 0, 90},
        {"0.5", "0.5", 1, 1, 19},
        {"1", "0.00005", 0, 0, 0},  // equivalent to 0: unattenuated
        {"1", "0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        fixture::Scene scene = Lights(Spot("s", c.constant, c.linear),
                                      "<node><translate>1 2 3</translate><instance_light url=\"#s\"/></node>");
        ASSERT_NE(scene, nullptr);
        const LightRecord* light = scene->lights;
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->type, kLightSpot);
        EXPECT_EQ(light->attenuationOn, c.on) << c.linear;
        EXPECT_NEAR(light->innerRange, c.inner, 1e-4) << c.linear;
        EXPECT_NEAR(light->outerRange, c.outer, 1e-4) << c.linear;
        EXPECT_DOUBLE_EQ(light->hotspot, 30);
        EXPECT_DOUBLE_EQ(light->falloff, 40);
        EXPECT_DOUBLE_EQ(light->multiplier, 2);
        EXPECT_DOUBLE_EQ(light->positionZ, 3);
        EXPECT_NEAR(light->targetZ, -97, 1e-4);  // 100 units down local -Z
    }
}

// The conformance suite's camera and light documents, with the values these imports give.
struct CorpusCase {
    const char* file;
    // Decides which list is searched and how the values are read. The folder in the path does not:
    // the point_3_lights entry checks that document's camera.
    bool camera;        // else a light
    // Counted from 0, in the order of the scene's linked list.
    int index;          // in its list
    // Compared for lights only; camera rows carry a 0 that is not read.
    int type;           // lights
    double values[9];   // camera: position, target, bank, lens, aspect; light: position, colour, multiplier, hotspot, falloff
    uint8_t attenuationOn = 0;
    double outerRange = 0;
};

// In the camera rows the target lies one unit from the position, as in 400 and 399, because these
// views carry no scale. Numbers are rounded to about four decimals, which sets the tolerance of
// the comparison.
const CorpusCase kCorpusCases[] = {
    {"library_cameras/camera/_reference/_reference_perspective_no_geometry/_reference_perspective_no_geometry.dae", true, 0, 0, {0, 0, 400, 0, 0, 399, 0, 0.5, 1}, 0, 0},
    {"library_cameras/camera/id/id_period/id_period.dae", true, 0, 0, {0, 0, 800, 0, 0, 799, 0, 36.9999, 1}, 0, 0},
    {"library_cameras/camera/optics/orthographic/optics_orthographic_xmag/optics_orthographic_xmag.dae", true, 0, 0, {0, 0, 400, 0, 0, 399, 0, 50, 1}, 0, 0},
    {"library_cameras/camera/optics/orthographic/optics_orthographic_ymag_aspect_ratio/optics_orthographic_ymag_aspect_ratio.dae", true, 0, 0, {0, 0, 400, 0, 0, 399, 0, 250, 5}, 0, 0},
    {"library_cameras/camera/optics/perspective/optics_perspective_xfov/optics_perspective_xfov.dae", true, 0, 0, {0, 0, 400, 0, 0, 399, 0, 50, 1}, 0, 0},
    {"library_cameras/camera/optics/perspective/optics_perspective_zfar/optics_perspective_zfar.dae", true, 0, 0, {0, 0, 400, 0, 0, 399, 0, 39.8873, 1}, 0, 0},
    {"library_lights/point/point_3_lights/point_3_lights.dae", true, 0, 0, {-0.0698, -0.0349, 399.999, -0.0558, -0.0279, 398.9991, 0, 39.8873, 1}, 0, 0},
    {"library_lights/_reference/_reference_directional_white/_reference_directional_white.dae", false, 0, kLightDirectional, {50, 0, 400, 1, 1, 1, 1, 0, 0}, 0, 0},
    {"library_lights/directional/directional_half_red_light/directional_half_red_light.dae", false, 1, kLightDirectional, {0, 0, 0, 0.5, 0, 0, 1, 0, 0}, 0, 0},
    {"library_lights/point/point_10_lights/point_10_lights.dae", false, 9, kLightPoint, {-37.3792, -34.6977, 75.9731, 0.4, 0.3, 0.5, 1, 0, 0}, 0, 0},
    {"library_lights/point/point_half_green_light/point_half_green_light.dae", false, 1, kLightPoint, {-29.8965, -3.22, 31.3826, 0, 0.5, 0, 1, 0, 0}, 0, 0},
    {"library_lights/spot/spot_red_light/spot_red_light.dae", false, 1, kLightSpot, {-75.8239, 24.0087, 62.0445, 1, 0, 0, 1, 180, 40}, 0, 0},
    {"library_lights/spot/spot_linear_attenuation_light/spot_linear_attenuation_light.dae", false, 1, kLightSpot, {-75.8239, 24.0087, 62.0445, 1, 1, 1, 1, 180, 180}, 1, 1.8},
    {"library_lights/_reference/_reference_spot_falloff_exponent_0/_reference_spot_falloff_exponent_0.dae", false, 1, kLightSpot, {-75.8239, 24.0087, 62.0445, 1, 1, 1, 1, 180, 40}, 0, 0},
    {"library_lights/id/id_3_lights/id_3_lights.dae", false, 2, kLightSpot, {0, 0, 0, 0, 0, 1, 1, 180, 40}, 0, 0},
    {"library_lights/light/multi_light_multi_extra_preservation/multi_light_multi_extra_preservation.dae", false, 0, kLightDirectional, {0, 0, 0, 0.8, 0.8, 0.5, 1, 0, 0}, 0, 0},
};

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A failure
// is recorded here and shows up as a null scene, so callers just move on to the next file.
fixture::Scene ParseCorpusFile(const std::string& relative) {
    std::string path = std::string(DAE_CORPUS_DIR) + "/cts/StandardDataSets/collada/" + relative;
    std::string text;
    EXPECT_TRUE(fixture::ReadFile(platform::FromUtf8(path), text)) << path;
    std::string reason;
    // The document's own path goes along with its text, unlike in the tests that parse text built
    // in memory.
    fixture::Scene scene = Parse(text, &reason, platform::FromUtf8(path).c_str());
    EXPECT_NE(scene, nullptr) << relative << ": " << reason;
    return scene;
}

TEST(ImportCameraAndLight, ConformanceDocumentsGiveTheirValues) {
    for (const CorpusCase& c : kCorpusCases) {
        fixture::Scene scene = ParseCorpusFile(c.file);
        if (!scene) continue;
        std::vector<double> actual;
        if (c.camera) {
            const CameraRecord* camera = scene->cameras;
            // Stops at the end of a list that is too short, so the check below reports a null
            // record and nothing is dereferenced.
            for (int i = 0; i < c.index && camera; ++i) camera = camera->next;
            ASSERT_NE(camera, nullptr) << c.file;
            // The order must match the layout of CorpusCase::values, since the two are compared
            // index by index.
            actual = {camera->positionX, camera->positionY, camera->positionZ, camera->targetX, camera->targetY,
                      camera->targetZ, camera->bankAngle, camera->lens, camera->aspectRatio};
        } else {
            const LightRecord* light = scene->lights;
            for (int i = 0; i < c.index && light; ++i) light = light->next;
            ASSERT_NE(light, nullptr) << c.file;
            EXPECT_EQ(light->type, c.type) << c.file;
            EXPECT_EQ(light->attenuationOn, c.attenuationOn) << c.file;
            EXPECT_NEAR(light->outerRange, c.outerRange, 1e-4) << c.file;
            actual = {light->positionX, light->positionY, light->positionZ, light->colorRed, light->colorGreen,
                      light->colorBlue, light->multiplier, light->hotspot, light->falloff};
        }
        // Half a unit in the fourth decimal is lost by the table's rounding, so 2e-4 leaves a
        // little room beyond that.
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], c.values[i], 2e-4) << c.file << " value " << i;
    }
}

TEST(ImportCameraAndLight, ConformanceAmbientLights) {
    struct Case {
        const char* file;
        double ambient[3];
    } cases[] = {
        {"library_lights/ambient/ambient_half_red_light/ambient_half_red_light.dae", {0.5, 0, 0},},
        {"library_lights/_reference/_reference_ambient_red_blue/_reference_ambient_red_blue.dae", {0.5, 0, 0.5},},
        {"library_lights/light/ambient_one_extra_preservation/ambient_one_extra_preservation.dae", {0.8, 0.8, 0.5},},
        {"library_lights/_reference/_reference_no_lights/_reference_no_lights.dae", {0.1, 0.1, 0.1},},
    };
    for (const Case& c : cases) {
        fixture::Scene scene = ParseCorpusFile(c.file);
        if (!scene) continue;
        // A decimal such as 0.8 is not exact in binary, and a pass through float shifts it by
        // about 1e-8, well inside this tolerance.
        EXPECT_NEAR(scene->ambientRed, c.ambient[0], 1e-6) << c.file;
        EXPECT_NEAR(scene->ambientGreen, c.ambient[1], 1e-6) << c.file;
        EXPECT_NEAR(scene->ambientBlue, c.ambient[2], 1e-6) << c.file;
    }
}

// Scenes of records written and read again.
class CameraLightExport : public ::testing::Test {
protected:
    // Each test starts from its own empty scene with import defaults, owned by scene_.
    void SetUp() override { scene_.reset(SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))))); }

    // The record belongs to the scene and the returned pointer is only for further changes. Both
    // vectors need three elements, and the name has to fit the record's fixed buffer with its
    // terminator.
    CameraRecord* Camera(const char* name, std::vector<double> position, std::vector<double> target, double bank, double lens) {
        CameraRecord* camera = NewCameraRecord(scene_.get());
        std::strcpy(camera->name, name);
        camera->positionX = position[0], camera->positionY = position[1], camera->positionZ = position[2];
        camera->targetX = target[0], camera->targetY = target[1], camera->targetZ = target[2];
        camera->bankAngle = bank;
        camera->lens = lens;
        // Deliberately different from 1, the ratio that is read back, so a ratio carried through
        // the file would be noticed.
        camera->aspectRatio = 1.7;
        return camera;
    }
    // Sets what the light tests have in common. Cones, ranges and the attenuation flag stay as
    // NewLightRecord leaves them until a test changes them through the returned pointer.
    LightRecord* Light(const char* name, int32_t type, std::vector<double> position, std::vector<double> target) {
        LightRecord* light = NewLightRecord(scene_.get());
        std::strcpy(light->name, name);
        light->type = type;
        light->positionX = position[0], light->positionY = position[1], light->positionZ = position[2];
        light->targetX = target[0], light->targetY = target[1], light->targetZ = target[2];
        // Three different channels, so a swapped red and blue would show.
        light->colorRed = 0.25, light->colorGreen = 0.5, light->colorBlue = 1;
        light->multiplier = 1.5;
        return light;
    }

    // Writes the scene, checks the document against the schema, and reads it back.
    fixture::Scene RoundTrip() {
        std::u16string path = fixture::TestFile(u".dae");
        std::string reason;
        EXPECT_TRUE(fixture::Write(scene_.get(), path, &reason)) << reason;
        // The text stays in text_ for LookAts and for tests that parse it again, which is why the
        // file can be removed straight away.
        EXPECT_TRUE(fixture::ReadFile(path, text_));
        platform::RemoveFile(path.c_str());
        // The schema check returns the complaints as text, so an empty result means the document
        // is valid.
        EXPECT_EQ(fixture::SchemaErrors(text_), "");
        fixture::Scene back = Parse(text_, &reason);
        EXPECT_NE(back, nullptr) << reason;
        return back;
    }

    // The up vector of every lookat written.
    std::vector<std::pair<kit::Vector3, kit::Vector3>> LookAts() {
        // Parses the written text with the kit because the records keep only position, target and
        // bank, not the up vector that was written.
        kit::FCDocument document;
        EXPECT_TRUE(document.LoadFromText(u"", text_.c_str(), text_.size()));
        std::vector<std::pair<kit::Vector3, kit::Vector3>> result;
        kit::FCDSceneNode* root = document.GetVisualSceneRoot();
        // Looks at the root's direct children only, without descending further.
        for (size_t i = 0; root && i < root->GetChildrenCount(); ++i)
            for (size_t t = 0; t < root->GetChild(i)->GetTransformCount(); ++t) {
                kit::FCDTransform* transform = root->GetChild(i)->GetTransform(t);
                if (transform->GetType() != kit::TransformType::kLookAt) continue;
                auto* lookAt = static_cast<kit::FCDTLookAt*>(transform);
                // The pair is the view, target minus eye and not normalised, followed by the up
                // vector.
                result.emplace_back(kit::Subtract(lookAt->target, lookAt->eye), lookAt->up);
            }
        return result;
    }

    fixture::Scene scene_;
    // Filled by RoundTrip; LookAts reads it, so the round trip has to come first.
    std::string text_;
};

TEST_F(CameraLightExport, CamerasKeepPlacementBankAndLens) {
    // The views include straight down and straight up, where the usual up direction would lie
    // along the view, and the banks include a negative one and one close to 180.
    struct Case {
        std::vector<double> position, target;
        double bank, lens;
    } cases[] = {
        {{0, 0, 0}, {0, 0, -1}, 0, 45},       {{1, 2, 3}, {1, 2, 2}, 90, 30},   {{5, 0, 5}, {0, 0, 0}, -120, 60},
        {{0, 10, 0}, {0, 9, 0}, 0, 50},       {{0, -3, 0}, {0, 2, 0}, 30, 20},  {{-2, 4, 1}, {3, -1, 2}, 179, 90},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Camera(("cam" + std::to_string(i)).c_str(), cases[i].position, cases[i].target, cases[i].bank, cases[i].lens);
    fixture::Scene back = RoundTrip();
    ASSERT_NE(back, nullptr);
    const CameraRecord* camera = back->cameras;
    int index = 0;
    for (const Case& c : cases) {
        ASSERT_NE(camera, nullptr);
        // Named after the written camera's id.
        EXPECT_EQ(fixture::Name(camera->name), "cam" + std::to_string(index++) + "-object");
        EXPECT_NEAR(camera->positionX, c.position[0], 1e-4);
        EXPECT_NEAR(camera->positionY, c.position[1], 1e-4);
        EXPECT_NEAR(camera->positionZ, c.position[2], 1e-4);
        // The target comes back one unit along the same view.
        kit::Vector3 sent = kit::Normalize({float(c.target[0] - c.position[0]), float(c.target[1] - c.position[1]), float(c.target[2] - c.position[2])});
        kit::Vector3 view{float(camera->targetX - camera->positionX), float(camera->targetY - camera->positionY),
                          float(camera->targetZ - camera->positionZ)};
        EXPECT_NEAR(kit::Length(view), 1.0f, 1e-4f);
        EXPECT_TRUE(kit::IsEquivalent(view, sent)) << c.bank;
        EXPECT_NEAR(camera->bankAngle, c.bank, 1e-3);
        // The lens is written as the vertical view with ratio 1, so the import's product of the
        // two gives the same number back.
        EXPECT_NEAR(camera->lens, c.lens, 1e-4);
        EXPECT_DOUBLE_EQ(camera->aspectRatio, 1.0);  // always written as 1
        camera = camera->next;
    }
    // An up vector parallel to the view would leave the roll undefined; a cosine below 0.999 keeps
    // the two clearly apart.
    for (const auto& [view, up] : LookAts()) EXPECT_LT(std::fabs(kit::Dot(kit::Normalize(view), kit::Normalize(up))), 0.999f);
}

// An eye on its target gives no view: the written view is the camera's own, one unit down -Z,
// and the bank survives.
TEST_F(CameraLightExport, AnEyeOnItsTargetWritesTheDefaultViewAndKeepsTheBank) {
    Camera("cam", {1, 2, 3}, {1, 2, 3}, 30, 45);
    // The light gets the same zero-length view, so the loop below covers a lookat from each kind
    // of object.
    Light("spot", kLightSpot, {4, 5, 6}, {4, 5, 6});
    fixture::Scene back = RoundTrip();
    ASSERT_NE(back, nullptr);
    for (const auto& [view, up] : LookAts()) {
        // The view is compared without normalising, so its length of one unit is checked along
        // with its direction.
        EXPECT_TRUE(kit::IsEquivalent(view, kit::Vector3{0, 0, -1}));
        EXPECT_LT(std::fabs(kit::Dot(view, kit::Normalize(up))), 0.999f);
    }
    const CameraRecord* camera = back->cameras;
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->bankAngle, 30, 1e-3);
    // One unit down -Z from the eye at z = 3.
    EXPECT_NEAR(camera->targetZ, 2, 1e-5);
    ASSERT_NE(back->lights, nullptr);
    // An imported light's target is placed 100 units along its view, here from z = 6 to -94.
    EXPECT_NEAR(back->lights->targetZ, 6 - 100, 1e-3);
}

TEST_F(CameraLightExport, LightsKeepTypeColourIntensityPlacementAndCones) {
    // Targets of the aimed lights are set exactly 100 units from their positions, since that is
    // the distance the import uses; any other distance would not come back unchanged.
    LightRecord* spot = Light("spot", kLightSpot, {1, 2, 3}, {1, 2, -97});
    spot->hotspot = 30;
    spot->falloff = 45;
    spot->attenuationOn = 1;
    spot->innerRange = 0;
    spot->outerRange = 90;
    Light("down", kLightSpot, {0, 10, 0}, {0, -90, 0});  // aimed straight down
    Light("up", kLightDirectional, {0, 0, 0}, {0, 100, 0});
    Light("sun", kLightDirectional, {3, 4, 5}, {3, 4, -95});
    // A point light has no direction. Its target is given as the origin and is expected back as
    // the origin, not 100 units away.
    LightRecord* point = Light("bulb", kLightPoint, {-1, -2, -3}, {0, 0, 0});
    point->attenuationOn = 1;
    point->outerRange = 5;
    fixture::Scene back = RoundTrip();
    ASSERT_NE(back, nullptr);
    struct Expected {
        const char* name;
        int32_t type;
        double position[3], target[3];
    } expected[] = {
        {"spot-object", kLightSpot, {1, 2, 3}, {1, 2, -97}},
        {"down-object", kLightSpot, {0, 10, 0}, {0, -90, 0}},
        {"up-object", kLightDirectional, {0, 0, 0}, {0, 100, 0}},
        {"sun-object", kLightDirectional, {3, 4, 5}, {3, 4, -95}},
        {"bulb-object", kLightPoint, {-1, -2, -3}, {0, 0, 0}},
    };
    const LightRecord* light = back->lights;
    for (const Expected& e : expected) {
        ASSERT_NE(light, nullptr) << e.name;
        EXPECT_EQ(fixture::Name(light->name), e.name);
        EXPECT_EQ(light->type, e.type) << e.name;
        for (int i = 0; i < 3; ++i) {
            // Indexing from the X member relies on X, Y and Z being consecutive doubles in the
            // record; moving them apart would break this loop.
            EXPECT_NEAR((&light->positionX)[i], e.position[i], 1e-3) << e.name;
            EXPECT_NEAR((&light->targetX)[i], e.target[i], 1e-3) << e.name;
        }
        EXPECT_NEAR(light->colorRed, 0.25, 1e-6);
        EXPECT_NEAR(light->colorBlue, 1, 1e-6);
        EXPECT_NEAR(light->multiplier, 1.5, 1e-6);
        light = light->next;
    }
    // Exactly five lights come back, so none was dropped or written twice.
    EXPECT_EQ(light, nullptr);
    const LightRecord* spotBack = back->lights;
    EXPECT_NEAR(spotBack->hotspot, 30, 1e-5);
    EXPECT_NEAR(spotBack->falloff, 45, 1e-5);
    EXPECT_EQ(spotBack->attenuationOn, 1);
    // The ranges make the trip as attenuation factors: 0 and 90 are written as constant 1 and
    // linear 0.1, from which the import works out 0 and 90 again.
    EXPECT_NEAR(spotBack->innerRange, 0, 1e-4);
    EXPECT_NEAR(spotBack->outerRange, 90, 1e-3);
    // Four steps from the head reach the fifth light, the bulb, whose attenuation had been
    // switched on before writing.
    EXPECT_EQ(back->lights->next->next->next->next->attenuationOn, 0);  // a point light is written unattenuated
    for (const auto& [view, up] : LookAts()) EXPECT_LT(std::fabs(kit::Dot(kit::Normalize(view), kit::Normalize(up))), 0.999f);
}

TEST_F(CameraLightExport, WrittenValuesOfCamerasAndLights) {
    Camera("cam", {0, 0, 0}, {0, 0, -1}, 0, 35);
    LightRecord* spot = Light("spot", kLightSpot, {0, 0, 0}, {0, 0, -1});
    spot->attenuationOn = 1;
    spot->innerRange = 0;
    spot->outerRange = 90;
    LightRecord* equal = Light("equal", kLightSpot, {0, 0, 0}, {0, 0, -1});
    equal->attenuationOn = 1;
    // The linear factor is 9 / (outer - inner), which would divide by zero here.
    equal->innerRange = equal->outerRange = 5;
    LightRecord* point = Light("point", kLightPoint, {0, 0, 0}, {0, 0, 0});
    // Ranges 1 and 2 would give linear 9 and constant -8 if the spot's formula were applied; the
    // written 1, 0, 0 shows that a point light's ranges are left out.
    point->attenuationOn = 1;
    point->innerRange = 1;
    point->outerRange = 2;
    // Run for the text it leaves in text_. The factors are then read with the kit, since the
    // records hold ranges and not attenuation factors.
    RoundTrip();
    kit::FCDocument document;
    ASSERT_TRUE(document.LoadFromText(u"", text_.c_str(), text_.size()));
    kit::FCDCamera* camera = document.FindCamera("cam-object");
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fovY, 35.0f);
    // The written camera states yfov and aspect_ratio but no xfov, so the horizontal view is left
    // to follow from the other two.
    EXPECT_TRUE(camera->hasVerticalView && camera->hasAspectRatio && !camera->hasHorizontalView);
    EXPECT_FLOAT_EQ(camera->aspectRatio, 1.0f);
    EXPECT_FLOAT_EQ(camera->nearZ, 1.0f);
    EXPECT_FLOAT_EQ(camera->farZ, 1000.0f);
    // The cast is unchecked and the result is dereferenced at once, so pass only ids of lights
    // that were written; they end in "-object".
    auto light = [&](const char* id) { return static_cast<kit::FCDLight*>(document.FindEntity(id)); };
    EXPECT_FLOAT_EQ(light("spot-object")->constantAttenuation, 1.0f);
    // Inner 0 and outer 90 give 9 / (90 - 0) = 0.1, and the constant is 1 - 0.1 x 0 = 1.
    EXPECT_FLOAT_EQ(light("spot-object")->linearAttenuation, 0.1f);
    EXPECT_FLOAT_EQ(light("spot-object")->falloffExponent, 1.0f);
    EXPECT_FLOAT_EQ(light("spot-object")->intensity, 1.5f);
    // Equal ranges have no linear model: written unattenuated.
    EXPECT_FLOAT_EQ(light("equal-object")->constantAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(light("equal-object")->linearAttenuation, 0.0f);
    EXPECT_FLOAT_EQ(light("point-object")->constantAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(light("point-object")->linearAttenuation, 0.0f);
    EXPECT_FLOAT_EQ(light("point-object")->quadraticAttenuation, 0.0f);
}

TEST(CameraOrientation, BankAndUpInvertEachOtherAndUpIsNeverAlongTheView) {
    // Covers the vertical views, where a fixed reference direction would fail, a view that is not
    // of unit length, and one tilted very slightly off -Z.
    const kit::Vector3 views[] = {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 2, 3}, {0, 0.00001f, -1}};
    for (const kit::Vector3& view : views)
        for (double bank : {0.0, 30.0, 90.0, -150.0, 180.0}) {
            kit::Vector3 up = UpFromBankAngle(view, bank);
            // Stricter than merely not parallel: the up vector must be perpendicular to the view
            // to within a thousandth.
            EXPECT_LT(std::fabs(kit::Dot(kit::Normalize(view), up)), 1e-3f);
            double back = BankAngleDegrees(view, up);
            // Angles are compared around the circle. A bank of 180 read back as -180 differs by
            // 360, which leaves 0 here, and a remainder just under 360 is turned by the next line
            // into a small difference.
            double difference = std::fmod(std::fabs(back - bank), 360.0);
            EXPECT_LT(std::min(difference, 360.0 - difference), 1e-3) << bank;
        }
}

}  // namespace
