/*
 * Tests the document kit below the converter: loading text into entities, reading numbers,
 * resolving ids and urls, and writing documents back. Loading cases go through Loaded, which ties
 * a document to its error handler, and then look entities up by id to check their values. Number
 * cases compare the list readers with the single-number readers or with fixed results. Writing
 * cases save to a file or a sink and compare the bytes, in part by loading them again. The last
 * cases feed very deep nesting, which has to be cut off or refused without exhausting the stack.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "collada/kit/camera.h"
#include "collada/kit/controller.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/geometry.h"
#include "collada/kit/light.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_stream.h"
#include "collada/kit/xml_write.h"
#include "collada_fixture.h"

namespace {

using fixture::Dae;
using fixture::VisualScene;

// The handler is declared before the document because members are destroyed in reverse order: the
// document keeps using the handler it was given, so the handler has to outlive it.
struct Loaded {
    kit::FUErrorSimpleHandler handler;
    kit::FCDocument document;
    bool result = false;
    explicit Loaded(const std::string& text) {
        document.SetErrorHandler(&handler);
        result = document.LoadFromText(u"", text.c_str(), text.size());
    }
    // Both are needed: the load can report through its return value or through the handler, and a
    // case counts as loaded when neither shows a failure.
    bool ok() const { return result && !handler.failed(); }
};

TEST(KitDocument, NestedTranslationsAddUpInTheWorldMatrix) {
    Loaded loaded(Dae(VisualScene(R"(
  <node id="a"><translate>1 0 0</translate>
   <node id="b"><translate>1 0 0</translate>
    <node id="c"><translate>1 0 0</translate></node></node></node>)")));
    ASSERT_TRUE(loaded.ok());
    ASSERT_NE(loaded.document.GetVisualSceneRoot(), nullptr);
    kit::FCDSceneNode* c = loaded.document.FindSceneNode("c");
    ASSERT_NE(c, nullptr);
    kit::Matrix44 world = c->CalculateWorldTransform();
    // The translation sits in elements 12 to 14 of the matrix. Three nested steps of 1 along x
    // give 3 in element 12, and y in element 13 stays 0.
    EXPECT_FLOAT_EQ(world[12], 3.0f);
    EXPECT_FLOAT_EQ(world[13], 0.0f);
}

TEST(KitDocument, MalformedTextAndWrongRootAreErrors) {
    for (const char* text : {"<COLLADA><library_cameras></COLLADA>", "<?xml version=\"1.0\"?><other/>", ""}) {
        Loaded loaded(text);
        EXPECT_FALSE(loaded.ok()) << text;
    }
}

TEST(KitDocument, ExternalEntitiesAreNeverLoaded) {
    std::u16string secret = fixture::TestFile(u".txt");
    // The content is a valid angle on purpose: if the entity were expanded, the camera's yfov
    // would read 12.
    ASSERT_TRUE(fixture::WriteFile(secret, "12"));
    std::string uri = platform::ToUtf8(secret);
    for (char& c : uri)
        if (c == '\\') c = '/';
    // A file url needs three slashes before the path. A path such as /tmp/x brings one of them
    // itself, while C:/x brings none, so the prefix differs. Backslashes were turned into slashes
    // above for the same reason.
    uri = (uri[0] == '/' ? "file://" : "file:///") + uri;
    Loaded loaded("<?xml version=\"1.0\"?><!DOCTYPE COLLADA [<!ENTITY e SYSTEM \"" + uri + "\">]>"
                  "<COLLADA><library_cameras><camera id=\"c\"><optics><technique_common><perspective>"
                  "<yfov>&e;</yfov></perspective></technique_common></optics></camera></library_cameras></COLLADA>");
    ASSERT_NE(loaded.document.FindCamera("c"), nullptr);
    // 60 is the angle a camera holds when none could be read, so it shows that the file's 12 never
    // arrived. The camera itself must still load.
    EXPECT_FLOAT_EQ(loaded.document.FindCamera("c")->fovY, 60.0f);
    platform::RemoveFile(secret.c_str());
}

TEST(KitIds, SetterCleansAndMakesUnique) {
    // The rows share one document and depend on their order: the second "camera" becomes camera2
    // because the first still exists, and the third becomes camera3. A bad first character is
    // replaced, not prefixed, so "1abc" gives "_abc". Replacement goes byte by byte: each accented
    // letter is two bytes in UTF-8 and gives two underscores.
    struct Case {
        const char* wanted;
        const char* stored;
    } cases[] = {
        {"camera", "camera"},   {"camera", "camera2"},  {"camera", "camera3"},   {"a b", "a_b"},
        {"1abc", "_abc"},       {"-x", "_x"},           {"", "_"},               {"\xc3\xa9t\xc3\xa9", "__t__"},
        {"ok-1_2", "ok-1_2"},   {"x.y:z", "x_y_z"},
    };
    kit::FCDocument document;
    for (const Case& c : cases) {
        kit::FCDLight* light = document.GetLightLibrary().AddEntity();
        light->SetDaeId(c.wanted);
        EXPECT_EQ(light->GetDaeId(), c.stored) << c.wanted;
        // The lookup has to follow the cleaned and numbered id, not the one asked for.
        EXPECT_EQ(document.FindEntity(c.stored), light);
    }
    // An entity that was never given an id still has one, so it can be referred to.
    EXPECT_EQ(document.GetLightLibrary().AddEntity()->GetDaeId(), "unknown_object");
}

TEST(KitIds, NewIdsAvoidEveryIdOfALoadedDocument) {
    // "x" is taken by an element the kit does not model.
    Loaded loaded(Dae("<library_geometries><geometry id=\"x\"/></library_geometries>", false));
    // The light is added after loading, so its id has to be checked against the ids found in the
    // text as well as those of the kit's own entities.
    kit::FCDLight* light = loaded.document.GetLightLibrary().AddEntity();
    light->SetDaeId("x");
    EXPECT_EQ(light->GetDaeId(), "x2");
}

TEST(KitUrls, OnlyReferencesIntoThisDocumentResolve) {
    Loaded loaded(Dae(R"(<library_cameras><camera id="cam"/></library_cameras>
      <library_lights><light id="lamp"><technique_common><point/></technique_common></light></library_lights>)" +
                      VisualScene(R"(<node id="n">
        <instance_camera url="#cam"/><instance_camera url="other.dae#cam"/><instance_camera url="#lamp"/>
        <instance_camera url="file:///tmp/x.dae#cam"/><instance_camera url="#missing"/><instance_camera url="#"/>
      </node>)")));
    ASSERT_TRUE(loaded.ok());
    kit::FCDSceneNode* node = loaded.document.FindSceneNode("n");
    // Instances that do not resolve are kept with a null entity and their url, so the count stays
    // 6 and the indices below match the order in the document.
    ASSERT_EQ(node->GetInstanceCount(), 6u);
    EXPECT_EQ(node->GetInstance(0)->GetEntity(), loaded.document.FindCamera("cam"));
    // In order: another file, a light's id behind instance_camera, an absolute url, an id that
    // does not exist, and a '#' with no id. The second shows that the kind of entity must match as
    // well as the id.
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(node->GetInstance(i)->GetEntity(), nullptr) << node->GetInstance(i)->GetUrl();
}

TEST(KitControllers, BaseGeometryFollowsChainsAndStopsOnLoops) {
    Loaded loaded(Dae(R"(<library_geometries><geometry id="g"/></library_geometries>
      <library_controllers>
        <controller id="skin"><skin source="#morph"/></controller>
        <controller id="morph"><morph source="#g"/></controller>
        <controller id="loopA"><skin source="#loopB"/></controller>
        <controller id="loopB"><morph source="#loopA"/></controller>
        <controller id="self"><skin source="#self"/></controller>
        <controller id="dangling"><skin source="#nothing"/></controller>
        <controller id="outside"><skin source="other.dae#g"/></controller>
      </library_controllers>)",
                      false));
    ASSERT_TRUE(loaded.ok());
    auto base = [&](const char* id) {
        // The cast is unchecked and the result is used at once, so `id` must name a controller
        // that exists in the document.
        return static_cast<kit::FCDController*>(loaded.document.FindEntity(id))->GetBaseGeometry();
    };
    // "skin" takes two steps, through "morph" to "g"; "morph" takes one.
    EXPECT_EQ(base("skin"), loaded.document.FindEntity("g"));
    EXPECT_EQ(base("morph"), loaded.document.FindEntity("g"));
    // loopA and loopB lead to each other and "self" to itself, so following sources without a stop
    // would never end. "outside" names a "g" that exists here too, but in another file, so it must
    // not resolve to the local one.
    for (const char* id : {"loopA", "loopB", "self", "dangling", "outside"}) EXPECT_EQ(base(id), nullptr) << id;
}

TEST(KitCameras, FieldsOfViewAndAspectRatio) {
    Loaded loaded(Dae(R"(<library_cameras>
      <camera id="both"><optics><technique_common><perspective><xfov>90</xfov><yfov>53.130102</yfov></perspective></technique_common></optics></camera>
      <camera id="given"><optics><technique_common><perspective><yfov>30</yfov><aspect_ratio>1.5</aspect_ratio></perspective></technique_common>
        <technique profile="MAYA"><horizontal_aperture>2</horizontal_aperture></technique></optics></camera>
      <camera id="none"><optics><technique_common><perspective><znear>0.1</znear></perspective></technique_common></optics></camera>
      <camera id="ortho"><optics><technique_common><orthographic><xmag>4</xmag><ymag>2</ymag></orthographic></technique_common></optics>
        <extra><technique profile="MAYA"><vertical_aperture>0.5</vertical_aperture></technique></extra></camera>
    </library_cameras>)",
                      false));
    ASSERT_TRUE(loaded.ok());
    kit::FCDCamera* both = loaded.document.FindCamera("both");
    EXPECT_NEAR(both->aspectRatio, 2.0f, 1e-4f);  // tan(45) / tan(26.565)
    EXPECT_TRUE(both->hasHorizontalView && both->hasVerticalView);
    kit::FCDCamera* given = loaded.document.FindCamera("given");
    // The ratio given in the document is used as it stands. Only yfov was present, so the camera
    // must not claim a horizontal view.
    EXPECT_FLOAT_EQ(given->aspectRatio, 1.5f);
    EXPECT_FALSE(given->hasHorizontalView);
    EXPECT_FLOAT_EQ(given->horizontalAperture, 2.0f);
    kit::FCDCamera* none = loaded.document.FindCamera("none");
    // Without angles the camera falls back to 60 degrees and a ratio of 1. The near plane comes
    // from the document and the far plane, which is absent, from the default.
    EXPECT_FLOAT_EQ(none->fovX, 60.0f);
    EXPECT_FLOAT_EQ(none->aspectRatio, 1.0f);
    EXPECT_FLOAT_EQ(none->nearZ, 0.1f);
    EXPECT_FLOAT_EQ(none->farZ, 1000.0f);
    kit::FCDCamera* ortho = loaded.document.FindCamera("ortho");
    EXPECT_FALSE(ortho->IsPerspective());
    // For an orthographic camera fovX holds the magnification xmag, not an angle.
    EXPECT_FLOAT_EQ(ortho->fovX, 4.0f);
    EXPECT_FLOAT_EQ(ortho->verticalAperture, 0.5f);
    // The document gives no horizontal aperture; the expected 1.0 equals the vertical 0.5 times
    // the ratio of the magnifications, 4 / 2. Here the aperture is read from the camera's extra,
    // while "given" has it inside optics.
    EXPECT_FLOAT_EQ(ortho->horizontalAperture, 1.0f);
}

TEST(KitLights, DefaultsAndExtraValuesFromAnyTechnique) {
    Loaded loaded(Dae(R"(<library_lights>
      <light id="bare"><technique_common><spot><color>0.5 0.25 1</color></spot></technique_common></light>
      <light id="extra"><technique_common><spot><color>1 1 1</color><falloff_angle>40</falloff_angle></spot></technique_common>
        <extra><technique profile="OTHER"><nothing/></technique><technique profile="MAX3D"><intensity>2.5</intensity><outer_cone>55</outer_cone></technique></extra></light>
      <light id="amb"><technique_common><ambient><color>0.1 0.2 0.3</color></ambient></technique_common></light>
      <light id="dir"><technique_common><directional><color>1 0 0</color></directional></technique_common></light>
    </library_lights>)",
                      false));
    ASSERT_TRUE(loaded.ok());
    auto light = [&](const char* id) { return static_cast<kit::FCDLight*>(loaded.document.FindEntity(id)); };
    EXPECT_EQ(light("bare")->lightType, kit::LightType::kSpot);
    EXPECT_FLOAT_EQ(light("bare")->color.y, 0.25f);
    // "bare" gives only a colour, so the values from here to its outer cone are defaults. The
    // outer cone equals the default falloff angle of 180.
    EXPECT_FLOAT_EQ(light("bare")->intensity, 1.0f);
    EXPECT_FLOAT_EQ(light("bare")->constantAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(light("bare")->falloffAngle, 180.0f);
    EXPECT_FLOAT_EQ(light("bare")->outerCone, 180.0f);
    // The first technique in the extra holds nothing of use, so the search has to go on to the
    // second. Its outer cone of 55 leaves the falloff angle of 40 from the common technique
    // unchanged.
    EXPECT_FLOAT_EQ(light("extra")->intensity, 2.5f);
    EXPECT_FLOAT_EQ(light("extra")->outerCone, 55.0f);
    EXPECT_FLOAT_EQ(light("extra")->falloffAngle, 40.0f);
    EXPECT_EQ(light("amb")->lightType, kit::LightType::kAmbient);
    EXPECT_EQ(light("dir")->lightType, kit::LightType::kDirectional);
    // The imported values also stay reachable in the extra tree. Only the last step of this chain
    // is checked for null.
    kit::FCDENode* parameter = light("extra")->GetExtra()->GetDefaultType()->FindTechnique("MAX3D")->FindParameter("intensity");
    ASSERT_NE(parameter, nullptr);
    EXPECT_FLOAT_EQ(parameter->ToFloat(), 2.5f);
}

TEST(KitExtra, ParametersByElementOrParamNameAndTextToBool) {
    kit::FCDETechnique technique("MAYA");
    technique.AddParameter("double_sided", u"1");
    kit::FCDENode* param = technique.AddChildNode("param");
    // The same name in capitals, with the opposite value: one parameter is found by its element
    // name and the other by the name attribute of a param element. A search that ignored case
    // would return the same node for both and fail one check below.
    param->SetAttribute("name", "DOUBLE_SIDED");
    param->SetContent(u"false");
    EXPECT_TRUE(technique.FindParameter("double_sided")->ToBool());
    EXPECT_FALSE(technique.FindParameter("DOUBLE_SIDED")->ToBool());
    EXPECT_EQ(technique.FindParameter("missing"), nullptr);
    for (const char16_t* text : {u"", u"0", u"f", u"False"}) {
        kit::FCDENode node("x");
        node.SetContent(text);
        EXPECT_FALSE(node.ToBool());
    }
}

TEST(KitNumbers, ParseInTheCLocaleWithPlusSignsAndBadTokensAsZero) {
    // setlocale returns null and changes nothing where this locale is not installed; the case then
    // runs under the current locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, where available, changes nothing
    std::vector<float> values;
    // The three bad tokens are "abc", "1,5" and "NaN". Each keeps its place as a 0, so the seven
    // tokens give seven values and later ones do not shift.
    EXPECT_EQ(kit::xml::ParseFloatList(" +1.5\n-2e3\t0.25 abc 1,5 7 NaN ", values), 3u);
    std::vector<float> expected{1.5f, -2000.0f, 0.25f, 0.0f, 0.0f, 7.0f, 0.0f};
    EXPECT_EQ(values, expected);
    // The locale belongs to the whole process, so it is put back before other cases run.
    std::setlocale(LC_NUMERIC, "C");
    std::vector<uint32_t> indices;
    // -1 and 4294967296 lie just outside the 32-bit range on either side and count as bad, while
    // 4294967295, the largest value, must be read whole.
    EXPECT_EQ(kit::xml::ParseUIntList("0 4294967295 -1 4294967296", indices), 2u);
    EXPECT_EQ(indices[1], 4294967295u);
}

// Lists take a quicker path for their common forms: every form must read to the very bits
// from_chars gives, rounding cases and the edges of the quick path included.
TEST(KitNumbers, ListsReadEveryFormExactlyAsSingleNumbersDo) {
    std::vector<std::string> tokens = {"16777216", "16777217", "-16777217.0", "0.16777216", "1.6777217", "9999999.5",
                                       "1e10", "1e11", "1e-10", "1e-11", "-0", "-0.0", "0e999", "+0.5", "+-1", ".5",
                                       "5.", "1e", "1e+", "1E+3", "1e-0003", "00000000000000000001.5", "2.5e1x",
                                       "0.000000001234", "123456789", "0123", "4294967295", "-inf", "1e40", "1e-50",
                                       // midpoints of two floats, and long mantissas near the edges of their path
                                       "33554434", "33554438", "1.00000005960464477539", "0.02539999969303608",
                                       "9007199254740991", "9007199254740993", "0.123456789012345678", "1234567890.12345678", "1e22", "1e23", "1.5e-22", "1.5e-23",
                                       "3.4028235677973366e38", "3.4028234e38", "1.17549435e-38"};
    uint32_t state = 12345;
    // A simple generator with a fixed seed, so that a failing token turns up again on the next
    // run. The unsigned arithmetic wraps modulo 2^32 by definition.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    // Large enough for the longest token: a fixed-point number below 10^16 takes a sign, 16
    // digits, a point and up to 19 decimals, 37 characters and the NUL.
    char text[64];
    for (int i = 0; i < 200000; ++i) {
        // Up to eight digits scaled by a power of ten from -16 to 8, which covers tiny fractions
        // as well as integers too large for a float to hold exactly.
        double magnitude = double(next() % 100000000) * std::pow(10.0, int(next() % 25) - 16);
        const char* format = i % 3 == 0 ? "%.*g" : i % 3 == 1 ? "%.*f" : "%.*e";
        // The format changes with i modulo 3 and the precision range with i modulo 2, so each
        // format is tried with short and with long mantissas.
        int precision = int(next() % (i % 2 ? 10 : 20));
        std::snprintf(text, sizeof text, format, precision, (next() & 1) ? -magnitude : magnitude);
        tokens.push_back(text);
    }
    std::string joined;
    for (const std::string& token : tokens) joined += token + " ";
    std::vector<float> values;
    size_t bad = kit::xml::ParseFloatList(joined, values);
    // Checked first and fatal, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(values.size(), tokens.size());
    size_t expectedBad = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        float single = 0.0f;
        // NaN is the one value unequal to itself. The list reader counts it as bad and stores 0,
        // so the reference does the same.
        if (!kit::xml::ParseFloat(tokens[i], single) || single != single) {
            single = 0.0f;
            ++expectedBad;
        }
        // Compared as bits because == treats 0.0 and -0.0 as equal and would hide a lost sign.
        // memcpy reads the bits without breaking the aliasing rules.
        uint32_t got = 0, want = 0;
        std::memcpy(&got, &values[i], 4);
        std::memcpy(&want, &single, 4);
        ASSERT_EQ(got, want) << tokens[i];
    }
    EXPECT_EQ(bad, expectedBad);

    std::vector<std::string> indices = {"0", "999999999", "1000000000", "4294967295", "4294967296", "+7", "-0",
                                        "007", "0000000000012", "1.0", "12a"};
    joined.clear();
    for (const std::string& index : indices) joined += index + "\t";
    std::vector<uint32_t> read;
    bad = kit::xml::ParseUIntList(joined, read);
    ASSERT_EQ(read.size(), indices.size());
    expectedBad = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        // Unlike in the float loop, the value is not reset after a failure, so a refused token
        // must leave here exactly what the list stores for it.
        uint32_t single = 0;
        if (!kit::xml::ParseUInt(indices[i], single)) ++expectedBad;
        EXPECT_EQ(read[i], single) << indices[i];
    }
    EXPECT_EQ(bad, expectedBad);
}

// Split reading puts every index where the whole list's position k modulo the width puts it,
// however the text is cut into pieces, bad tokens counted and read as 0.
TEST(KitNumbers, SplitIndicesFollowTheirPositionAcrossPieces) {
    // For {"7 x 9", "", "10 -1"} at width 4 the positions 0 to 4 hold 7, x, 9, 10 and -1. Position
    // 4 wraps to list 0, giving {7, 0}, {0}, {9}, {10} with two bad tokens. The later rows repeat
    // an index within a group, some throughout and some only up to a group that differs or is cut
    // short.
    struct Case {
        std::vector<const char*> pieces;
        size_t width;
        std::vector<std::vector<uint32_t>> lists;
        size_t bad;
    } cases[] = {
        {{"0 1 2 3 4 5"}, 3, {{0, 3}, {1, 4}, {2, 5}}, 0},
        {{"0 1", " 2 3 ", "4"}, 2, {{0, 2, 4}, {1, 3}}, 0},
        {{"7 x 9", "", "10 -1"}, 4, {{7, 0}, {0}, {9}, {10}}, 2},
        {{"5 6 7"}, 1, {{5, 6, 7}}, 0},
        {{"4 4 4 5 5 5", " 6 6 6"}, 3, {{4, 5, 6}, {4, 5, 6}, {4, 5, 6}}, 0},
        {{"4 4 4 5 5", " 6 6 6 9"}, 3, {{4, 5, 6}, {4, 5, 6}, {4, 6, 9}}, 0},
        {{"1 1 2 2 3 x"}, 2, {{1, 2, 3}, {1, 2, 0}}, 1},
        {{"1 1 2 3 3 3"}, 2, {{1, 2, 3}, {1, 3, 3}}, 0},
    };
    for (const Case& c : cases) {
        kit::xml::SplitIndices split(c.width);
        size_t bad = 0;
        // The position carries over in `split`, so the pieces have to be passed in order. The end
        // of a piece also ends a token: "9" and "10" stay two numbers although no space stands
        // between their pieces.
        for (const char* piece : c.pieces) bad += kit::xml::ParseUIntListSplit(piece, split);
        // Done for each list before `lists` is read, both for the comparison and for the sum of
        // sizes that `total` must match.
        for (size_t k = 0; k < c.width; ++k) split.Separate(k);
        EXPECT_EQ(split.lists, c.lists) << c.pieces[0];
        EXPECT_EQ(bad, c.bad) << c.pieces[0];
        size_t held = 0;
        for (const auto& list : split.lists) held += list.size();
        EXPECT_EQ(split.total, held);
    }
}

TEST(KitNumbers, FloatsPrintAsTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"}, {1.0f, "1"}, {-0.0f, "0"}, {1e-10f, "1e-10"}, {123456.79f, "123456.79"}, {3.4028235e38f, "3.4028235e+38"}};
    for (const Case& c : cases) {
        EXPECT_EQ(kit::xml::FormatFloat(c.value), c.text);
        float back = 0;
        ASSERT_TRUE(kit::xml::ParseFloat(kit::xml::FormatFloat(c.value), back));
        // Minus zero prints as "0" and reads back as plus zero; the comparison still holds because
        // == treats the two as equal.
        EXPECT_EQ(back, c.value);
    }
}

TEST(KitWrite, WritesThroughAUtf16PathAndReplacesOnlyWhenComplete) {
    kit::FCDocument document;
    kit::FUErrorSimpleHandler handler;
    document.SetErrorHandler(&handler);
    kit::FCDLight* light = document.GetLightLibrary().AddEntity();
    light->SetDaeId("lamp");
    light->SetName(u"L\u00e4mpchen\u65e5");
    std::u16string path = fixture::TestFile(u"_\u00e9\u65e5\u672c.dae");
    ASSERT_TRUE(document.WriteToFile(path));
    std::string text;
    ASSERT_TRUE(fixture::ReadFile(path, text));
    EXPECT_EQ(text.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), 0u);
    // The name must arrive as UTF-8: U+00E4 becomes C3 A4 and U+65E5 becomes E6 97 A5.
    EXPECT_NE(text.find("name=\"L\xc3\xa4mpchen\xe6\x97\xa5\""), std::string::npos);
    EXPECT_EQ(fixture::SchemaErrors(text), "");

    Loaded reread(text);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread.document.GetLightLibrary().GetEntity(0)->GetName(), light->GetName());
    EXPECT_FALSE(handler.failed());
    platform::RemoveFile(path.c_str());
}

// Number arrays are formatted as the file is written, in pieces: the file must hold them whole,
// whatever the names beside them hold, even text that looks like the writer's own placeholders.
TEST(KitWrite, ArraysAreWrittenWholeWhateverTheNamesHold) {
    // 30000 numbers make 10000 points at a stride of 3, long enough for the array to be formatted
    // in several pieces.
    std::vector<float> values;
    for (int i = 0; i < 30000; ++i) values.push_back(i * 0.37f - 1000.0f);
    const std::string floats = kit::xml::FormatFloats(values);
    // The bytes EE 80 80 and EE 80 81 encode the private-use characters U+E000 and U+E001; the
    // rows hold them as a pair around a digit and as unfinished halves. The literals are split
    // before a digit because a hex escape takes in all hex digits that follow it.
    const char* names[] = {"a&amp;b &lt;&gt; &quot;\xc3\xa4\xe6\x97\xa5", "\xee\x80\x80" "0\xee\x80\x81",
                           "\xee\x80\x80", "1\xee\x80\x81", "\xee\x80\x80" "12"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The mesh is consistent: polygons of 3 and 4 corners use the seven indices in p, and 9999
        // is the last of the 10000 points.
        Loaded loaded(Dae("<library_lights><light id=\"l\" name=\"" + std::string(name) +
                          "\"><technique_common><point><color>1 1 1</color></point></technique_common></light>"
                          "</library_lights><library_geometries><geometry id=\"g\"><mesh><source id=\"p\">"
                          "<float_array id=\"pa\" count=\"30000\">" + floats +
                          "</float_array><technique_common><accessor source=\"#pa\" count=\"10000\" stride=\"3\"/>"
                          "</technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/>"
                          "</vertices><polylist count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
                          "<vcount>3 4</vcount><p>0 1 2 9999 3 4 5</p></polylist></mesh></geometry></library_geometries>" +
                          VisualScene("<node id=\"n\"><instance_geometry url=\"#g\"/></node>")));
        ASSERT_TRUE(loaded.ok());
        std::u16string path = fixture::TestFile(u".dae");
        ASSERT_TRUE(loaded.document.WriteToFile(path));
        std::string file;
        ASSERT_TRUE(fixture::ReadFile(path, file));
        platform::RemoveFile(path.c_str());
        // The count and the closing tag are part of the search, so a missing, repeated or foreign
        // piece anywhere in the array makes it fail.
        EXPECT_NE(file.find("count=\"30000\">" + floats + "</float_array>"), std::string::npos);
        EXPECT_NE(file.find("<vcount>3 4</vcount>"), std::string::npos);
        EXPECT_NE(file.find("<p>0 1 2 9999 3 4 5</p>"), std::string::npos);
        auto count = [](const std::string& text, const std::string& what) {
            size_t n = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count(file, "\xee\x80\x80"), count(name, "\xee\x80\x80"));  // no placeholder is left

        Loaded reread(file);
        ASSERT_TRUE(reread.ok());
        // Only a name the schema takes is written; the rest leave the arrays as they are all the same.
        const std::u16string& written = loaded.document.GetLightLibrary().GetEntity(0)->GetName();
        EXPECT_EQ(reread.document.GetLightLibrary().GetEntity(0)->GetName(),
                  kit::IsNcName(written) ? written : std::u16string());
        // The text and the file come from the same writer: only the dates may differ.
        std::string text = loaded.document.WriteToText();
        // Blanks the 20 characters after each tag, the length of a date written as
        // YYYY-MM-DDThh:mm:ssZ, because the clock may move on between the two writes.
        auto undated = [](std::string s) {
            for (const char* tag : {"<created>", "<modified>"}) {
                size_t at = s.find(tag);
                if (at != std::string::npos) s.replace(at + std::strlen(tag), 20, 20, '-');
            }
            return s;
        };
        // EXPECT_TRUE on the comparison keeps both long texts out of the failure message, which
        // EXPECT_EQ would print.
        EXPECT_TRUE(undated(file) == undated(text)) << "the file differs from the text";
        EXPECT_FALSE(loaded.handler.failed());
    }
}

// A write that fails part way, in the text around the arrays or within one, fails the whole write.
TEST(KitWrite, AFailedWriteOfAnyPieceFailsTheTree) {
    kit::xml::StreamedTree tree;
    xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("root"));
    // From here the node belongs to the tree's document, so the case does not free it.
    xmlDocSetRootElement(tree.document(), root);
    std::vector<float> values(100000, 0.25f);
    kit::xml::AddFloats(root, "a", values);
    kit::xml::AddChild(root, "b", std::string(20000, 'x'));
    const std::string text = tree.Text();
    // 100000 values of "0.25" with separators take about 500000 characters, and the 20000 of "b"
    // lift the text above that. This confirms that the arrays are in the text and that the budgets
    // below end where they are meant to.
    ASSERT_GT(text.size(), 500000u);
    struct Budget {
        size_t left;
        std::string written;
    };
    // Captures nothing, so it can be passed as a plain function pointer, with its state travelling
    // through `context`. A piece that does not fit is refused whole and leaves the budget as it
    // was.
    auto sink = [](void* context, const char* bytes, size_t size) {
        Budget* budget = static_cast<Budget*>(context);
        if (size > budget->left) return false;
        budget->left -= size;
        budget->written.append(bytes, size);
        return true;
    };
    // The budgets run out at the first piece, soon after the start, inside the float array and
    // just before the end of the text.
    for (size_t budget : {size_t{0}, size_t{100}, size_t{200000}, text.size() - 10}) {
        Budget b{budget, ""};
        EXPECT_FALSE(tree.Write(sink, &b)) << budget;
        // What was accepted must be an unbroken beginning of the text. A writer that went on after
        // a refusal could still fit in a smaller piece, which would break this.
        EXPECT_EQ(b.written, text.substr(0, b.written.size()));
    }
    // A budget of exactly the text's length also shows that the writer sends no byte more than
    // Text() returns.
    Budget enough{text.size(), ""};
    EXPECT_TRUE(tree.Write(sink, &enough));
    EXPECT_TRUE(enough.written == text);
}

TEST(KitDocument, ExtraNestingIsBounded) {
    std::string deep;
    // Far deeper than a recursive reader could follow without running out of stack.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    Loaded loaded(Dae("<library_lights><light id=\"l\"><extra><technique profile=\"P\">" + deep +
                      "</technique></extra></light></library_lights>", false));
    EXPECT_TRUE(loaded.ok());  // the deep part is left out with a warning
    // The warning is recorded as a message but does not count as a failure, so the load above is
    // still good.
    EXPECT_FALSE(loaded.handler.messages().empty());
}

TEST(KitDocument, NodeNestingIsBounded) {
    // 200 levels must load and 100000 must be refused. Unlike deep extras, nodes are not dropped
    // with a warning: the whole load fails.
    for (int depth : {200, 100000}) {
        std::string nodes;
        // Each node carries a shallow extra of its own, so extras are read at each level of the
        // node nesting and must not make the permitted 200 levels fail.
        for (int i = 0; i < depth; ++i) nodes += "<node><extra><technique profile=\"P\"><a><b/></a></technique></extra>";
        for (int i = 0; i < depth; ++i) nodes += "</node>";
        Loaded loaded(Dae(VisualScene(nodes)));
        EXPECT_EQ(loaded.ok(), depth == 200) << depth;
    }
}

}  // namespace
