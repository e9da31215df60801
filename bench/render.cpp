// Frame time of the runtime's rasterizer: a 1024 x 1024 frame of a mesh of a million triangles,
// and of a corpus model when document loading is available.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/document_loader.h"
#include "runtime/rasterizer.h"
#include "runtime/view_setup.h"
#include "tests/runtime/scene_builder.h"

namespace {

const int32_t kFrame = 1024;

// A rippled sheet of width x width quads, two triangles each.
scenes::ScenePtr Sheet(int32_t width) {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {0.8, 0.6, 0.3}, kShadingPhong);
    MeshRecord* mesh = NewMeshRecord(scene.get());
    int32_t side = width + 1;
    mesh->vertexCount = side * side;
    mesh->vertices = scenes::Array<double>(3 * static_cast<size_t>(mesh->vertexCount));
    for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
            double* v = &mesh->vertices[3 * (static_cast<size_t>(j) * side + i)];
            v[0] = 2.0 * i / width - 1;
            v[1] = 2.0 * j / width - 1;
            v[2] = 0.05 * std::sin(v[0] * 12) * std::cos(v[1] * 9);
        }
    mesh->faceCount = 2 * width * width;
    mesh->faces = scenes::Array<FaceRecord>(mesh->faceCount);
    int32_t f = 0;
    for (int32_t j = 0; j < width; ++j)
        for (int32_t i = 0; i < width; ++i) {
            int32_t a = j * side + i, b = a + 1, c = a + side, d = c + 1;
            for (const std::vector<int32_t>& corners : {std::vector<int32_t>{a, b, d}, std::vector<int32_t>{a, d, c}}) {
                FaceRecord& face = mesh->faces[f++];
                face.cornerCount = 3;
                face.positionIndices = scenes::Indices(corners);
                face.faceFlags = kFaceFlagsTwoSided;
                face.materialIndex = 0;
            }
        }
    return scene;
}

int64_t Triangles(const rt::Model& model) {
    int64_t count = 0;
    for (const rt::Mesh& mesh : model.meshes)
        for (const rt::Polygon& p : mesh.polygons) count += p.cornerCount - 2;
    return count;
}

// One frame from setup to the last pixel, the way the runtime draws it.
void Report(const char* what, const rt::Model& model) {
    rt::Bounds bounds = rt::ComputeBounds(model, rt::Mat4{});
    rt::RenderSettings settings;
    settings.view = rt::DefaultView(model, bounds);
    settings.viewport = {kFrame, kFrame, 0, 0, kFrame, kFrame};
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrame) * kFrame * 4);
    rt::TargetImage target{kFrame, kFrame, kFrame * 4, pixels.data()};
    auto start = std::chrono::steady_clock::now();
    rt::FrameGeometry frame = rt::BuildFrame(model, settings, bounds);
    auto setUp = std::chrono::steady_clock::now();
    rt::RenderRegion(frame, model, settings, {}, target);
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    double setup = std::chrono::duration<double>(setUp - start).count();
    int64_t covered = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] == 255;
    int64_t triangles = Triangles(model);
    std::printf("%s: %lld triangles, %dx%d frame %.1f ms (setup %.1f ms), %.2f M triangles/s, %.2f M pixels/s, "
                "%lld pixels covered\n",
                what, static_cast<long long>(triangles), kFrame, kFrame, seconds * 1e3, setup * 1e3,
                triangles / seconds / 1e6, double(kFrame) * kFrame / seconds / 1e6, static_cast<long long>(covered));
}

}  // namespace

int main(int argc, char** argv) {
    {
        const int32_t width = 708;  // 1,002,528 triangles
        scenes::ScenePtr scene = Sheet(width);
        Report("mesh", rt::CopyScene(*scene));
    }
    std::string path = argc > 1 ? argv[1]
                                : "/work/shared/corpus/cts/StandardDataSets/collada/library_geometries/geometry/mesh/"
                                  "triangles/duck_triangles/duck_triangles.dae";
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rt::Model model;
    if (!bytes.empty() && rt::LoadDocument(bytes, std::u16string(path.begin(), path.end()), model))
        Report("corpus model", model);
    else
        std::printf("corpus model: skipped (the document could not be loaded: %s)\n", path.c_str());
    return 0;
}
