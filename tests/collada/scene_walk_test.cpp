/*
 * Checks scene import and export through COLLADA documents, and the XML writer beneath them. The
 * import tests parse small documents built from text and follow the record lists that come out.
 * The export tests build records by hand, write them to a test file, read its text into memory and
 * delete the file. They then look at the text, at the node tree the kit loads from it, or at the
 * records a second import gives.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstring>
#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "collada/kit/xml_stream.h"
#include "collada/kit/xml_write.h"
#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada_fixture.h"

namespace {

using fixture::Dae;
using fixture::Parse;
using fixture::VisualScene;

// The instance urls in the import tests resolve against the ids "cam" and "lamp", so renaming
// either one here turns those instances into unresolved ones.
const char kLibraries[] = R"(<library_cameras><camera id="cam"><optics><technique_common><perspective><yfov>40</yfov></perspective></technique_common></optics></camera></library_cameras>
<library_lights><light id="lamp"><technique_common><point><color>1 1 1</color></point></technique_common></light></library_lights>)";

// Follows the next pointers from the head, so the names come in list order and a scene without
// cameras gives an empty vector.
std::vector<std::string> CameraNames(const SceneRecord& scene) {
    std::vector<std::string> names;
    for (const CameraRecord* c = scene.cameras; c != nullptr; c = c->next) names.push_back(c->name);
    return names;
}

TEST(WalkVisualSceneNode, InstancesInWalkOrderWithWorldPlacements) {
    fixture::Scene scene = Parse(Dae(std::string(kLibraries) + VisualScene(R"(
      <node id="a"><translate>1 0 0</translate><instance_light url="#lamp"/>
        <node id="b"><translate>1 0 0</translate>
          <node id="c"><translate>1 0 0</translate><instance_camera url="#cam"/></node></node></node>
      <node id="d"><instance_camera url="#cam"/><instance_node url="#a"/></node>)")));
    ASSERT_NE(scene, nullptr);
    // The same camera twice gives the same name; inside a node instance, the instancing node's id comes first.
    EXPECT_EQ(CameraNames(*scene), (std::vector<std::string>{"cam", "cam", "d-cam"}));
    // Translations of the enclosing nodes add up: a, b and c each move by 1, which puts this
    // camera at 3.
    EXPECT_DOUBLE_EQ(scene->cameras->positionX, 3.0);
    // Node d has no transform, so its own camera stays at the origin.
    EXPECT_DOUBLE_EQ(scene->cameras->next->positionX, 0.0);
    // The node instance walks the subtree of a once more beneath d: 0 + 1 + 1 + 1 = 3.
    EXPECT_DOUBLE_EQ(scene->cameras->next->next->positionX, 3.0);
    ASSERT_NE(scene->lights, nullptr);
    EXPECT_EQ(fixture::Name(scene->lights->name), "lamp");
    EXPECT_DOUBLE_EQ(scene->lights->positionX, 1.0);
    ASSERT_NE(scene->lights->next, nullptr);  // node "a" again, through the node instance
    EXPECT_EQ(fixture::Name(scene->lights->next->name), "d-lamp");
}

// Three of the four instances have no usable target: one url names another document, one an id
// that does not exist, and one asks for a camera under the id of a light. Only the last instance
// gives a record.
TEST(WalkVisualSceneNode, UnresolvedInstancesAreSkippedAndTheRestImported) {
    fixture::Scene scene = Parse(Dae(std::string(kLibraries) + VisualScene(R"(
      <node id="n"><instance_camera url="other.dae#cam"/><instance_light url="#missing"/>
        <instance_camera url="#lamp"/><instance_light url="#lamp"/></node>)")));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->cameras, nullptr);
    ASSERT_NE(scene->lights, nullptr);
    EXPECT_EQ(scene->lights->next, nullptr);
}

// Writes `scene` and reads the document back into the kit.
class SceneExport : public ::testing::Test {
protected:
    // Every written document is valid against the schema.
    void Export(SceneRecord* scene) {
        std::u16string path = fixture::TestFile(u".dae");
        ASSERT_TRUE(fixture::Write(scene, path));
        ASSERT_TRUE(fixture::ReadFile(path, text_));
        // The text is already in memory and the kit loads it from there, so the file can go before
        // the checks begin.
        platform::RemoveFile(path.c_str());
        document_.SetErrorHandler(&handler_);
        ASSERT_TRUE(document_.LoadFromText(u"", text_.c_str(), text_.size()));
        ASSERT_FALSE(handler_.failed());
        EXPECT_EQ(fixture::SchemaErrors(text_), "");
    }
    kit::FCDSceneNode* Root() { return document_.GetVisualSceneRoot(); }

    std::string text_;
    // Declared before document_ and so destroyed after it, because the document is given this
    // handler's address.
    kit::FUErrorSimpleHandler handler_;
    kit::FCDocument document_;
};

TEST_F(SceneExport, AnEmptySceneGivesADefaultSceneWithOneEmptyNode) {
    SceneRecord* scene = SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))));
    fixture::Scene owner(scene);
    ColladaConverter converter;
    InitColladaConverter(&converter);
    std::u16string path = fixture::TestFile(u".dae");
    // Goes through the converter directly instead of Export, so the converter has to be
    // initialised before the write and destroyed after it.
    ASSERT_TRUE(WriteColladaFile(&converter, path.c_str(), scene));
    DestroyColladaConverter(&converter);
    ASSERT_TRUE(fixture::ReadFile(path, text_));
    platform::RemoveFile(path.c_str());
    // The schema wants a node in every visual scene: one without anything in it.
    EXPECT_NE(text_.find("<visual_scene id=\"DefaultScene\">"), std::string::npos);
    EXPECT_NE(text_.find("<node id=\"empty-node\"/>"), std::string::npos);
    EXPECT_NE(text_.find("<instance_visual_scene url=\"#DefaultScene\"/>"), std::string::npos);
    EXPECT_EQ(fixture::SchemaErrors(text_), "");
    // The placeholder node must not turn into a record when the document is imported again.
    fixture::Scene back = Parse(text_);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->meshes, nullptr);
    EXPECT_EQ(back->cameras, nullptr);
    EXPECT_EQ(back->lights, nullptr);
}

TEST_F(SceneExport, NodesTakeRecordNamesAndUniqueIdsInTheOrderLightsCamerasMeshes) {
    SceneRecord* scene = SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))));
    fixture::Scene owner(scene);
    // The camera is created before the lights, so finding it last among the nodes shows that the
    // order goes by kind and not by creation.
    CameraRecord* camera = NewCameraRecord(scene);
    std::strcpy(camera->name, "my cam");
    camera->lens = 45;
    camera->targetZ = -1;
    // Type 7 sits between two point lights of the same name, to show that a light left out does
    // not disturb its neighbours.
    for (int32_t type : {int32_t{kLightPoint}, int32_t{7}, int32_t{kLightPoint}}) {
        LightRecord* light = NewLightRecord(scene);
        std::strcpy(light->name, "lamp");
        light->type = type;
    }
    Export(scene);
    ASSERT_EQ(Root()->GetChildrenCount(), 3u);  // the light of type 7 left no node
    EXPECT_EQ(Root()->GetChild(0)->GetDaeId(), "lamp-node");
    // The skipped light uses up no number: the third record named "lamp" gets the suffix 2, not 3.
    EXPECT_EQ(Root()->GetChild(1)->GetDaeId(), "lamp-node2");
    // An id cannot hold a space, so "my cam" becomes "my_cam" before "-node" is added.
    EXPECT_EQ(Root()->GetChild(2)->GetDaeId(), "my_cam-node");
    EXPECT_EQ(Root()->GetChild(2)->GetName(), u"");  // "my cam" is not an NCName: no name is written
    // A point light shines the same way in every direction, so its node carries a position and no
    // rotation.
    ASSERT_EQ(Root()->GetChild(0)->GetTransformCount(), 1u);
    EXPECT_EQ(Root()->GetChild(0)->GetTransform(0)->GetType(), kit::TransformType::kTranslate);
    // The light of type 7 is missing from the library too, not just from the node tree.
    EXPECT_EQ(document_.GetLightLibrary().GetEntityCount(), 2u);
}

// Record names reach the document as XML can hold them and the schema allows: control
// characters become '_' with a warning, and names that are not NCNames give no name attribute.
TEST_F(SceneExport, NamesXmlCannotHoldOrTheSchemaRefusesStayOutOfTheDocument) {
    SceneRecord* scene = SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))));
    fixture::Scene owner(scene);
    // The hex escape in the first name ends at 'n', which is not a hex digit, so the string holds
    // the single control character 1 followed by "name".
    const char* names[] = {"bad\x01name", "two words", "paren(1)", "fine_name"};
    for (const char* name : names) {
        std::strcpy(NewCameraRecord(scene)->name, name);
        LightRecord* light = NewLightRecord(scene);
        std::strcpy(light->name, name);
        // The type is set so that the light is written at all; a light of an unsupported type
        // would leave its name untested.
        light->type = kLightPoint;
    }
    Export(scene);
    EXPECT_EQ(text_.find('\x01'), std::string::npos);
    // A character reference to character 1 is as ill-formed in XML 1.0 as the raw byte, so
    // escaping it would not help.
    EXPECT_EQ(text_.find("&#1;"), std::string::npos);
    // Searching for the beginning only catches the raw name and the one with an underscore alike.
    EXPECT_EQ(text_.find("name=\"bad"), std::string::npos);
    EXPECT_NE(text_.find("name=\"fine_name\""), std::string::npos);
    EXPECT_EQ(text_.find("name=\"two words\""), std::string::npos);
    EXPECT_EQ(text_.find("name=\"paren(1)\""), std::string::npos);
    fixture::Scene back = Parse(text_);
    ASSERT_NE(back, nullptr);
    int cameras = 0;
    for (const CameraRecord* c = back->cameras; c != nullptr; c = c->next) ++cameras;
    // A refused name costs the record its name attribute but not its place: all four cameras come
    // back.
    EXPECT_EQ(cameras, 4);

}

// Whatever text reaches the writer, a character XML 1.0 cannot hold becomes '_' and is counted.
TEST(XmlWrite, ControlCharactersBecomeUnderscoresAndAreCounted) {
    kit::xml::StreamedTree tree;
    xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("r"));
    // The new node belongs to no document until this call, which hands it to the tree's document.
    xmlDocSetRootElement(tree.document(), root);
    kit::xml::SetAttribute(root, "a", "x\x01y\tz");
    kit::xml::AddChild(root, "t", "p\x1Fq\n");
    std::string written = tree.Text();
    // Two characters are replaced, 0x01 and 0x1F. Tab and newline are allowed in XML 1.0 and must
    // not be counted.
    EXPECT_EQ(tree.Unholdable(), 2u);
    // The tab is written as a reference because a parser turns a raw tab inside an attribute value
    // into a space.
    EXPECT_NE(written.find("a=\"x_y&#9;z\""), std::string::npos) << written;
    EXPECT_NE(written.find("<t>p_q\n</t>"), std::string::npos) << written;
    // Parsing the result with libxml2 proves it well-formed beyond the two fragments searched for
    // above.
    xmlDocPtr parsed = xmlReadMemory(written.data(), static_cast<int>(written.size()), "", nullptr, XML_PARSE_NONET);
    EXPECT_NE(parsed, nullptr);
    xmlFreeDoc(parsed);
}

}  // namespace
