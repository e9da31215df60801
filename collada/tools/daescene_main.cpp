// daescene FILE.dae [--summary] [--write OUT.dae]: parses a COLLADA document into scene records
// and prints them as JSON, or writes them back as a document. Exit 0 on success, 1 with one
// line on standard error otherwise.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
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

// The file's bytes and a NUL after them. The buffer is sized from the file's length, so a large
// document is read in place: neither copied while it grows nor held at twice its size.
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

bool ReadWholeFile(const std::u16string& path, FileBytes& bytes) try {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(platform::OpenFile(path.c_str(), "rb"), std::fclose);
    std::FILE* file = opened.get();
    if (file == nullptr) return false;
    size_t capacity = 65536;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long length = std::ftell(file);
        if (length >= 0) capacity = size_t(length) + 1;  // the spare byte sees the end and holds the NUL
        std::rewind(file);
    }
    auto grow = [&](size_t larger) {
        std::unique_ptr<char[]> data(new char[larger]);
        if (bytes.size > 0) std::memcpy(data.get(), bytes.data.get(), bytes.size);
        bytes.data = std::move(data);
        capacity = larger;
    };
    grow(capacity);
    for (;;) {
        if (bytes.size == capacity) grow(capacity * 2);  // the file grew, or its length was not known
        size_t count = std::fread(bytes.data.get() + bytes.size, 1, capacity - bytes.size, file);
        if (count == 0) break;
        bytes.size += count;
    }
    bytes.data[bytes.size] = '\0';  // the loop ends with room to spare
    return std::ferror(file) == 0;
} catch (const std::bad_alloc&) {
    return false;  // a length no buffer can hold (a folder's, for one)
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
    FileBytes bytes;
    if (!ReadWholeFile(path, bytes)) return Fail("cannot read " + input);
    if (bytes.size > UINT32_MAX - 1) return Fail("the file is too large");
    size_t size = bytes.size;

    ColladaConverter converter;
    InitColladaConverter(&converter);
    std::string reason;
    SceneRecord* scene = nullptr;
    try {
        scene = ParseColladaBuffer(&converter, path.c_str(), bytes.data.get(), static_cast<uint32_t>(size), &reason);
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
