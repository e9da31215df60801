// Every corpus document opens without a crash, a hang or a leak: a scene, or a one-line reason,
// and a scene wherever the peer importer listed in peers.tsv made one. The documents are split
// into shards that run as separate cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collada_fixture.h"

namespace {

constexpr int kShards = 12;

struct CorpusFile {
    std::string path;
    bool peerImports;
};

std::vector<CorpusFile> CorpusFiles() {
    std::string list;
    EXPECT_TRUE(fixture::ReadFile(platform::FromUtf8(std::string(DAE_CORPUS_DIR) + "/peers.tsv"), list));
    std::vector<CorpusFile> files;
    size_t start = list.find('\n');  // after the header
    while (start != std::string::npos && start + 1 < list.size()) {
        size_t end = list.find('\n', start + 1);
        std::string line = list.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        size_t tab = line.find('\t');
        std::string verdict = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        while (!verdict.empty() && (verdict.back() == '\r' || verdict.back() == ' ')) verdict.pop_back();
        if (tab != 0 && !line.empty()) files.push_back({line.substr(0, tab), verdict == "ok"});
        start = end;
    }
    return files;
}

class CorpusWalk : public ::testing::TestWithParam<int> {};

TEST_P(CorpusWalk, EveryDocumentGivesASceneOrAOneLineReason) {
    std::vector<CorpusFile> files = CorpusFiles();
    ASSERT_GT(files.size(), 400u);
    for (size_t i = GetParam(); i < files.size(); i += kShards) {
        const CorpusFile& file = files[i];
        std::u16string path = platform::FromUtf8(std::string(DAE_CORPUS_DIR) + "/" + file.path);
        std::string text;
        ASSERT_TRUE(fixture::ReadFile(path, text)) << file.path;
        std::string reason;
        fixture::Scene scene = fixture::Parse(text, &reason, path.c_str());
        if (scene == nullptr) {
            EXPECT_FALSE(file.peerImports) << file.path << ": " << reason;
            EXPECT_FALSE(reason.empty()) << file.path;
            EXPECT_EQ(reason.find('\n'), std::string::npos) << file.path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, CorpusWalk, ::testing::Range(0, kShards));

}  // namespace
