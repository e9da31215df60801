// Node motion baked into key-frame sets, and the field-of-view tracks of cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animation_test_support.h"
#include "collada/camera_fov_animation_import.h"
#include "collada/kit/xml_read.h"
#include "collada/node_animation_import.h"

namespace {

using animation_test::Converter;

// Curves give rotation angles in degrees, while the key tracks hold radians, so an expected turn
// of 30 degrees is written as kPi / 6.
constexpr double kPi = 3.14159265358979323846;

// A curve on `target`: times and values as text, all LINEAR unless `interpolation` says.
std::string Curve(const std::string& id, const std::string& target, const std::string& times, const std::string& values,
                  const std::string& interpolation = "LINEAR", const std::string& tangents = "") {
    // The number of words in `times` sets every count below, so `values` needs one number per key
    // and `tangents` needs two.
    std::vector<std::string> keys = kit::xml::SplitWords(times);
    std::string count = std::to_string(keys.size());
    std::string names;
    // One interpolation word is written per key, so a curve cannot mix modes. Three keys with
    // BEZIER give "BEZIER BEZIER BEZIER ".
    for (size_t i = 0; i < keys.size(); ++i) names += interpolation + " ";
    // The array count is in single numbers and the accessor count in keys. Three tangent points
    // with stride 2 give an array of 6 read as 3 entries.
    auto source = [&](const std::string& suffix, const std::string& text, size_t stride) {
        return "<source id=\"" + id + suffix + "\"><float_array id=\"" + id + suffix + "a\" count=\"" +
               std::to_string(keys.size() * stride) + "\">" + text + "</float_array><technique_common><accessor source=\"#" + id +
               suffix + "a\" count=\"" + count + "\" stride=\"" + std::to_string(stride) + "\"/></technique_common></source>";
    };
    // The source and sampler ids are `id` plus a one-letter suffix, so two curves in one document
    // need different ids or their references would clash.
    std::string text = "<animation>" + source("i", times, 1) + source("o", values, 1) + "<source id=\"" + id +
                       "p\"><Name_array id=\"" + id + "pa\" count=\"" + count + "\">" + names +
                       "</Name_array><technique_common><accessor source=\"#" + id + "pa\" count=\"" + count +
                       "\"/></technique_common></source>";
    if (!tangents.empty()) text += source("t", tangents, 2);
    text += "<sampler id=\"" + id + "s\"><input semantic=\"INPUT\" source=\"#" + id + "i\"/><input semantic=\"OUTPUT\" source=\"#" +
            id + "o\"/><input semantic=\"INTERPOLATION\" source=\"#" + id + "p\"/>";
    // Both tangent inputs read the same source, so a key's in and out control points are one and
    // the same point. The Bezier test relies on this when it passes {8, 70} twice.
    if (!tangents.empty())
        text += "<input semantic=\"IN_TANGENT\" source=\"#" + id + "t\"/><input semantic=\"OUT_TANGENT\" source=\"#" + id + "t\"/>";
    return text + "</sampler><channel source=\"#" + id + "s\" target=\"" + target + "\"/></animation>";
}

// Node and animation text is pasted in as it stands and must be well-formed XML. `cameraViews`
// goes into "cam" only, which has aspect ratio 2. The view angle of "still" has no sid, so a
// channel has no name by which to target it.
std::string Document(const std::string& nodes, const std::string& animations, const std::string& cameraViews = "<yfov sid=\"yfov\">30</yfov>") {
    return R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
 <library_cameras>
  <camera id="cam"><optics><technique_common><perspective>)" + cameraViews + R"(<aspect_ratio>2</aspect_ratio>
   <znear>1</znear><zfar>100</zfar></perspective></technique_common></optics></camera>
  <camera id="still"><optics><technique_common><perspective><yfov>30</yfov><znear>1</znear><zfar>100</zfar>
   </perspective></technique_common></optics></camera>
 </library_cameras>
 <library_lights><light id="lamp"><technique_common><point><color>1 1 1</color></point></technique_common></light></library_lights>
 <library_visual_scenes><visual_scene id="S">)" +
           nodes + R"(</visual_scene></library_visual_scenes>
 <library_animations>)" + animations + R"(</library_animations>
 <scene><instance_visual_scene url="#S"/></scene>
</COLLADA>)";
}

