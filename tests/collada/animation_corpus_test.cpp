// The conformance documents with animations: each imports without error, and each baked set
// has the key count and end frame that the document's own key times give, worked out here
// straight from the XML.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "animation_test_support.h"
#include "collada/kit/xml_read.h"
#include "collada/node_animation_import.h"

namespace {

using animation_test::Converter;
namespace xml = kit::xml;

// A file that cannot be opened gives an empty string, not an error; the second test takes that as
// a missing corpus.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> AnimatedDocuments() {
    std::vector<std::filesystem::path> found;
    std::filesystem::path root = animation_test::SharedPath("corpus/cts");
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) return found;
    // The extension is tested first, so files of other kinds are not read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (entry.path().extension() == ".dae" && ReadFile(entry.path()).find("<library_animations") != std::string::npos)
            found.push_back(entry.path());
    // Directory iteration has no defined order; sorting gives the documents, and the lines printed
    // for them, the same order on each run.
    std::sort(found.begin(), found.end());
    return found;
}

// Visits a child before that child's own children. The starting element itself is not visited.
void Walk(const xmlNode* element, const std::function<void(const xmlNode*)>& visit) {
    for (const xmlNode* child : xml::Children(element)) {
        visit(child);
        Walk(child, visit);
    }
}

// What the document's channels say: for every node id, the key times of the channels that
// reach one of its transforms.
struct Expected {
    // Times are gathered as they come, unsorted and with repeats: channels on X and Y of one
    // translate add the same times twice.
    std::map<std::string, std::vector<float>> timesOfNode;
    // Sorted and merged, unlike the lists above; an entry is empty when nothing animates the
    // instance.
    std::vector<std::vector<float>> setTimes;  // per instance, in walk order
};

// Three walks that build on each other: the first maps ids to elements, the second uses that map
// to follow channels to their key times, and the third collects those times for each instance.
Expected FromXml(const std::string& text) {
    Expected expected;
    xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    const xmlNode* root = xmlDocGetRootElement(document);
    std::map<std::string, const xmlNode*> byId;
    Walk(root, [&](const xmlNode* e) {
        // With a repeated id, emplace keeps the first element.
        if (xml::HasAttribute(e, "id")) byId.emplace(xml::Attribute(e, "id"), e);
    });
    auto resolve = [&](const std::string& url) -> const xmlNode* {
        auto it = byId.find(xml::UrlFragment(url));
        return it == byId.end() ? nullptr : it->second;
    };
    Walk(root, [&](const xmlNode* e) {
        if (!xml::IsElement(e, "channel")) return;
        std::string target = xml::Attribute(e, "target");
        // A target such as "box/rotateX.ANGLE" gives the id "box" and the sid "rotateX"; a matrix
        // cell such as "box/m(3)(0)" gives "m". Without a slash, npos + 1 wraps to 0 and both
        // start as the whole target.
        std::string id = target.substr(0, target.find('/'));
        std::string sid = target.substr(target.find('/') + 1);
        sid = sid.substr(0, sid.find_first_of(".("));
        const xmlNode* node = byId.count(id) ? byId[id] : nullptr;
        // A channel that aims at another kind of element, such as a camera, adds no node key
        // times.
        if (!xml::IsElement(node, "node")) return;
        bool hasTransform = false;
        // A nested node can carry a sid too, but it is not a transform of this node, so it does
        // not count.
        for (const xmlNode* child : xml::Children(node))
            hasTransform = hasTransform || (xml::Attribute(child, "sid") == sid && !xml::IsElement(child, "node"));
        const xmlNode* sampler = resolve(xml::Attribute(e, "source"));
        if (!hasTransform || sampler == nullptr) return;
        for (const xmlNode* input : xml::Children(sampler, "input"))
            if (xml::Attribute(input, "semantic") == "INPUT") {
                std::vector<float> times;
                xml::ParseFloatList(xml::Text(xml::FirstChild(resolve(xml::Attribute(input, "source")), "float_array")), times);
                auto& all = expected.timesOfNode[id];
                all.insert(all.end(), times.begin(), times.end());
            }
    });
    Walk(root, [&](const xmlNode* e) {
        if (!xml::IsElement(e, "node")) return;
        for (const xmlNode* instance : xml::Children(e)) {
            std::string_view name = xml::Name(instance);
            // Only elements such as instance_geometry or instance_light count; instance_node
            // refers to another node.
            if (name.substr(0, 9) != "instance_" || name == "instance_node") continue;
            std::vector<float> times;
            // An animated ancestor moves the instance as well, so its key times count too. The
            // climb ends at the first parent that is not a node.
            for (const xmlNode* at = e; xml::IsElement(at, "node"); at = at->parent) {
                const auto& own = expected.timesOfNode[xml::Attribute(at, "id")];
                times.insert(times.end(), own.begin(), own.end());
            }
            // Merging compares a time only with the last one kept, so equal times must lie next to
            // each other: {0, 1, 0.5, 0.5} ends as {0, 0.5, 1}.
            std::sort(times.begin(), times.end());
            std::vector<float> merged;
            for (float t : times)
                if (merged.empty() || !kit::IsEquivalent(merged.back(), t)) merged.push_back(t);
            expected.setTimes.push_back(merged);
        }
    });
    // Frees the elements that the id map points to; the result holds only copied strings and
    // numbers.
    xmlFreeDoc(document);
    return expected;
}

