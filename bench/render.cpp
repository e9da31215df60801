// render [PAIRS]: frame time of the runtime's rasterizer beside Mesa's llvmpipe (through OSMesa),
// on a sheet of a million triangles and on the corpus's duck, at 1024 x 1024: the same view, one
// directional light, per-pixel diffuse shading and a depth test in both. Frames are paired (ours,
// then Mesa's) and the medians are printed with their spread. Mesa's threads follow
// LP_NUM_THREADS, read when its context is made (0: everything on the calling thread).
// The corpus is DAE_CORPUS, else ../shared/corpus beside the project.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/mesa_frame.h"
#include "runtime/document_loader.h"
#include "runtime/rasterizer.h"
#include "runtime/view_setup.h"
#include "tests/runtime/scene_builder.h"

namespace {

const int32_t kFrame = 1024;
// Points from the surface to the light, with unit length, as the Lambert term in Mesa's shader
// expects.
const rt::Vec3 kTowardLight = rt::Normalize({0.5, 0.6, 1.0});

// A rippled sheet of width x width quads, two triangles each.
scenes::ScenePtr Sheet(int32_t width) {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {0.8, 0.6, 0.3}, kShadingLambert);
    MeshRecord* mesh = NewMeshRecord(scene.get());
    int32_t side = width + 1;
    // One more point than quads each way: 708 quads need 709 x 709 = 502,681 vertices.
    mesh->vertexCount = side * side;
    mesh->vertices = scenes::Array<double>(3 * static_cast<size_t>(mesh->vertexCount));
    for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
            double* v = &mesh->vertices[3 * (static_cast<size_t>(j) * side + i)];
            // Maps column 0 to -1 and column width to 1, so the sheet keeps its extent whatever
            // its resolution.
            v[0] = 2.0 * i / width - 1;
            v[1] = 2.0 * j / width - 1;
            v[2] = 0.05 * std::sin(v[0] * 12) * std::cos(v[1] * 9);
        }
    mesh->faceCount = 2 * width * width;
    mesh->faces = scenes::Array<FaceRecord>(mesh->faceCount);
    int32_t f = 0;
    for (int32_t j = 0; j < width; ++j)
        for (int32_t i = 0; i < width; ++i) {
            // With width 2 a row has 3 points, so the first quad has a = 0, b = 1, c = 3, d = 4
            // and gives the triangles 0 1 4 and 0 4 3.
            int32_t a = j * side + i, b = a + 1, c = a + side, d = c + 1;
            for (const std::vector<int32_t>& corners : {std::vector<int32_t>{a, b, d}, std::vector<int32_t>{a, d, c}}) {
                FaceRecord& face = mesh->faces[f++];
                face.cornerCount = 3;
                face.positionIndices = scenes::Indices(corners);
                face.faceFlags = kFaceFlagsTwoSided;
                // Refers to the one material added above.
                face.materialIndex = 0;
            }
        }
    return scene;
}

// The shading both sides draw: one white directional light, diffuse only, no ambient, no texture.
void UseBenchLighting(rt::Model& model) {
    rt::Light light;
    light.kind = rt::LightKind::kDirectional;
    light.position = {0, 0, 0};
    // The light shines from the origin to this target, hence against kTowardLight. Mesa is given
    // kTowardLight itself, so both sides are lit from the same direction.
    light.target = -kTowardLight;
    light.color = {1, 1, 1};
    model.lights = {light};
    model.ambient = {0, 0, 0};
    for (rt::Material& m : model.materials) {
        m.shading = kShadingLambert;
        m.emission = {0, 0, 0};
        m.selfIllumination = 0;
        m.diffuseMap.texture = -1;
    }
}

// Counts a polygon of n corners as n - 2 triangles, a quad as 2, which matches the fan that
// MesaFrame::Upload builds.
int64_t Triangles(const rt::Model& model) {
    int64_t count = 0;
    for (const rt::Mesh& mesh : model.meshes)
        for (const rt::Polygon& p : mesh.polygons) count += p.cornerCount - 2;
    return count;
}

// Looks at the alpha byte of each four-byte pixel; only full alpha counts as covered.
int64_t Covered(const std::vector<uint8_t>& pixels) {
    int64_t covered = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] == 255;
    return covered;
}

// Sorts its own copy, so the caller's values stay in the order they were measured. An even count
// averages the middle two: 4, 1, 3, 2 gives 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "median ms (min-max)"
std::string Spread(const std::vector<double>& seconds) {
    char text[64];
    // Needs at least one value, since the smallest and largest are dereferenced; main never asks
    // for fewer than one pair.
    std::snprintf(text, sizeof text, "%8.1f ms (%.1f-%.1f)", Median(seconds) * 1e3,
                  *std::min_element(seconds.begin(), seconds.end()) * 1e3,
                  *std::max_element(seconds.begin(), seconds.end()) * 1e3);
    return text;
}