// Loads and imports in one step. The converter is kept beside the set pointers because tests go on
// to read its messages, document and importer.
struct Imported {
    Converter converter;
    std::vector<KeyFrameSet*> sets;
    explicit Imported(const std::string& text) {
        // An ASSERT macro returns from its function and does not compile in a constructor, hence
        // EXPECT. After a failed load the import still runs, and the test is marked as failed.
        EXPECT_TRUE(converter.Load(text));
        converter.ImportAll();
        sets = converter.Sets();
    }
};

// A null track gives an empty list, so a missing track shows up as a failed comparison instead of
// a crash. Two missing tracks compare equal, so at least one side should be checked against
// literal frames.
std::vector<double> Frames(const KeyTrack* track) {
    std::vector<double> frames;
    for (int32_t i = 0; track && i < track->keyCount; ++i) frames.push_back(track->keys[i].frame);
    return frames;
}

TEST(AnimationImport, StaticNodesAndSingleTimesMakeNoSet) {
    const std::string documents[] = {
        Document(R"(<node id="a"><translate sid="t">1 2 3</translate><instance_light url="#lamp"/></node>)", ""),
        Document(R"(<node id="a"><translate sid="t">1 2 3</translate><instance_light url="#lamp"/></node>)",
                 Curve("c", "a/t.X", "1", "5")),
        Document(R"(<node id="a"><translate sid="t">1 2 3</translate><instance_light url="#lamp"/></node>)",
                 Curve("c", "a/t.X", "2 2.00005", "5 6")),
        Document(R"(<node id="a"><instance_camera url="#still"/></node>)", ""),
    };
    // The four documents have no curve, a curve with one key, two keys 0.00005 s apart that count
    // as one time, and a camera whose view is not animated. None has two distinct key times, so
    // none yields a set.
    for (const std::string& text : documents) {
        Imported imported(text);
        EXPECT_TRUE(imported.sets.empty());
    }
}

TEST(AnimationImport, StaticNodeUnderAnimatedParentCarriesItsWorldMotion) {
    Imported imported(Document(R"(<node id="p"><translate sid="t">0 0 0</translate><rotate sid="r">0 0 1 0</rotate>
        <node id="c"><translate sid="t">1 0 0</translate><instance_light url="#lamp"/></node></node>)",
                               Curve("x", "p/t.X", "0 1 2", "0 10 10") + Curve("r", "p/r.ANGLE", "0 1", "0 90")));
    ASSERT_EQ(imported.sets.size(), 1u);  // the animated parent has no instance of its own
    const KeyFrameSet* set = imported.sets[0];
    EXPECT_STREQ(set->name, "lamp");
    EXPECT_STREQ(set->instanceName, "lamp");
    EXPECT_EQ(set->kind, kKeyFrameSetNode);
    // At 30 frames per second the parent's times 0, 1 and 2 s become frames 0, 30 and 60. This
    // literal check comes first because the next two lines only compare tracks with each other.
    EXPECT_EQ(Frames(set->positionTracks), (std::vector<double>{0, 30, 60}));
    EXPECT_EQ(Frames(set->scaleTracks), Frames(set->positionTracks));
    EXPECT_EQ(Frames(set->rotationTracks), Frames(set->positionTracks));
    const KeyFrame* keys = set->positionTracks->keys;
    EXPECT_NEAR(keys[0].vectorX, 1, 1e-5);
    EXPECT_NEAR(keys[1].vectorX, 10, 1e-5);  // turned a quarter about Z: the child's offset points along Y
    EXPECT_NEAR(keys[1].vectorY, 1, 1e-5);
    // The pivot equals the position at the last key. At 2 s the parent's X is 10 and its rotation
    // curve, which ended at 1 s, still holds 90 degrees, so the child's offset (1, 0) lands at
    // (10, 1).
    EXPECT_NEAR(set->pivotX, 10, 1e-5);
    EXPECT_NEAR(set->pivotY, 1, 1e-5);
    const KeyFrame* turns = set->rotationTracks->keys;
    EXPECT_NEAR(turns[1].angle, kPi / 2, 1e-5);
    EXPECT_NEAR(turns[1].vectorZ, 1, 1e-5);
    // A zero turn has no axis of its own, so the key borrows Z from the next key, which does turn.
    EXPECT_NEAR(turns[0].angle, 0, 1e-6);  // no turn yet: the first axis is filled in
    EXPECT_NEAR(turns[0].vectorZ, 1, 1e-5);
    EXPECT_NEAR(set->scaleTracks->keys[2].vectorX, 1, 1e-5);
}

TEST(AnimationImport, AncestorKeyTimesMergeWithinTheTolerance) {
    Imported imported(Document(R"(<node id="p"><translate sid="t">0 0 0</translate>
        <node id="c"><translate sid="t">0 0 0</translate><instance_light url="#lamp"/></node></node>)",
                               Curve("p", "p/t.Y", "0.5 1.00005 2", "0 1 2") + Curve("c", "c/t.X", "0 1 2", "0 1 2")));
    ASSERT_EQ(imported.sets.size(), 1u);
    // The parent's 1.00005 and the child's 1 fall within the tolerance and become one key at frame
    // 30. Without the merge there would be five keys, two of them on that frame.
    EXPECT_EQ(Frames(imported.sets[0]->positionTracks), (std::vector<double>{0, 15, 30, 60}));
}

