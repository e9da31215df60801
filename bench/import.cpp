// import FILE...: parses each document with ParseColladaBuffer and prints the seconds the parse
// took and the size, one line per file ("seconds bytes path").
// import --generate OUT MEGABYTES: writes a grid mesh document of about that size (positions,
// normals and texture coordinates, each with its own index per corner) to compare with.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/whole_file.h"
#include "collada/collada_converter.h"
#include "platform/platform.h"
#include "scene/scene_operations.h"

namespace {

// Returns 0 for a parsed file and 1 for one that could not be read or parsed, with the cause on
// stderr. The file is in memory and its path converted before the clock starts, so neither disk
// speed nor the converter's set-up counts in the seconds.
int Parse(const std::string& path) {
    size_t size = 0;
    std::unique_ptr<char[]> bytes = bench::ReadWholeFile(path, size);
    if (bytes == nullptr) {
        std::fprintf(stderr, "import: cannot read %s\n", path.c_str());
        return 1;
    }
    std::u16string wide = platform::FromUtf8(path);
    ColladaConverter converter;
    InitColladaConverter(&converter);
    std::string reason;
    auto start = std::chrono::steady_clock::now();
    SceneRecord* scene = ParseColladaBuffer(&converter, wide.c_str(), bytes.get(), static_cast<uint32_t>(size), &reason);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Released before the result is looked at, so that the failing return below needs no clean-up
    // of its own; the scene is freed separately afterwards.
    DestroyColladaConverter(&converter);
    if (scene == nullptr) {
        std::fprintf(stderr, "import: %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    FreeScene(scene);
    std::printf("%.6f %zu %s\n", seconds, size, path.c_str());
    return 0;
}

// An n x n grid of quads as triangles, wavy so that no two numbers repeat too neatly.
int Generate(const std::string& path, double megabytes) {
    // Counts each quad as about 170 bytes of text and takes the square root for the side of the
    // grid. For 10 MB that is 58,823 quads, a root of 242.5 and so n = 243; a size of 0 still
    // gives one quad.
    const int n = static_cast<int>(std::sqrt(megabytes * 1e6 / 170.0)) + 1;
    const int side = n + 1;
    std::FILE* file = platform::OpenFile(platform::FromUtf8(path).c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "import: cannot write %s\n", path.c_str());
        return 1;
    }
    // One side is widened first, so the product is formed in long rather than in int.
    const long vertices = long(side) * side;
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
                 "<library_geometries><geometry id=\"grid\"><mesh>\n");
    // Writes one source element, asking value for component c of the grid point at column v % side
    // and row v / side. The float_array count is the number of numbers, the accessor count the
    // number of points: 9 points with stride 3 give 27 and 9.
    auto array = [&](const char* id, int stride, auto value) {
        std::fprintf(file, "<source id=\"%s\"><float_array id=\"%s-array\" count=\"%ld\">", id, id, vertices * stride);
        for (long v = 0; v < vertices; ++v)
            for (int c = 0; c < stride; ++c) std::fprintf(file, "%.6g ", value(v % side, v / side, c));
        std::fprintf(file,
                     "</float_array><technique_common><accessor source=\"#%s-array\" count=\"%ld\" stride=\"%d\"/>"
                     "</technique_common></source>\n",
                     id, vertices, stride);
    };
    array("grid-positions", 3, [&](long x, long y, int c) {
        return c == 0 ? x * 0.01 : c == 1 ? y * 0.01 : 0.05 * std::sin(x * 0.37) * std::cos(y * 0.23);
    });
    array("grid-normals", 3, [&](long x, long y, int c) {
        return c == 2 ? 0.99 : 0.1 * std::sin((c ? y : x) * 0.37);
    });
    array("grid-texcoords", 2, [&](long x, long y, int c) { return c == 0 ? double(x) / n : double(y) / n; });
    std::fprintf(file,
                 "<vertices id=\"grid-vertices\"><input semantic=\"POSITION\" source=\"#grid-positions\"/></vertices>\n"
                 "<triangles count=\"%ld\" material=\"m\"><input semantic=\"VERTEX\" source=\"#grid-vertices\" offset=\"0\"/>"
                 "<input semantic=\"NORMAL\" source=\"#grid-normals\" offset=\"1\"/>"
                 "<input semantic=\"TEXCOORD\" source=\"#grid-texcoords\" offset=\"2\" set=\"0\"/><p>",
                 2L * n * n);
    for (long y = 0; y < n; ++y)
        for (long x = 0; x < n; ++x) {
            // With n = 2 a row has 3 points, so the quad at x = 1, y = 0 has a = 1, b = 2, c = 4,
            // d = 5 and becomes the triangles 1 2 5 and 1 5 4. Each index is printed three times,
            // once for each input offset.
            long a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            for (long v : {a, b, d, a, d, c}) std::fprintf(file, "%ld %ld %ld ", v, v, v);
        }
    std::fprintf(file,
                 "</p></triangles>\n</mesh></geometry></library_geometries>\n"
                 "<library_visual_scenes><visual_scene id=\"S\"><node id=\"n\"><instance_geometry url=\"#grid\"/>"
                 "</node></visual_scene></library_visual_scenes>\n"
                 "<scene><instance_visual_scene url=\"#S\"/></scene>\n</COLLADA>\n");
    // The error flag has to be read while the file is open. Closing flushes the last buffer and
    // can fail by itself, and it stands before the && so that it runs even after an earlier error.
    bool ok = std::ferror(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) return Generate(argv[2], std::atof(argv[3]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: import FILE... | import --generate OUT MEGABYTES\n");
        return 2;
    }
    int status = 0;
    // A failing file does not stop the ones after it, but it leaves the exit status at 1.
    for (int i = 1; i < argc; ++i) status |= Parse(argv[i]);
    return status;
}
