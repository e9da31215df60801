// Reading animations: target addresses, sources and samplers, and curve evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "animation_test_support.h"
#include "collada/kit/animation.h"
#include "collada/kit/animation_curve.h"
#include "collada/kit/camera.h"
#include "collada/kit/transform.h"
#include "collada/kit/xml_read.h"

namespace {

using animation_test::Converter;

// The accessor reads `count` elements of `stride` floats, so the array declares their product: 2
// keys of stride 16 announce 32 floats. The text in `values` is pasted in unchecked, which lets a
// test declare more than it supplies.
std::string FloatSource(const std::string& id, const std::string& values, int count, int stride) {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" + std::to_string(count * stride) + "\">" +
           values + "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" + std::to_string(count) +
           "\" stride=\"" + std::to_string(stride) + "\"/></technique_common></source>";
}

// The defaults describe two linear keys, 10 at time 0 and 20 at time 1, so a test overrides just
// the part it is about. The lists are raw XML text and have to agree with one another on the
// number of keys.
struct Sampler {
    std::string times = "0 1";
    std::string values = "10 20";
    int stride = 1;
    std::string interpolations = "LINEAR LINEAR";
    std::string inTangents, outTangents;
    // Floats per key in both tangent lists: 0 writes no tangent sources or inputs, 1 gives values
    // only, 2 gives time and value pairs.
    int tangentStride = 0;
};

// Counts with the kit's own list parser, so the declared count follows the same splitting of
// numbers as that parser.
int Count(const std::string& list) {
    std::vector<float> values;
    kit::xml::ParseFloatList(list, values);
    return static_cast<int>(values.size());
}

// The key count comes from the times alone and is declared for the other sources too. Every id
// starts with `id`, so two animations in one document need different ones or their source
// references would clash.
std::string Animation(const std::string& target, const Sampler& s, const std::string& id = "a") {
    int keys = Count(s.times);
    std::string text = "<animation id=\"" + id + "\">" + FloatSource(id + "-in", s.times, keys, 1) +
                       FloatSource(id + "-out", s.values, keys, s.stride);
    text += "<source id=\"" + id + "-ip\"><Name_array id=\"" + id + "-ip-a\" count=\"" + std::to_string(keys) + "\">" +
            s.interpolations + "</Name_array><technique_common><accessor source=\"#" + id + "-ip-a\" count=\"" +
            std::to_string(keys) + "\"/></technique_common></source>";
    // Tangent sources and, further down, their sampler inputs hang on the same condition; one
    // without the other would leave a dangling reference or an unused source.
    if (s.tangentStride != 0)
        text += FloatSource(id + "-it", s.inTangents, keys, s.tangentStride) + FloatSource(id + "-ot", s.outTangents, keys, s.tangentStride);
    text += "<sampler id=\"" + id + "-s\"><input semantic=\"INPUT\" source=\"#" + id + "-in\"/><input semantic=\"OUTPUT\" source=\"#" +
            id + "-out\"/><input semantic=\"INTERPOLATION\" source=\"#" + id + "-ip\"/>";
    if (s.tangentStride != 0)
        text += "<input semantic=\"IN_TANGENT\" source=\"#" + id + "-it\"/><input semantic=\"OUT_TANGENT\" source=\"#" + id + "-ot\"/>";
    text += "</sampler><channel source=\"#" + id + "-s\" target=\"" + target + "\"/></animation>";
    return text;
}

// The order of the transforms in node n fixes the indices the tests use: 0 translate, 1 rotate, 2
// matrix, 3 scale. The child repeats the sid t, so a path through c has to pick the child's
// translate and not its parent's.
std::string Document(const std::string& animations) {
    return R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
 <library_cameras><camera id="cam"><optics><technique_common><perspective>
  <xfov sid="xfov">40</xfov><yfov sid="yfov">30</yfov><znear>1</znear><zfar>100</zfar>
 </perspective></technique_common></optics></camera></library_cameras>
 <library_visual_scenes><visual_scene id="S">
  <node id="n"><translate sid="t">1 2 3</translate><rotate sid="r">0 0 1 0</rotate>
   <matrix sid="m">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix><scale sid="s">1 1 1</scale>
   <node id="child" sid="c"><translate sid="t">0 0 0</translate><instance_camera url="#cam"/></node>
  </node>
 </visual_scene></library_visual_scenes>
 <library_animations>)" +
           animations + R"(</library_animations>
 <scene><instance_visual_scene url="#S"/></scene>
</COLLADA>)";
}

// The node is dereferenced unchecked, so its id must be one that Document writes and the index
// must lie within its transforms.
kit::FCDAnimated* AnimatedOf(Converter& c, const char* node, size_t transform) {
    return c.document().FindSceneNode(node)->GetTransform(transform)->GetAnimated();
}