TEST(AnimationImport, KeyTimesBecomeFrames) {
    const struct {
        const char* times;
        std::vector<double> frames;
    } cases[] = {
        {"0 0.0333333 0.7", {0, 1, 21}},  // 0.7 s is frame 21, not the 20 of a bare truncation
        {"0.01 0.02", {0, 0}},            // two times in one frame stay two keys
        {"0 0.5 1", {0, 15, 30}},
    };
    for (const auto& c : cases) {
        Imported imported(Document(R"(<node id="a"><translate sid="t">0 0 0</translate><instance_light url="#lamp"/></node>)",
                                   Curve("c", "a/t.X", c.times, c.times)));
        ASSERT_EQ(imported.sets.size(), 1u) << c.times;
        EXPECT_EQ(Frames(imported.sets[0]->positionTracks), c.frames) << c.times;
        // The rotation track is left out altogether when there is no turn, so readers of a set
        // must expect null here.
        EXPECT_EQ(imported.sets[0]->rotationTracks, nullptr);  // nothing turns
    }
}

TEST(AnimationImport, KeysThatDoNotTurnTakeTheNearestAxis) {
    Imported imported(Document(R"(<node id="a"><rotate sid="x">1 0 0 0</rotate><rotate sid="y">0 1 0 0</rotate>
        <instance_light url="#lamp"/></node>)",
                               Curve("x", "a/x.ANGLE", "0 1 2 3 4 5", "0 0 30 0 0 0") +
                                   Curve("y", "a/y.ANGLE", "0 1 2 3 4 5", "0 0 0 0 30 0")));
    ASSERT_EQ(imported.sets.size(), 1u);
    const KeyTrack* track = imported.sets[0]->rotationTracks;
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->keyCount, 6);
    const double angles[] = {0, 0, kPi / 6, 0, kPi / 6, 0};
    // Keys 0 and 1 look ahead to the X turn at key 2, and key 5 looks back to the Y turn at key 4.
    // Key 3 is one step from both turns and takes the earlier one, X.
    const double xAxis[] = {1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(track->keys[i].angle, angles[i], 1e-5) << i;
        EXPECT_NEAR(track->keys[i].vectorX, xAxis[i], 1e-5) << i;
        EXPECT_NEAR(track->keys[i].vectorY, 1 - xAxis[i], 1e-5) << i;
    }
}

