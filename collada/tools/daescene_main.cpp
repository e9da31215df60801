// daescene FILE.dae [--summary] [--write OUT.dae]: parses a COLLADA document into scene records
// and prints them as JSON, or writes them back as a document. Exit 0 on success, 1 with one
// line on standard error otherwise.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "collada/tools/scene_json.h"
#include "platform/platform.h"
#include "scene/scene_operations.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "daescene: %s\n", message.c_str());
    return 1;
}

bool ReadWholeFile(const std::u16string& path, std::vector<char>& bytes) {
    std::FILE* file = platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + count);
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

int Run(int argc, char** argv) {
    std::string input, output;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0) {
            summary = true;
        } else if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (argv[i][0] == '-' || !input.empty()) {
            return Fail(std::string("unknown argument ") + argv[i]);
        } else {
            input = argv[i];
        }
    }
    if (input.empty()) return Fail("usage: daescene FILE.dae [--summary] [--write OUT.dae]");

    std::u16string path = platform::FromUtf8(input);
    std::vector<char> bytes;
    if (!ReadWholeFile(path, bytes)) return Fail("cannot read " + input);
    if (bytes.size() > UINT32_MAX - 1) return Fail("the file is too large");
    size_t size = bytes.size();
    bytes.push_back('\0');

    ColladaConverter converter;
    InitColladaConverter(&converter);
    std::string reason;
    SceneRecord* scene = nullptr;
    try {
        scene = ParseColladaBuffer(&converter, path.c_str(), bytes.data(), static_cast<uint32_t>(size), &reason);
    } catch (const std::exception& error) {
        DestroyColladaConverter(&converter);
        return Fail(std::string("parse failed: ") + error.what());
    }
    DestroyColladaConverter(&converter);
    if (scene == nullptr) return Fail(input + ": " + reason);

    int result = 0;
    if (!output.empty()) {
        InitColladaConverter(&converter);
        try {
            if (!WriteColladaFile(&converter, platform::FromUtf8(output).c_str(), scene, &reason))
                result = Fail(output + ": " + reason);
        } catch (const std::exception& error) {
            result = Fail(std::string("write failed: ") + error.what());
        }
        DestroyColladaConverter(&converter);
    } else {
        std::string json = summary ? SceneSummaryJson(*scene) : SceneJson(*scene);
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fputc('\n', stdout);
    }
    FreeScene(scene);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (...) {
        return Fail("unexpected failure");
    }
}
