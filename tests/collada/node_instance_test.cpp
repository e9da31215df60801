// Nodes reached through <instance_node>: walked as children of the instancing node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/scene_node.h"
#include "collada/node_walk.h"
#include "collada_fixture.h"

namespace {

using fixture::Dae;
using fixture::Parse;
using fixture::VisualScene;

// A fragment of two sibling libraries, to be placed directly under the document's root element. It
// offers one geometry, tri, with three positions of three floats each, and one point light, lamp,
// for the tests' nodes to instantiate.
const char kTriangle[] = R"(<library_geometries><geometry id="tri"><mesh>
  <source id="p"><float_array id="pa" count="9">0 0 0 1 0 0 0 1 0</float_array>
    <technique_common><accessor source="#pa" count="3" stride="3"/></technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
  <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
</mesh></geometry></library_geometries>
<library_lights><light id="lamp"><technique_common><point><color>1 1 1</color></point></technique_common></light></library_lights>)";

// Names come back in list order, so comparing the whole vector checks the order of import as well
// as the naming.
std::vector<std::string> MeshNames(const SceneRecord& scene) {
    std::vector<std::string> names;
    for (const MeshRecord* m = scene.meshes; m != nullptr; m = m->next) names.push_back(m->name);
    return names;
}

TEST(NodeInstances, ALibraryNodeInstancedTwiceGivesTwoPlacedRecordsThatDiffer) {
    // The chair and its leg are each moved by 1 along z, and the instancing nodes move along x, so
    // every matrix element checked below shows which transform it came from.
    fixture::Scene scene = Parse(Dae(std::string(kTriangle) + R"(<library_nodes>
      <node id="chair"><translate>0 0 1</translate><instance_geometry url="#tri"/>
        <node id="leg"><translate>0 0 1</translate><instance_geometry url="#tri"/><instance_light url="#lamp"/></node></node>
      </library_nodes>)" + VisualScene(R"(
      <node id="a"><translate>10 0 0</translate><instance_node url="#chair"/></node>
      <node id="b"><translate>20 0 0</translate><instance_node url="#chair"/><instance_node url="#chair"/></node>)")));
    ASSERT_NE(scene, nullptr);
    // Nodes reached through an instance carry the instancing node's id as a prefix, and this also
    // holds for the leg, a child of the instanced chair. The second instance of the same chair
    // under b takes the prefix "b-2", which keeps all six names distinct.
    EXPECT_EQ(MeshNames(*scene), (std::vector<std::string>{
                                     "a-chair-instance-tri", "a-leg-instance-tri", "b-chair-instance-tri",
                                     "b-leg-instance-tri", "b-2-chair-instance-tri", "b-2-leg-instance-tri"}));
    const MeshRecord* first = scene->meshes;
    // Elements 12 to 14 hold the translation. The x of 10 comes from node a and the z of 1 from
    // the chair, so the instanced node's own transform is combined with that of the node
    // instancing it.
    EXPECT_FLOAT_EQ(first->matrix[12], 10.0f);
    EXPECT_FLOAT_EQ(first->matrix[14], 1.0f);
    EXPECT_FLOAT_EQ(first->next->matrix[14], 2.0f);  // the child under its instanced parent
    EXPECT_FLOAT_EQ(first->next->next->matrix[12], 20.0f);
    std::vector<std::string> lights;
    for (const LightRecord* l = scene->lights; l != nullptr; l = l->next) lights.push_back(l->name);
    // Lights take the prefix and the light's id, without the id of the leg that holds them.
    EXPECT_EQ(lights, (std::vector<std::string>{"a-lamp", "b-lamp", "b-2-lamp"}));
}

TEST(NodeInstances, InstancesComeBeforeInstancedNodesAndThoseBeforeChildren) {
    fixture::Scene scene = Parse(Dae(std::string(kTriangle) + R"(<library_nodes><node id="lib"><instance_geometry url="#tri"/></node></library_nodes>)" +
                                     VisualScene(R"(<node id="n"><instance_geometry url="#tri"/><instance_node url="#lib"/>
                                       <node id="c"><instance_geometry url="#tri"/></node></node>)")));
    ASSERT_NE(scene, nullptr);
    // The child c is written directly under n and not reached through an instance, so its name has
    // no prefix.
    EXPECT_EQ(MeshNames(*scene), (std::vector<std::string>{"n-instance-tri", "n-lib-instance-tri", "c-instance-tri"}));
}

// The walk's view: ids, chains and what it tells about the instances it leaves.
struct Walked {
    // Parallel to depths: both get one entry for each visited node, in walk order.
    std::vector<std::string> ids;
    std::vector<size_t> depths;
    std::vector<std::string> warnings;
};

// Loads the nodes into a document and runs only the node walk over it, without importing any
// records.
Walked Walk(const std::string& libraryNodes, const std::string& nodes) {
    kit::FUErrorSimpleHandler handler;
    kit::FCDocument document;
    // Attached before loading, so the warnings collected below cover the load as well as the walk,
    // and the counts the tests expect include both.
    document.SetErrorHandler(&handler);
    std::string text = Dae("<library_nodes>" + libraryNodes + "</library_nodes>" + VisualScene(nodes));
    // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions that
    // return void.
    EXPECT_TRUE(document.LoadFromText(u"", text.c_str(), text.size()));
    Walked walked;
    WalkNodeTree(document.GetVisualSceneRoot(), kit::Matrix44::Identity(), &document, [&](const WalkedNode& node) {
        walked.ids.push_back(node.id);
        walked.depths.push_back(node.chain.size());
        // The chain ends with the visited node itself, so its length is the node's depth, with the
        // root at 1.
        EXPECT_EQ(node.chain.back(), node.node);
    });
    for (const auto& message : handler.messages())
        if (message.level == kit::ErrorLevel::kWarning) walked.warnings.push_back(message.text);
    document.SetErrorHandler(nullptr);
    return walked;
}

TEST(NodeInstances, ANodeThatInstancesItselfOrAnAncestorIsWalkedOnceWithAWarning) {
    Walked walked = Walk(R"(<node id="loop"><instance_node url="#loop"/><node id="inner"><instance_node url="#loop"/></node></node>)",
                         R"(<node id="top"><instance_node url="#loop"/><node id="down"><instance_node url="#top"/></node></node>)");
    // From top the walk enters loop, where the instance of loop is refused; its child inner is
    // visited, and its instance of loop is refused too, as loop is an ancestor. The node down then
    // asks for top, which is above it. That makes three refusals and three warnings.
    EXPECT_EQ(walked.ids, (std::vector<std::string>{"S", "top", "top-loop", "top-inner", "down"}));
    EXPECT_EQ(walked.warnings.size(), 3u);
}

TEST(NodeInstances, UnresolvedAndExternalNodeInstancesAreNotFollowed) {
    // Node x exists in this document, but the second url names another file, so the matching id
    // must not lead the walk to it.
    Walked walked = Walk(R"(<node id="x"/>)", R"(<node id="n"><instance_node url="#nowhere"/><instance_node url="other.dae#x"/></node>)");
    EXPECT_EQ(walked.ids, (std::vector<std::string>{"S", "n"}));
    EXPECT_EQ(walked.warnings.size(), 2u);
}

TEST(NodeInstances, TheNestingLimitHoldsAcrossInstances) {
    std::string library;
    // The library nodes lie side by side, so the XML itself is shallow; depth grows only by
    // following instances. Unlimited, the chain would reach S, top and n0 to n300, which is 303
    // levels.
    for (int i = 0; i < 300; ++i)
        library += "<node id=\"n" + std::to_string(i) + "\"><instance_node url=\"#n" + std::to_string(i + 1) + "\"/></node>";
    Walked walked = Walk(library + "<node id=\"n300\"/>", R"(<node id="top"><instance_node url="#n0"/></node>)");
    EXPECT_EQ(walked.depths.back(), static_cast<size_t>(kit::kMaxNesting));
    // The tree is a single line with one node at each depth, so the number of visited nodes equals
    // the deepest level reached.
    EXPECT_EQ(walked.ids.size(), static_cast<size_t>(kit::kMaxNesting));
    EXPECT_EQ(walked.warnings.size(), 1u);
}

TEST(NodeInstances, NodeInstancesThatMultiplyStopAtTheWalksShare) {
    // Each level instances the next twice: 2^40 nodes asked for by a few lines.
    std::string library;
    // Two instances per node double the count at each level: n0 is visited once, n1 twice, n2 four
    // times. No node is its own ancestor here, so the check for cycles does not end this walk.
    for (int i = 0; i < 40; ++i) {
        std::string next = "<instance_node url=\"#n" + std::to_string(i + 1) + "\"/>";
        library += "<node id=\"n" + std::to_string(i) + "\">" + next + next + "</node>";
    }
    Walked walked = Walk(library + "<node id=\"n40\"/>", R"(<node id="top"><instance_node url="#n0"/></node>)");
    // An upper bound of 262,146 visited nodes, not an exact count.
    EXPECT_LE(walked.ids.size(), (size_t{1} << 18) + 2);
    // Stopping is reported once, not for each instance left unvisited.
    EXPECT_EQ(walked.warnings.size(), 1u);
}

TEST(NodeInstances, AnInstancedNodesAnimationIsPlacedByTheInstancingNode) {
    // One channel moves the library node's x from 0 to 5 between times 0 and 1. It targets lib
    // itself, so both instances have to get their keys from the same animation.
    const std::string animation = R"(<library_animations><animation>
      <source id="i"><float_array id="ia" count="2">0 1</float_array><technique_common><accessor source="#ia" count="2"/></technique_common></source>
      <source id="o"><float_array id="oa" count="2">0 5</float_array><technique_common><accessor source="#oa" count="2"/></technique_common></source>
      <sampler id="s"><input semantic="INPUT" source="#i"/><input semantic="OUTPUT" source="#o"/></sampler>
      <channel source="#s" target="lib/t.X"/></animation></library_animations>)";
    fixture::Scene scene = Parse(Dae(std::string(kTriangle) +
                                     R"(<library_nodes><node id="lib"><translate sid="t">0 0 0</translate><instance_geometry url="#tri"/></node></library_nodes>)" +
                                     animation + VisualScene(R"(<node id="a"><translate>100 0 0</translate><instance_node url="#lib"/></node>
                                       <node id="b"><translate>200 0 0</translate><instance_node url="#lib"/></node>)")));
    ASSERT_NE(scene, nullptr);
    std::vector<const KeyFrameSet*> sets;
    for (const KeyFrameSet* set = scene->keyFrameSets; set != nullptr; set = set->next) sets.push_back(set);
    // Fatal on a mismatch, since the lines below index both entries.
    ASSERT_EQ(sets.size(), 2u);
    // A key frame set is tied to its mesh by the prefixed instance name, so each instance has its
    // own set.
    EXPECT_EQ(std::string(sets[0]->instanceName), "a-lib-instance-tri");
    EXPECT_EQ(std::string(sets[1]->instanceName), "b-lib-instance-tri");
    for (size_t i = 0; i < 2; ++i) {
        const KeyTrack* position = sets[i]->positionTracks;
        ASSERT_NE(position, nullptr);
        ASSERT_EQ(position->keyCount, 2);
        // The keys hold the instancing node's offset plus the animated value: 100 and 105 for a,
        // 200 and 205 for b.
        EXPECT_NEAR(position->keys[0].vectorX, 100.0 * (i + 1), 1e-4);
        EXPECT_NEAR(position->keys[1].vectorX, 100.0 * (i + 1) + 5, 1e-4);
    }
    // Sampling the first instance left the node as the document has it for the second.
    EXPECT_FLOAT_EQ(scene->meshes->next->matrix[12], 200.0f);
}

}  // namespace