TEST(AnimationImport, MirroredAndShearedPlacementsGiveFiniteTracks) {
    const struct {
        const char* transforms;
        bool mirrored;
    } cases[] = {
        {R"(<scale sid="s">-1 2 1</scale>)", true},
        {R"(<skew sid="k">30 1 0 0 0 1 0</skew><rotate sid="r">0 0 1 45</rotate><scale sid="s">1 3 1</scale>)", false},
    };
    // The translation curve is there to give two key times, since the scale, skew and rotation are
    // static and would make no set by themselves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transforms);
        Imported imported(Document(std::string(R"(<node id="a"><translate sid="t">0 0 0</translate>)") + c.transforms +
                                       R"(<instance_light url="#lamp"/></node>)",
                                   Curve("t", "a/t.X", "0 1", "5 6")));
        ASSERT_EQ(imported.sets.size(), 1u);
        const KeyFrame& scale = imported.sets[0]->scaleTracks->keys[1];
        EXPECT_EQ(imported.sets[0]->positionTracks->keys[1].vectorX, 6);  // the translation is the matrix's own
        // A sheared matrix has no exact split into rotation and scale, so both cases are held to
        // finite, positive sizes and the exact sizes are checked for the mirrored one alone.
        for (double value : {scale.vectorX, scale.vectorY, scale.vectorZ}) EXPECT_TRUE(std::isfinite(value) && value > 0);
        // The track may be absent when the placement has no turn, so it is tested before its key
        // is read.
        if (const KeyTrack* rotation = imported.sets[0]->rotationTracks) EXPECT_TRUE(std::isfinite(rotation->keys[1].angle));
        bool warned = false;
        for (const auto& message : imported.converter.handler.messages())
            warned = warned || message.text.find("mirror") != std::string::npos;
        // This works in both directions: the mirrored scale has to warn, and the shear must not be
        // taken for a mirror.
        EXPECT_EQ(warned, c.mirrored);
        if (!c.mirrored) continue;
        EXPECT_NEAR(scale.vectorX, 1, 1e-5);  // the mirror is dropped, the sizes kept
        EXPECT_NEAR(scale.vectorY, 2, 1e-5);
    }
}

TEST(AnimationImport, EveryInstanceGetsItsSetsAndOnlyCamerasAFieldOfView) {
    Imported imported(Document(R"(<node id="a"><translate sid="t">0 0 0</translate>
        <instance_light url="#lamp"/><instance_camera url="#cam"/><instance_camera url="#still"/></node>)",
                               Curve("t", "a/t.X", "0 1", "0 1") + Curve("f", "cam/yfov", "0 1", "90 60")));
    // Three instances give three node sets, and the animated view of "cam" adds the fourth.
    ASSERT_EQ(imported.sets.size(), 4u);
    // The field-of-view set follows the camera instance it belongs to, not the node's first.
    const char* names[] = {"lamp", "cam", "cam", "still"};
    const int32_t kinds[] = {kKeyFrameSetNode, kKeyFrameSetNode, kKeyFrameSetCameraFov, kKeyFrameSetNode};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(imported.sets[i]->name, names[i]) << i;
        EXPECT_EQ(imported.sets[i]->kind, kinds[i]) << i;
    }
    // All instances of a node share its motion, whatever they refer to.
    EXPECT_EQ(imported.sets[0]->positionTracks->keys[1].vectorX, imported.sets[3]->positionTracks->keys[1].vectorX);
    const KeyTrack* fov = imported.sets[2]->fovTracks;
    ASSERT_NE(fov, nullptr);
    ASSERT_EQ(fov->keyCount, 2);
    // The vertical angle is divided by the aspect ratio before the conversion: 90 / 2 = 45
    // degrees, and 5 / tan(22.5 degrees) = 12.071068.
    EXPECT_NEAR(fov->keys[0].value, 12.071068, 1e-5);  // vertical 90 degrees at aspect ratio 2
    EXPECT_EQ(fov->keys[1].frame, 30);
    EXPECT_EQ(fov->keys[0].tension, 0);  // linear keys carry no tension, continuity or bias
    EXPECT_EQ(fov->keys[0].continuity, 0);
    EXPECT_EQ(fov->keys[0].bias, 0);
}

