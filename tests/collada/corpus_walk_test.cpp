// Every corpus document opens without a crash, a hang or a leak: a scene, or a one-line reason.
// The documents are split into shards that run as separate cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collada_fixture.h"

namespace {

constexpr int kShards = 12;

std::vector<std::string> CorpusFiles() {
    std::string list;
    EXPECT_TRUE(fixture::ReadFile(platform::FromUtf8(std::string(DAE_CORPUS_DIR) + "/peers.tsv"), list));
    std::vector<std::string> files;
    size_t start = list.find('\n');  // after the header
    while (start != std::string::npos && start + 1 < list.size()) {
        size_t end = list.find('\n', start + 1);
        std::string line = list.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        std::string file = line.substr(0, line.find('\t'));
        if (!file.empty()) files.push_back(file);
        start = end;
    }
    return files;
}

class CorpusWalk : public ::testing::TestWithParam<int> {};

TEST_P(CorpusWalk, EveryDocumentGivesASceneOrAOneLineReason) {
    std::vector<std::string> files = CorpusFiles();
    ASSERT_GT(files.size(), 400u);
    for (size_t i = GetParam(); i < files.size(); i += kShards) {
        std::u16string path = platform::FromUtf8(std::string(DAE_CORPUS_DIR) + "/" + files[i]);
        std::string text;
        ASSERT_TRUE(fixture::ReadFile(path, text)) << files[i];
        std::string reason;
        fixture::Scene scene = fixture::Parse(text, &reason, path.c_str());
        if (scene == nullptr) {
            EXPECT_FALSE(reason.empty()) << files[i];
            EXPECT_EQ(reason.find('\n'), std::string::npos) << files[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, CorpusWalk, ::testing::Range(0, kShards));

}  // namespace
