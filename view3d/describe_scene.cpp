// Reporting a loaded layer's settings, names and textures to the host (110).
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "host_interface/wide_string.h"
#include "view3d/light_schemes.h"
#include "view3d/request_handlers.h"
#include "view3d/request_registry.h"
#include "view3d/runtime_wrapper.h"
#include "view3d/texture_file_names.h"

namespace {

// A path the runtime will write an image to; empty when there is none.
char16_t* NewPathString(const std::u16string& path) {
    auto* text = static_cast<char16_t*>(std::calloc(kPathUnits, sizeof(char16_t)));
    if (text == nullptr) throw std::bad_alloc();
    path.copy(text, path.size());
    return text;
}

// The scene's textures with their names, values and image files, not yet the block's.
struct Textures {
    int32_t count = 0;
    StringsPointer names;
    StringsPointer imagePaths;
    ValuesPointer values;
};

Textures WriteTextureImages(const Render3DRequest& block, RuntimeWrapper& wrapper, const std::u16string& documentPath,
                            bool hardware) {
    Textures textures;
    textures.count = wrapper.CountTextures();
    if (textures.count <= 0) return textures;
    const auto count = static_cast<uint32_t>(textures.count);
    textures.values = ListedValues(&block, static_cast<int32_t*>(std::calloc(count, sizeof(int32_t))));
    textures.imagePaths = ListedStrings(&block, static_cast<char16_t**>(std::calloc(count, sizeof(char16_t*))), count);
    if (textures.values == nullptr || textures.imagePaths == nullptr) throw std::bad_alloc();
    char16_t** names = nullptr;
    if (!wrapper.ListTextureNames(&names, textures.values.get())) throw std::bad_alloc();
    if (names == nullptr) return Textures{};
    textures.names = ListedStrings(&block, names, count);

    std::u16string folder;
    // Without a temporary folder no image is written: a relative path would land in the host's folder.
    if (!platform::TempFolder(folder)) folder.clear();
    const std::vector<std::u16string> nameList(names, names + count);
    const std::vector<std::u16string> paths = LayerTextureImagePaths(wrapper.layerNumber, folder, nameList, kPathUnits);
    const bool forExport = documentPath.find(u".u3d") != std::u16string::npos;
    for (uint32_t index = 0; index < count; ++index) {
        textures.imagePaths.get()[index] = NewPathString(paths[index]);
        if (paths[index].empty()) continue;
        const auto texture = static_cast<int16_t>(index);
        if (forExport) wrapper.PrepareTextureForSave(texture, hardware);
        wrapper.SaveTexture(texture, textures.imagePaths.get()[index], 0);
    }
    return textures;
}

// Hands a list to the block in place of the one an earlier request left there.
template <typename Item, typename Release>
void Replace(const Render3DRequest* block, Item*& field, std::unique_ptr<Item, Release> list) {
    Release{block}(field);
    field = list.release();
}

}  // namespace

void DescribeScene(Render3DRequest* block) {
    if (block == nullptr) return;
    char16_t path[kPathUnits] = {};
    if (!CopyPathFromRequest(path, block->pathHandle)) return;
    RuntimeWrapper* wrapper = BlockWrapper(block);
    if (block->sourceData == nullptr || block->sourceSize == 0 || wrapper == nullptr) return;

    // Everything is made before the block gets any of it, so a failure part way leaves the block
    // with complete lists only.
    char16_t** made = nullptr;
    const uint16_t schemeCount = ListLightSchemeNames(&made);
    StringsPointer schemes = ListedStrings(block, made, schemeCount);
    const uint16_t modeCount = ListRenderModeNames(&made);
    StringsPointer modes = ListedStrings(block, made, modeCount);
    if (schemes == nullptr || modes == nullptr) throw std::bad_alloc();
    Textures textures = WriteTextureImages(*block, *wrapper, path, block->hardwareRendering != 0);

    Replace(block, block->lightSchemeNames, std::move(schemes));
    block->lightSchemeNameCount = schemeCount;
    Replace(block, block->renderModeNames, std::move(modes));
    block->renderModeNameCount = modeCount;
    block->describedFlag1 = 1;
    block->describedFlag2 = 1;
    static const uint16_t kPlaneMap[4] = {2, 1, 0, 3};
    std::copy(kPlaneMap, kPlaneMap + 4, block->renderTarget.planeMap);

    // Without textures the block's name field stays as it was, unless it holds an earlier list.
    if (FreeBlockStrings(block, block->textureNames)) block->textureNames = nullptr;
    if (textures.names != nullptr) block->textureNames = textures.names.release();
    Replace(block, block->texturePngPaths, std::move(textures.imagePaths));
    Replace(block, block->textureValues, std::move(textures.values));
    block->textureCount = static_cast<uint32_t>(textures.count);

    double start = 0.0, end = 0.0, runtimeValue = 0.0, runtimeStep = 1.0;
    wrapper->GetTimeRange(&start, &end, &runtimeValue, &runtimeStep);
    block->duration = end - start;
    block->reserved36 = 0;
    wrapper->GetCamera(&block->cameraPose, &block->fieldOfView, &block->zoom, &block->orthographic);
    wrapper->GetModelPose(&block->modelPose);
    wrapper->GetModelScale(&block->scaleX, &block->scaleY, &block->scaleZ);
    wrapper->GetBounds(&block->currentBounds);

    block->time = 0.0;
    block->lightScheme = 0;
    block->renderMode = 0;
    const double white[3] = {1.0, 1.0, 1.0}, black[3] = {0.0, 0.0, 0.0};
    std::copy(white, white + 3, block->renderColor1);
    std::copy(black, black + 3, block->renderColor2);
    block->renderValue1 = 1.0;
    block->renderValue2 = 1.0;
    block->renderValue3 = 80.0;
    wrapper->GetLights(block->lights);
}