TEST(AnimationImport, HorizontalViewWinsAndBezierKeysGetTcb) {
    std::string views = "<xfov sid=\"xfov\">40</xfov><yfov sid=\"yfov\">30</yfov>";
    Imported imported(Document(R"(<node id="a"><instance_camera url="#cam"/></node>)",
                               Curve("x", "cam/xfov", "0 0.3333333 1", "90 60 60", "BEZIER",
                                     "0 90 0.2666667 70 1 60") +
                                   Curve("y", "cam/yfov", "0 1", "10 20"),
                               views));
    // The node itself does not move, so the view track is the only set. Three keys show that the
    // xfov curve was used, as the yfov curve has two.
    ASSERT_EQ(imported.sets.size(), 1u);
    const KeyTrack* fov = imported.sets[0]->fovTracks;
    ASSERT_EQ(fov->keyCount, 3);
    // A horizontal angle is not divided by the aspect ratio of 2: 90 degrees gives 5 / tan(45
    // degrees) = 5, and 60 degrees gives 5 / tan(30 degrees) = 8.660254.
    EXPECT_NEAR(fov->keys[0].value, 5.0, 1e-5);
    EXPECT_NEAR(fov->keys[1].value, 8.660254, 1e-5);
    EXPECT_EQ(fov->keys[1].frame, 10);
    double tension = 0, bias = 0, continuity = 0;
    // Tension, bias and continuity come from frames and degrees, not from the converted lens
    // values. The middle tangent at 0.2666667 s is frame 8, with value 70.
    TangentsToTcb(0, 10, 30, 90, 60, 60, {8, 70}, {8, 70}, tension, bias, continuity);
    EXPECT_NEAR(fov->keys[1].tension, tension, 1e-4);
    EXPECT_NEAR(fov->keys[1].bias, bias, 1e-4);
    EXPECT_NEAR(fov->keys[1].continuity, continuity, 1e-4);
    // The first key is its own previous neighbour: finite, never pulled toward a value of zero.
    EXPECT_TRUE(std::isfinite(fov->keys[0].tension) && std::isfinite(fov->keys[0].bias));
}

TEST(AnimationImport, LongInstanceNamesAreCutTo79) {
    std::string id(100, 'n');
    Imported imported(Document("<node id=\"a\"><translate sid=\"t\">0 0 0</translate><instance_light url=\"#" + id +
                                   "\"/></node>",
                               Curve("t", "a/t.X", "0 1", "0 1")));
    // The light above does not exist, so the walk skips it: name it by hand.
    Converter& converter = imported.converter;
    kit::FCDSceneNode* node = converter.document().FindSceneNode("a");
    // ImportAll made no set for this node, so the single set found below comes from this call.
    converter.importer().ImportNodeAnimation(node, node->GetInstance(0), id);
    std::vector<KeyFrameSet*> sets = converter.Sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(std::string(sets[0]->name), id.substr(0, 79));
    EXPECT_EQ(std::string(sets[0]->instanceName), id.substr(0, 79));
}

TEST(AnimationImport, RotationAxesOfASetWithoutRotations) {
    KeyFrameSet* set = NewKeyFrameSet();
    // The 7s show that a failed search leaves the caller's axis untouched.
    float axis[3] = {7, 7, 7};
    EXPECT_FALSE(FindFirstRotationAxis(set, axis));
    FillZeroRotationAxes(set);
    // Filling in axes must not create a track where there was none.
    EXPECT_EQ(set->rotationTracks, nullptr);
    EXPECT_EQ(axis[0], 7);
    // This set was made by hand and belongs to no converter, so the test frees it.
    FreeRecord(set);
}

}  // namespace

