// The requests on one texture, chosen by the block's texture index (108, 113, 114, 115).
#include "view3d/bounded_text.h"
#include "view3d/request_handlers.h"
#include "view3d/request_registry.h"
#include "view3d/runtime_wrapper.h"

namespace {

constexpr int32_t kTexturePathUnits = sizeof(Render3DRequest::texturePath) / sizeof(char16_t);

// The block's image path, or null when it does not end within its field.
const char16_t* TexturePath(const Render3DRequest& block) {
    // With null the replace and save requests do nothing, so an unterminated path is not read past
    // its field.
    return BoundedLength(block.texturePath, kTexturePathUnits) < 0 ? nullptr : block.texturePath;
}

// The wrapper takes 16-bit indices; a value that turns negative here is refused by HasTexture.
int16_t TextureIndex(const Render3DRequest& block) { return static_cast<int16_t>(block.textureIndex); }

}  // namespace

void ReplaceTextureRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    if (const char16_t* path = TexturePath(*block)) {
        wrapper->ReplaceTexture(TextureIndex(*block), path, block->hardwareRendering != 0);
    }
}

void TextureInfoRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // The record is both question and answer: its width and height say what is wanted, and pixels,
    // row bytes and plane map are filled in. It stays untouched when the texture does not exist.
    wrapper->GetTextureImage(TextureIndex(*block), &block->textureImage);
}

void RestoreTextureRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // Needs no path: the wrapper hands the runtime a null source in place of one.
    wrapper->RestoreTexture(TextureIndex(*block), block->hardwareRendering != 0);
}

void SaveTextureRequest(Render3DRequest* block) {
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (wrapper == nullptr) return;
    // No hardware flag is passed, as SaveTexture does not choose a renderer.
    if (const char16_t* path = TexturePath(*block)) wrapper->SaveTexture(TextureIndex(*block), path, 1);
}
