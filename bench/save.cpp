// save FILE OUT: imports FILE, then writes its scene records to OUT with WriteColladaFile and
// prints "seconds peak_bytes written_bytes": the save's time and the memory it took at its peak
// above what the process held before it began (the records it saves included in neither).
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/whole_file.h"
#include "collada/collada_converter.h"
#include "platform/platform.h"
#include "scene/scene_operations.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save FILE OUT\n");
        return 2;
    }
    size_t size = 0;
    std::unique_ptr<char[]> bytes = bench::ReadWholeFile(argv[1], size);
    if (bytes == nullptr) {
        std::fprintf(stderr, "save: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string reason;
    ColladaConverter converter;
    InitColladaConverter(&converter);
    SceneRecord* scene = ParseColladaBuffer(&converter, platform::FromUtf8(argv[1]).c_str(), bytes.get(),
                                            static_cast<uint32_t>(size), &reason);
    DestroyColladaConverter(&converter);
    bytes.reset();
    if (scene == nullptr) {
        std::fprintf(stderr, "save: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }

    bench::ResetPeakMemory();
    const size_t before = bench::ResidentBytes();
    InitColladaConverter(&converter);
    auto start = std::chrono::steady_clock::now();
    bool written = WriteColladaFile(&converter, platform::FromUtf8(argv[2]).c_str(), scene, &reason);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DestroyColladaConverter(&converter);
    const size_t peak = bench::PeakResidentBytes();
    FreeScene(scene);
    if (!written) {
        std::fprintf(stderr, "save: %s: %s\n", argv[2], reason.c_str());
        return 1;
    }
    std::FILE* out = platform::OpenFile(platform::FromUtf8(argv[2]).c_str(), "rb");
    long length = -1;
    if (out != nullptr && std::fseek(out, 0, SEEK_END) == 0) length = std::ftell(out);
    if (out != nullptr) std::fclose(out);
    std::printf("%.6f %zu %ld\n", seconds, peak > before ? peak - before : 0, length);
    return 0;
}
