// render_outputs CORPUS_DIR [BAND_ROWS]: one line per render, its name and a digest of its bytes,
// for every corpus document in every render mode and in a few light modes, and for the render
// benchmark's scenes, so a rasterizer change can be checked pixel for pixel: run it before and
// after and compare the two outputs. Documents are listed from stdin, one path a line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/document_loader.h"
#include "runtime/rasterizer.h"
#include "runtime/view_setup.h"

namespace {

uint64_t Digest(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// The whole image, drawn in bands of `bandRows` (0: in one call).
std::vector<uint8_t> Render(const rt::Model& model, rt::RenderSettings settings, int32_t bandRows) {
    int32_t width = settings.viewport.fullWidth, height = settings.viewport.fullHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xCD);
    rt::Bounds bounds = rt::ComputeBounds(model, settings.modelMatrix);
    settings.view = rt::DefaultView(model, bounds);
    rt::FrameGeometry frame = rt::BuildFrame(model, settings, bounds);
    if (bandRows <= 0) bandRows = height;
    for (int32_t top = 0; top < height; top += bandRows) {
        settings.viewport.x = 0;
        settings.viewport.y = top;
        settings.viewport.width = width;
        settings.viewport.height = std::min(bandRows, height - top);
        rt::TargetImage target{width, settings.viewport.height, width * 4,
                               &pixels[static_cast<size_t>(top) * width * 4]};
        rt::RenderRegion(frame, model, settings, {}, target);
    }
    return pixels;
}

void Print(const std::string& name, const std::vector<uint8_t>& pixels) {
    std::printf("%016llx %s\n", static_cast<unsigned long long>(Digest(pixels)), name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_outputs CORPUS_DIR [BAND_ROWS] < paths\n");
        return 2;
    }
    std::string folder = argv[1];
    int32_t bandRows = argc > 2 ? std::atoi(argv[2]) : 0;
    std::string path;
    while (std::getline(std::cin, path)) {
        std::ifstream file(folder + "/" + path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        rt::Model model;
        if (bytes.empty() || !rt::LoadDocument(bytes, std::u16string(path.begin(), path.end()), model)) continue;
        rt::RenderSettings settings;
        settings.viewport = {203, 151, 0, 0, 203, 151};
        settings.background[0] = 0.2;
        settings.background[3] = 0.6;
        for (int32_t mode = rt::kRenderDefault; mode <= rt::kRenderHiddenWireframe; ++mode) {
            settings.renderMode = mode;
            Print(path + " mode " + std::to_string(mode), Render(model, settings, bandRows));
        }
        settings.renderMode = rt::kRenderDefault;
        for (int32_t light : {rt::kNoLights, rt::kWhiteLights, rt::kDayLights, rt::kLightFromEye}) {
            settings.lightMode = light;
            Print(path + " light " + std::to_string(light), Render(model, settings, bandRows));
        }
        settings.lightMode = rt::kLightsFromFile;
        settings.viewport = {640, 480, 0, 0, 640, 480};
        Print(path + " large", Render(model, settings, bandRows));
    }
    return 0;
}