// Takes the model by value because the bench lighting overwrites its lights and materials. Both
// renderers then get the same model, settings and bounds. Without a peer only the runtime's own
// times are printed.
void Report(const char* what, rt::Model model, int pairs, const char* threads) {
    UseBenchLighting(model);
    rt::Bounds bounds = rt::ComputeBounds(model, rt::Mat4{});
    rt::RenderSettings settings;
    settings.view = rt::DefaultView(model, bounds);
    settings.viewport = {kFrame, kFrame, 0, 0, kFrame, kFrame};
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrame) * kFrame * 4);
    rt::TargetImage target{kFrame, kFrame, kFrame * 4, pixels.data()};
    rt::FrameGeometry frame;  // kept from frame to frame, as the runtime keeps it
    auto ours = [&] {
        auto start = std::chrono::steady_clock::now();
        rt::BuildFrame(model, settings, bounds, frame);
        rt::RenderRegion(frame, model, settings, {}, target);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    bench::MesaFrame mesa;
    std::string reason;
    bool peer = mesa.Open(kFrame, kFrame, reason);
    if (peer) {
        mesa.Upload(model);
        mesa.Draw(settings, bounds, kTowardLight);  // compiles its shaders
    }
    // An untimed first frame, which fills the kept frame geometry; Mesa has had its own warm-up
    // above.
    ours();
    std::vector<double> ourTimes, peerTimes, ratios;
    for (int i = 0; i < pairs; ++i) {
        ourTimes.push_back(ours());
        if (!peer) continue;
        peerTimes.push_back(mesa.Draw(settings, bounds, kTowardLight));
        // Divides the two times of the same pair, so a slow spell of the machine that spans both
        // frames largely cancels out. The median is later taken over these ratios, not formed from
        // the two medians.
        ratios.push_back(ourTimes.back() / peerTimes.back());
    }
    long long triangles = static_cast<long long>(Triangles(model));
    std::printf("%-6s %9lld tri  ours %s, %lld px", what, triangles, Spread(ourTimes).c_str(),
                static_cast<long long>(Covered(pixels)));
    if (!peer) {
        std::printf("  | llvmpipe skipped (%s)\n", reason.c_str());
        return;
    }
    int64_t same = 0;
    const std::vector<uint8_t>& theirs = mesa.Pixels();
    // Counts pixels that both sides cover or both leave empty. Of 1,048,576 pixels, 10,486 that
    // differ would print as 99.00%. Colours are not compared.
    for (size_t i = 3; i < pixels.size(); i += 4) same += (pixels[i] == 255) == (theirs[i] == 255);
    // The goal is printed only when the label is exactly "1 thread", the text main chooses for
    // LP_NUM_THREADS=0.
    std::printf("  | llvmpipe %s %s, %lld px (%.2f%% same coverage)  | ours/llvmpipe %.2f (%.2f-%.2f)%s\n",
                threads, Spread(peerTimes).c_str(), static_cast<long long>(Covered(theirs)),
                100.0 * same / (pixels.size() / 4), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), std::strcmp(threads, "1 thread") == 0 ? ", goal <= 1" : "");
}

std::string CorpusFolder() {
    if (const char* folder = std::getenv("DAE_CORPUS")) return folder;
    return BENCH_PROJECT_DIR "/../shared/corpus";
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to one pair.
    int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char* threads = std::getenv("LP_NUM_THREADS");
    // The value 0 is labelled "1 thread", since all work then stays on the calling thread; 4
    // becomes "4 threads".
    std::string label = threads == nullptr ? "default threads" : std::string(threads) == "0" ? "1 thread"
                                                                                             : std::string(threads) + " threads";
    {
        const int32_t width = 708;  // 1,002,528 triangles
        scenes::ScenePtr scene = Sheet(width);
        Report("sheet", rt::CopyScene(*scene), pairs, label.c_str());
    }
    std::string path = CorpusFolder() +
                       "/cts/StandardDataSets/collada/library_geometries/geometry/mesh/triangles/duck_triangles/"
                       "duck_triangles.dae";
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. A file that cannot be opened leaves bytes empty, so the duck is reported as
    // skipped and the exit status stays 0.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rt::Model model;
    if (!bytes.empty() && rt::LoadDocument(bytes, std::u16string(path.begin(), path.end()), model))
        Report("duck", model, pairs, label.c_str());
    else
        std::printf("duck: skipped (the document could not be loaded: %s)\n", path.c_str());
    return 0;
}