TEST(AnimationCorpus, ConformanceAnimationsImportWithTheirKeys) {
    std::vector<std::filesystem::path> documents = AnimatedDocuments();
    if (documents.empty()) GTEST_SKIP() << "no corpus at " << animation_test::SharedPath("corpus/cts");
    size_t baked = 0;
    for (const auto& path : documents) {
        SCOPED_TRACE(path.string());
        std::string text = ReadFile(path);
        Converter converter;
        ASSERT_TRUE(converter.Load(text)) << converter.handler.FirstFailure();
        converter.ImportAll(true);  // geometry instances count whether or not their meshes are read
        std::vector<KeyFrameSet*> sets;
        // Field-of-view sets are left out, as the expected times cover node transforms only.
        for (KeyFrameSet* set : converter.Sets())
            if (set->kind == kKeyFrameSetNode) sets.push_back(set);
        std::vector<std::vector<float>> expected;
        // An instance with fewer than two distinct key times is expected to have no baked set.
        for (const auto& times : FromXml(text).setTimes)
            if (times.size() >= 2) expected.push_back(times);
        // The loop below pairs both lists by index, so the counts must agree before it starts.
        ASSERT_EQ(sets.size(), expected.size());
        for (size_t i = 0; i < sets.size(); ++i) {
            const KeyTrack* track = sets[i]->positionTracks;
            std::cout << path.filename().string() << " " << sets[i]->name << ": " << track->keyCount << " keys, frames "
                      << track->keys[0].frame << " to " << track->keys[track->keyCount - 1].frame << "\n";
            ASSERT_EQ(track->keyCount, static_cast<int32_t>(expected[i].size())) << i;
            EXPECT_EQ(track->keys[track->keyCount - 1].frame, FrameFromSeconds(expected[i].back(), 30.0f)) << i;
            EXPECT_EQ(track->keys[0].frame, FrameFromSeconds(expected[i].front(), 30.0f)) << i;
        }
        baked += sets.size();
    }
    // Catches a corpus that is present but yields hardly any sets, where the loop above would have
    // had little to compare.
    EXPECT_GT(baked, 20u);
}

TEST(AnimationCorpus, MixedInterpolationsKeepTheirKeyValues) {
    std::string text = ReadFile(animation_test::SharedPath(
        "corpus/cts/StandardDataSets/collada/library_animations/animation/sampler/LinearStepBezier/LinearStepBezier.dae"));
    if (text.empty()) GTEST_SKIP() << "no corpus";
    Converter converter;
    ASSERT_TRUE(converter.Load(text));
    converter.ImportAll(true);
    std::vector<KeyFrameSet*> sets = converter.Sets();
    // Checked before the first set is used below.
    ASSERT_EQ(sets.size(), 1u);
    const KeyTrack* track = sets[0]->positionTracks;
    // Seven keys five frames apart; x holds its value over 0 to 5, 10 to 15 and 20 to 25, while y
    // is 1.5 at each key.
    const double frames[] = {0, 5, 10, 15, 20, 25, 30};
    const double x[] = {-25.4589, -25.4589, 0, 0, 20, 20, 30};
    ASSERT_EQ(track->keyCount, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(track->keys[i].frame, frames[i]) << i;
        EXPECT_NEAR(track->keys[i].vectorX, x[i], 1e-4) << i;
        EXPECT_NEAR(track->keys[i].vectorY, 1.5, 1e-6) << i;
    }
}

}  // namespace
