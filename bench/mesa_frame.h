// The peer of the render benchmark: Mesa's software rasterizer through OSMesa, drawing a model
// with the same view, the same directional light and the same per-pixel diffuse shading as the
// runtime, with a depth test. Only where the build found OSMesa (HAVE_OSMESA).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render_model.h"
#include "runtime/view_state.h"

namespace bench {

class MesaFrame {
public:
    MesaFrame();
    ~MesaFrame();
    MesaFrame(const MesaFrame&) = delete;
    MesaFrame& operator=(const MesaFrame&) = delete;

    // False, with the reason, where OSMesa cannot make a context of that size.
    bool Open(int32_t width, int32_t height, std::string& reason);

    // Triangles of `model` in world space, uploaded once; single-sided ones are culled.
    void Upload(const rt::Model& model);

    // One frame from the clear to the last pixel; the pixels are B, G, R, A, top row first.
    double Draw(const rt::RenderSettings& settings, const rt::Bounds& bounds, const rt::Vec3& towardLight);

    const std::vector<uint8_t>& Pixels() const { return pixels_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<uint8_t> pixels_;
};

bool MesaAvailable();

}  // namespace bench
