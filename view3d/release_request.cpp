// Giving back everything the module made for a block (102).
#include "view3d/request_handlers.h"
#include "view3d/request_registry.h"

void ReleaseRequest(Render3DRequest* block) {
    if (block == nullptr) return;
    // Only what the module made for this block is freed; any other pointer (the host's, or what a
    // copied block names of its original's) is only cleared.
    if (block->wrapper != nullptr) {
        DestroyBlockWrapper(block, block->wrapper);
        block->wrapper = nullptr;
    }
    if (FreeBlockCell(block, block->sourceData)) {
        block->sourceData = nullptr;
        block->sourceSize = 0;
    }
    FreeBlockStrings(block, block->lightSchemeNames);
    block->lightSchemeNames = nullptr;
    block->lightSchemeNameCount = 0;
    FreeBlockStrings(block, block->renderModeNames);
    block->renderModeNames = nullptr;
    block->renderModeNameCount = 0;
    FreeBlockStrings(block, block->textureNames);
    FreeBlockStrings(block, block->texturePngPaths);
    FreeBlockValues(block, block->textureValues);
    block->textureNames = nullptr;
    block->texturePngPaths = nullptr;
    block->textureValues = nullptr;
    block->textureCount = 0;
}
