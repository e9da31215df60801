// One runtime instance: the scene it took in, its properties, view and renderers. The operation
// table calls these members; nothing here keeps a pointer the caller gave it beyond the call,
// except the registered callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/rasterizer.h"
#include "runtime/render_model.h"
#include "runtime/texture_set.h"
#include "view3d/runtime_interface.h"

namespace rt {

class Runtime {
public:
    Runtime();

    bool LoadStream(Q7KRuntimeStream* stream);
    void CompleteLoad();
    bool SetView(int32_t fullWidth, int32_t fullHeight, int32_t x, int32_t y, int32_t width, int32_t height);
    // A hardware call on the "hardware" renderer supersamples; every other draws one sample a pixel.
    bool Render(const RuntimeImage* image, bool hardwareCall);

    int32_t RendererCount() const;
    bool RendererAt(int32_t index, RendererInfo* info) const;
    bool SelectRenderer(int32_t id);
    bool CurrentRenderer(RendererInfo* info) const;
    bool DefaultRenderer(RendererInfo* info) const;

    bool GetProperty(int32_t property, void* record);
    bool SetProperty(int32_t property, const void* record);

    RuntimeNode* RootNode();
    bool SetNodeMatrix(RuntimeNode* node, const double* matrix);

    void SetTextCallback(RuntimeTextCallback callback, void* context);
    void SetFileOpenCallback(RuntimeFileOpenCallback callback, void* context);
    void SetNavigationTool(const char16_t* tool);
    void Refresh() { ++version_; }

    int32_t TextureCount() const { return textures_.Count(); }
    // The texture's value; 0 for an index outside the list, with `name` untouched.
    int32_t TextureName(int32_t index, char16_t* name) const;

    bool ReplaceTexture(int32_t index, const char16_t* path);
    bool WriteTexture(int32_t index, const char16_t* path);
    // Fills rowBytes and pixels for the asked width and height; the pixels stay the runtime's.
    bool QueryTexture(int32_t index, RuntimeImage* image);
    bool PrepareTexture(int32_t index);

    // Sends a message through the text callback, when one is registered.
    void Notify(const std::u16string& text) const;

private:
    struct StoredProperty {
        int32_t number;
        std::vector<uint8_t> bytes;
    };
    StoredProperty* Find(int32_t property);
    void Store(int32_t property, const void* record, size_t size);
    template <typename Record>
    Record Stored(int32_t property);
    void SetDefaults();
    void ComputeBounds(RuntimeBounds& bounds) const;
    void ComputeTimeRange(RuntimeTimeRange& range);
    RenderSettings Settings();
    bool FetchFile(const std::u16string& path, std::vector<uint8_t>& bytes) const;
    const Image* Texture(int32_t index);

    Model model_;
    bool loaded_ = false;
    std::u16string folder_;  // of the load stream's name, for relative texture paths
    TextureSet textures_;
    std::vector<StoredProperty> properties_;
    Mat4 modelMatrix_;
    Mat4 lightsModelMatrix_;  // the model matrix when the lights were last set
    Vec3 loadCentre_;  // of the scene's bounds before any model matrix
    double inverseZoom_ = 1.0;  // the last usable one
    Viewport viewport_;
    int32_t renderer_ = 1;
    std::u16string navigationTool_;
    RuntimeTextCallback textCallback_ = nullptr;
    void* textContext_ = nullptr;
    RuntimeFileOpenCallback fileCallback_ = nullptr;
    void* fileContext_ = nullptr;
    // The frame set up for the full image; rebuilt when anything it depends on changes.
    FrameGeometry frame_;
    uint64_t version_ = 1, frameVersion_ = 0;
    int32_t frameWidth_ = 0, frameHeight_ = 0;
    char root_ = 0;  // its address is the root node
};

}  // namespace rt
