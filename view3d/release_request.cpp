// Giving back everything the module made for a block (102).
#include "view3d/request_handlers.h"
#include "view3d/request_registry.h"

void ReleaseRequest(Render3DRequest* block) {
    if (block == nullptr) return;
    // Only what the module made is freed; a pointer it does not know is the host's and only cleared.
    if (block->wrapper != nullptr) {
        DestroyBlockWrapper(block->wrapper);
        block->wrapper = nullptr;
    }
    if (FreeBlockCell(block->sourceData)) {
        block->sourceData = nullptr;
        block->sourceSize = 0;
    }
    FreeBlockStrings(block->lightSchemeNames);
    block->lightSchemeNames = nullptr;
    block->lightSchemeNameCount = 0;
    FreeBlockStrings(block->renderModeNames);
    block->renderModeNames = nullptr;
    block->renderModeNameCount = 0;
    FreeBlockStrings(block->textureNames);
    FreeBlockStrings(block->texturePngPaths);
    FreeBlockValues(block->textureValues);
    block->textureNames = nullptr;
    block->texturePngPaths = nullptr;
    block->textureValues = nullptr;
    block->textureCount = 0;
}