TEST(AnimationRead, ChannelTargetsReachTheirValues) {
    const struct {
        const char* target;
        const char* node;
        int transform;  // -1: the camera's yfov
        // Indices of the animated values that should get a curve, listed in the order of the
        // output's components. For n/t.Z that is value 2 fed by component 0.
        std::vector<size_t> values;
        int stride;
    } cases[] = {
        {"n/t.X", "n", 0, {0}, 1},
        {"n/t.Z", "n", 0, {2}, 1},
        {"n/r.ANGLE", "n", 1, {3}, 1},
        {"n/r.angle", "n", 1, {3}, 1},
        {"n/m(3)(0)", "n", 2, {3}, 1},  // column 3, row 0: the x translation
        {"n/m(5)", "n", 2, {5}, 1},
        {"n/s(1)", "n", 3, {1}, 1},
        {"n/t", "n", 0, {0, 1, 2}, 3},  // a whole value splits into one curve per component
        {"n/m", "n", 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 16},
        {"n/c/t.Y", "child", 0, {1}, 1},
        {"cam/yfov", nullptr, -1, {0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Sampler sampler;
        sampler.values.clear();
        // Key 0 gets 0, 1, 2 and so on, key 1 the same plus 100. With stride 3 the text is "0 1 2
        // 100 101 102", so a curve's second key tells which component it was cut from.
        for (int key = 0; key < 2; ++key)
            for (int i = 0; i < c.stride; ++i) sampler.values += std::to_string(key * 100 + i) + " ";
        sampler.stride = c.stride;
        Converter converter;
        ASSERT_TRUE(converter.Load(Document(Animation(c.target, sampler))));
        kit::FCDAnimated* animated = c.transform >= 0 ? AnimatedOf(converter, c.node, c.transform)
                                                      : converter.document().FindCamera("cam")->GetFovYAnimated();
        ASSERT_NE(animated, nullptr);
        for (size_t v = 0; v < animated->GetValueCount(); ++v) {
            // The position in the list is the component number; a value not listed yields the
            // list's size, which the next check reads as "no curve expected".
            size_t component = std::find(c.values.begin(), c.values.end(), v) - c.values.begin();
            kit::FCDAnimationCurve* curve = animated->GetFirstCurve(v);
            // Compares both ways: a missing curve fails, and so does a curve on a value the
            // channel does not address.
            ASSERT_EQ(curve != nullptr, component < c.values.size()) << "value " << v;
            if (curve == nullptr) continue;
            ASSERT_EQ(curve->GetKeyCount(), 2u);
            EXPECT_EQ(curve->keyValues[1], 100.0f + component);
        }
    }
}

TEST(AnimationRead, UnusableChannelsAreLeftOutWithoutFailing) {
    // Three times against the two default values: the output source declares three keys but holds
    // two numbers.
    Sampler shortOutput;
    shortOutput.times = "0 1 2";
    shortOutput.interpolations = "LINEAR LINEAR LINEAR";
    const std::string documents[] = {
        Document(Animation("n/missing.X", Sampler())),  // no such sid
        Document(Animation("n/t.W", Sampler())),        // no such member
        Document(Animation("nobody/t.X", Sampler())),
        Document(Animation("n/t.X", shortOutput)),
        Document(R"(<animation><channel source="#none" target="n/t.X"/></animation>)"),
        // An accessor that reaches past its array.
        Document(R"(<animation><source id="i"><float_array id="ia" count="2">0 1</float_array><technique_common>
            <accessor source="#ia" count="5"/></technique_common></source><sampler id="s"><input semantic="INPUT" source="#i"/>
            <input semantic="OUTPUT" source="#i"/></sampler><channel source="#s" target="n/t.X"/></animation>)"),
    };
    for (const std::string& text : documents) {
        Converter converter;
        // Load also asks the error handler, so a channel must be dropped without the handler
        // counting it as a failure.
        EXPECT_TRUE(converter.Load(text));
        EXPECT_FALSE(converter.document().FindSceneNode("n")->GetTransform(0)->IsAnimated());
    }
}

TEST(AnimationRead, NestedAnimationsAndSourcesSharedAcrossThem) {
    // The inner ids differ so that each sampler finds its own sources inside the shared document.
    std::string text = Document(R"(<animation id="outer">)" + Animation("n/t.X", Sampler(), "inner1") +
                                Animation("n/t.Y", Sampler(), "inner2") + "</animation>");
    Converter converter;
    ASSERT_TRUE(converter.Load(text));
    // Only the outer animation is a library entity; the two inner ones hang below it as children.
    ASSERT_EQ(converter.document().GetAnimationLibrary().GetEntityCount(), 1u);
    EXPECT_EQ(converter.document().GetAnimationLibrary().GetEntity(0)->GetChildrenCount(), 2u);
    kit::FCDAnimated* animated = AnimatedOf(converter, "n", 0);
    EXPECT_NE(animated->GetFirstCurve(0), nullptr);
    EXPECT_NE(animated->GetFirstCurve(1), nullptr);
    // Two channels from separate animations meet on one translate, and Z, which neither addresses,
    // stays without a curve.
    EXPECT_EQ(animated->GetFirstCurve(2), nullptr);
}

struct EvaluationCase {
    const char* name;
    Sampler sampler;
    std::vector<std::pair<float, float>> timesAndValues;
};

TEST(AnimationRead, CurvesEvaluateEveryInterpolation) {
    Sampler step;
    step.interpolations = "STEP STEP";
    Sampler bezier2d;  // control points on the chord's thirds: a straight line
    bezier2d.interpolations = "BEZIER BEZIER";
    // A segment uses the first key's out tangent and the second key's in tangent: (1/3, 13.33) and
    // (2/3, 16.67) between (0, 10) and (1, 20). The other two pairs lie outside the keyed range.
    bezier2d.inTangents = "-0.3333333 6.6666667 0.6666667 16.666667";
    bezier2d.outTangents = "0.3333333 13.333333 1.3333333 23.333333";
    bezier2d.tangentStride = 2;
    // With control times on the thirds the curve parameter equals time, so the value is 10 +
    // 10(3t² - 2t³): at 0.1 that is 10 + 10(0.03 - 0.002) = 10.28.
    Sampler easeIn = bezier2d;  // flat tangents: an ease in and out
    easeIn.inTangents = "-0.3333333 10 0.6666667 20";
    easeIn.outTangents = "0.3333333 10 1.3333333 20";
    // Without control times the expected values are still those of the 2-D case, which holds when
    // the times are taken at the thirds of the segment.
    Sampler bezier1d = easeIn;  // the same with 1-D control values
    bezier1d.inTangents = "10 20";
    bezier1d.outTangents = "10 20";
    bezier1d.tangentStride = 1;
    Sampler hermite;  // tangents of the chord's slope: a straight line
    hermite.interpolations = "HERMITE HERMITE";
    hermite.inTangents = "10 10";
    hermite.outTangents = "10 10";
    hermite.tangentStride = 1;
    Sampler unknown;
    unknown.interpolations = "CARDINAL CARDINAL";
    // Times outside the keys hold the end values: -1 gives 10 and 2 gives 20. A step keeps 10 up
    // to 0.999 and changes exactly on the key at 1.
    const EvaluationCase cases[] = {
        {"linear", Sampler(), {{-1, 10}, {0, 10}, {0.25f, 12.5f}, {0.5f, 15}, {1, 20}, {2, 20}}},
        {"step", step, {{0, 10}, {0.5f, 10}, {0.999f, 10}, {1, 20}}},
        {"bezier 2-D", bezier2d, {{0.25f, 12.5f}, {0.5f, 15}, {0.75f, 17.5f}}},
        {"bezier ease", easeIn, {{0.5f, 15}, {0.1f, 10.28f}, {0.9f, 19.72f}}},
        {"bezier 1-D", bezier1d, {{0.5f, 15}, {0.1f, 10.28f}, {0.9f, 19.72f}}},
        {"hermite", hermite, {{0.25f, 12.5f}, {0.5f, 15}}},
        {"unknown read as linear", unknown, {{0.5f, 15}}},
    };
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Converter converter;
        ASSERT_TRUE(converter.Load(Document(Animation("n/t.X", c.sampler))));
        kit::FCDAnimationCurve* curve = AnimatedOf(converter, "n", 0)->GetFirstCurve(0);
        ASSERT_NE(curve, nullptr);
        // The tolerance absorbs tangents rounded to seven digits, yet still separates an ease from
        // a line, which at 0.1 would be 11 and not 10.28.
        for (const auto& [time, value] : c.timesAndValues) EXPECT_NEAR(curve->Evaluate(time), value, 0.01f) << time;
    }
}

TEST(AnimationRead, EvaluationWritesCurvedValuesOnly) {
    Converter converter;
    ASSERT_TRUE(converter.Load(Document(Animation("n/t.Y", Sampler()))));
    kit::FCDAnimated* animated = AnimatedOf(converter, "n", 0);
    // Evaluate writes into the transform itself. Y becomes 15, halfway from 10 to 20, while X and
    // Z keep the 1 and 3 of the document.
    animated->Evaluate(0.5f);
    auto* translate = static_cast<kit::FCDTTranslation*>(converter.document().FindSceneNode("n")->GetTransform(0));
    EXPECT_EQ(translate->translation.x, 1.0f);
    EXPECT_EQ(translate->translation.y, 15.0f);
    EXPECT_EQ(translate->translation.z, 3.0f);
}

TEST(AnimationRead, SampledKeyTimesAreTheUnionWithinTheTolerance) {
    Sampler a, b;
    a.times = "0 1 2";
    a.values = "0 0 0";
    a.interpolations = "LINEAR LINEAR LINEAR";
    // 1.00005 is close enough to the other curve's 1 to count as the same time, and the merged
    // list keeps 1.
    b.times = "0.5 1.00005 3";
    b.values = "0 0 0";
    b.interpolations = "LINEAR LINEAR LINEAR";
    Converter converter;
    ASSERT_TRUE(converter.Load(Document(Animation("n/t.X", a, "a") + Animation("n/r.ANGLE", b, "b"))));
    std::vector<float> times = kit::GetSampledKeyTimes(*converter.document().FindSceneNode("n"));
    EXPECT_EQ(times, (std::vector<float>{0, 0.5f, 1, 2, 3}));
    // The parent's animation does not count for the child, whose own transform has no curves.
    EXPECT_TRUE(kit::GetSampledKeyTimes(*converter.document().FindSceneNode("child")).empty());
}

}  // namespace
