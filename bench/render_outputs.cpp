// render_outputs CORPUS_DIR [BAND_ROWS] [--save DIR | --compare DIR]: one line per render, its name
// and a digest of its bytes, for every corpus document in every render mode and in a few light
// modes, so a rasterizer change can be checked pixel for pixel: run it before and after and compare
// the two outputs. Documents are listed from stdin, one path a line. --save keeps every render's
// bytes in DIR; --compare reads them back from there and prints, for each kind of render, how many
// pixels changed and by how much.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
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

// Changes between the renders of one kind, kept and new.
struct Changes {
    int64_t renders = 0, changedRenders = 0, pixels = 0;
    int64_t coverage = 0;  // pixels whose alpha changed: drawn on one side only, or blended anew
    int64_t byOne = 0;     // colour-only changes of at most 1 in every channel
    int64_t more = 0;      // colour-only changes of more
    int largest = 0;       // the largest colour-only change of a channel
};

class Outputs {
public:
    Outputs(const char* option, const char* folder) {
        if (option != nullptr) {
            save_ = std::strcmp(option, "--save") == 0;
            compare_ = std::strcmp(option, "--compare") == 0;
            folder_ = folder;
        }
    }

    void Add(const std::string& name, const std::string& kind, const std::vector<uint8_t>& pixels) {
        std::printf("%016llx %s\n", static_cast<unsigned long long>(Digest(pixels)), name.c_str());
        if (!save_ && !compare_) return;
        std::string file = name;
        for (char& c : file)
            if (c == '/' || c == ' ') c = '_';
        file = folder_ + "/" + file + ".rgba";
        if (save_) {
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(pixels.data()), pixels.size());
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Changes& c = changes_[kind];
        ++c.renders;
        if (kept.size() != pixels.size()) {
            ++c.changedRenders;
            return;
        }
        bool changed = false;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            int most = 0;
            for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(pixels[i + k] - kept[i + k]));
            bool alpha = pixels[i + 3] != kept[i + 3];
            if (most == 0 && !alpha) continue;
            changed = true;
            ++c.pixels;
            if (alpha) {
                ++c.coverage;
                continue;
            }
            ++(most <= 1 ? c.byOne : c.more);
            c.largest = std::max(c.largest, most);
        }
        c.changedRenders += changed;
    }

    void Summary() const {
        if (!compare_) return;
        std::printf("== changes against %s\n%-10s %8s %8s %10s %10s %10s %10s %8s\n", folder_.c_str(), "kind",
                    "renders", "changed", "pixels", "coverage", "colour<=1", "colour>1", "largest");
        for (const auto& [kind, c] : changes_)
            std::printf("%-10s %8lld %8lld %10lld %10lld %10lld %10lld %8d\n", kind.c_str(),
                        static_cast<long long>(c.renders), static_cast<long long>(c.changedRenders),
                        static_cast<long long>(c.pixels), static_cast<long long>(c.coverage),
                        static_cast<long long>(c.byOne), static_cast<long long>(c.more), c.largest);
    }

private:
    bool save_ = false, compare_ = false;
    std::string folder_;
    std::map<std::string, Changes> changes_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc == 4 || argc > 5) {
        std::fprintf(stderr, "usage: render_outputs CORPUS_DIR [BAND_ROWS] [--save DIR | --compare DIR] < paths\n");
        return 2;
    }
    std::string folder = argv[1];
    int32_t bandRows = argc > 2 ? std::atoi(argv[2]) : 0;
    Outputs outputs(argc > 4 ? argv[3] : nullptr, argc > 4 ? argv[4] : nullptr);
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
            std::string kind = "mode " + std::to_string(mode);
            outputs.Add(path + " " + kind, kind, Render(model, settings, bandRows));
        }
        settings.renderMode = rt::kRenderDefault;
        for (int32_t light : {rt::kNoLights, rt::kWhiteLights, rt::kDayLights, rt::kLightFromEye}) {
            settings.lightMode = light;
            std::string kind = "light " + std::to_string(light);
            outputs.Add(path + " " + kind, kind, Render(model, settings, bandRows));
        }
        settings.lightMode = rt::kLightsFromFile;
        settings.viewport = {640, 480, 0, 0, 640, 480};
        outputs.Add(path + " large", "large", Render(model, settings, bandRows));
    }
    outputs.Summary();
    return 0;
}