namespace {

// Like Frames, this gives an empty list for a missing track.
std::vector<double> PositionsX(const KeyFrameSet* set) {
    std::vector<double> xs;
    for (int32_t i = 0; set->positionTracks && i < set->positionTracks->keyCount; ++i)
        xs.push_back(set->positionTracks->keys[i].vectorX);
    return xs;
}

// Siblings below one animated parent: their own key times join the parent's, and a sibling that
// adds none is placed by the parent's samples alone.
TEST(AnimationImport, SiblingChainsMergeTheirOwnKeyTimesWithTheParents) {
    Imported imported(Document(R"(<node id="p"><translate sid="t">0 0 0</translate><instance_light url="#lamp"/>
        <node id="c1"><translate sid="t">0 0 0</translate><instance_light url="#lamp"/></node>
        <node id="c2"><translate>2 0 0</translate><instance_light url="#lamp"/></node>
        <node id="c3"><translate>3 0 0</translate><instance_light url="#lamp"/></node></node>)",
                               Curve("pt", "p/t.X", "0 1", "0 10") + Curve("ct", "c1/t.X", "0.5 2", "1 1")));
    // Sets come in document order, parent first: p, c1, c2, c3.
    const std::vector<KeyFrameSet*>& sets = imported.sets;
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(Frames(sets[0]->positionTracks), (std::vector<double>{0, 30}));
    EXPECT_EQ(Frames(sets[1]->positionTracks), (std::vector<double>{0, 15, 30, 60}));
    // The parent gives 0, 5, 10, 10 at the merged times, holding its last value at 2 s. The child
    // adds 1 throughout, because its curve also holds its first value before 0.5 s.
    EXPECT_EQ(PositionsX(sets[1]), (std::vector<double>{1, 6, 11, 11}));
    EXPECT_EQ(Frames(sets[2]->positionTracks), (std::vector<double>{0, 30}));
    EXPECT_EQ(PositionsX(sets[2]), (std::vector<double>{2, 12}));
    EXPECT_EQ(PositionsX(sets[3]), (std::vector<double>{3, 13}));
    EXPECT_DOUBLE_EQ(sets[3]->pivotX, 13);
}

// Counts messages of warning level only, so errors and other levels do not affect the totals.
size_t Warnings(const Converter& converter) {
    size_t count = 0;
    for (const auto& message : converter.handler.messages()) count += message.level == kit::ErrorLevel::kWarning;
    return count;
}

TEST(AnimationImport, KeysOutOfTimeOrderAreReadInOrderWithAWarning) {
    Imported imported(Document(R"(<node id="a"><translate sid="t">0 0 0</translate><instance_light url="#lamp"/></node>)",
                               Curve("t", "a/t.X", "1 0 2", "10 0 20")));
    ASSERT_EQ(imported.sets.size(), 1u);
    EXPECT_EQ(Frames(imported.sets[0]->positionTracks), (std::vector<double>{0, 30, 60}));
    // Values move with their times: the pair (1 s, 10) was written first and ends up second.
    EXPECT_EQ(PositionsX(imported.sets[0]), (std::vector<double>{0, 10, 20}));
    // The sampler is reported once, not once per misplaced key.
    EXPECT_EQ(Warnings(imported.converter), 1u);
}

TEST(AnimationImport, KeysThatAreNoUsableTimeOrValueLeaveTheirSamplerOut) {
    struct Case {
        const char* times;
        const char* values;
    } cases[] = {{"0 inf", "0 1"}, {"0 3e31", "0 1"}, {"-inf 0", "0 1"}, {"0 1", "0 inf"}, {"0 8e7", "0 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.times) + " / " + c.values);
        Imported imported(Document(R"(<node id="a"><translate sid="t">0 0 0</translate><instance_light url="#lamp"/></node>)",
                                   Curve("t", "a/t.X", c.times, c.values)));
        // With its only sampler left out the node is static, so it makes no set at all rather than
        // one with the bad key removed.
        EXPECT_TRUE(imported.sets.empty());
        EXPECT_EQ(Warnings(imported.converter), 1u);
    }
}

TEST(AnimationImport, InfiniteTransformValuesReadAsZeroWithAWarning) {
    Converter converter;
    ASSERT_TRUE(converter.Load(Document(R"(<node id="a"><translate>inf 2 -inf</translate></node>)", "")));
    kit::Matrix44 local = converter.document().FindSceneNode("a")->CalculateLocalTransform();
    // Elements 12 to 14 hold the translation. Each infinite component becomes zero by itself, and
    // the finite 2 between them is kept.
    EXPECT_EQ(local[12], 0.0f);
    EXPECT_EQ(local[13], 2.0f);
    EXPECT_EQ(local[14], 0.0f);
    // Two components were replaced, yet the element gives a single warning.
    EXPECT_EQ(Warnings(converter), 1u);
}

}  // namespace
