// Loading a layer's scene into the runtime (100) and loading it again after a change (112).
#include <memory>

#include "host_interface/wide_string.h"
#include "view3d/request_handlers.h"
#include "view3d/request_registry.h"
#include "view3d/runtime_wrapper.h"
#include "view3d/scene_cell.h"

namespace {

// The document path. False when it does not fit, with the scene suffix when the scene comes from
// the descriptor: the request is refused rather than run on a cut path.
bool RequestPath(const Render3DRequest& block, char16_t* path) {
    if (!CopyPathFromRequest(path, block.pathHandle)) return false;
    return block.sceneDescriptor == nullptr || SceneSuffixFits(path);
}

// A listed cell of the block, taken out of it, so that it goes when the caller is done with it.
CellPointer TakeOwnCell(Render3DRequest& block) {
    if (!IsBlockItem(BlockItem::SceneCell, block.sourceData, &block)) return CellPointer();
    CellPointer cell(block.sourceData, CellRelease{&block});
    block.sourceData = nullptr;
    block.sourceSize = 0;
    return cell;
}

}  // namespace

void LoadRequest(Render3DRequest* block) {
    if (block == nullptr) return;
    char16_t path[kPathUnits] = {};
    if (!RequestPath(*block, path)) return;

    // A wrapper this block was left with would keep its instance and the library for good. One
    // that a copied block names is the original's, which goes on.
    if (DestroyBlockWrapper(block, block->wrapper)) block->wrapper = nullptr;

    if (block->sceneDescriptor != nullptr) {
        ConvertedScene scene = SceneFromDescriptor(*block);
        if (scene.cell == nullptr) return;
        // No instance reads an earlier cell any more.
        CellPointer earlier = TakeOwnCell(*block);
        PublishCell(*block, std::move(scene.cell));
        if (!scene.converted) return;
    }

    auto made = std::make_unique<RuntimeWrapper>();
    RegisterBlockItem(BlockItem::Wrapper, made.get(), block);
    RuntimeWrapper* wrapper = made.release();
    block->wrapper = wrapper;

    if (block->sourceData != nullptr && block->sourceSize != 0 && NameSceneBytes(*block, path)) {
        const double grey = block->hardwareRendering == 0 ? 0.7 : 0.0;
        const double background[4] = {grey, grey, grey, grey};
        uint8_t hardware = 1;
        wrapper->LoadIntoRuntime(block->sourceData, block->sourceSize, path, block->renderTarget.width,
                                 block->renderTarget.height, &hardware, background);
        block->hardwareRendering = hardware;
        wrapper->GetLoadBounds(&block->loadBounds);
    } else {
        wrapper->AcquireRuntime();
    }
}

void ReloadRequest(Render3DRequest* block) {
    if (block == nullptr) return;
    char16_t path[kPathUnits] = {};
    if (!RequestPath(*block, path)) return;

    // The scene the running instance reads stays until the reload has retired that instance.
    CellPointer earlier;
    if (block->sceneDescriptor != nullptr) {
        ConvertedScene scene = SceneFromDescriptor(*block);
        // A failed conversion keeps the block's scene: the running instance still reads it.
        if (scene.cell == nullptr || !scene.converted) return;
        earlier = TakeOwnCell(*block);
        PublishCell(*block, std::move(scene.cell));
    }
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (block->sourceData == nullptr || block->sourceSize == 0 || wrapper == nullptr) return;
    if (!NameSceneBytes(*block, path)) return;
    wrapper->ReloadIntoRuntime(block->sourceData, block->sourceSize, path);
    wrapper->GetLoadBounds(&block->loadBounds);
}
