// The wrapper's operations on the scene's textures.
#include <cstdlib>
#include <cstring>
#include <string>

#include "view3d/render_request.h"
#include "view3d/runtime_wrapper.h"

bool RuntimeWrapper::HasTexture(int16_t index) { return instance != nullptr && index >= 0 && index < CountTextures(); }

int32_t RuntimeWrapper::CountTextures() {
    textureCount = 0;
    if (instance == nullptr) return textureCount;
    const int32_t count = instance->vtbl->GetTextureCount(instance);
    // Indices travel as 16-bit values, and a negative count is none.
    textureCount = count < 0 ? 0 : count > kMaxTextures ? kMaxTextures : count;
    return textureCount;
}

bool RuntimeWrapper::ListTextureNames(char16_t*** names, int32_t* values) {
    if (instance == nullptr || textureCount <= 0 || names == nullptr || values == nullptr) return true;
    const auto count = static_cast<size_t>(textureCount);
    auto** list = static_cast<char16_t**>(std::calloc(count, sizeof(char16_t*)));
    if (list == nullptr) return false;
    // The entries start null, so the whole list can go whenever a step fails.
    auto discard = [list, count] {
        for (size_t index = 0; index < count; ++index) std::free(list[index]);
        std::free(list);
    };
    try {
        for (size_t index = 0; index < count; ++index) {
            list[index] = static_cast<char16_t*>(std::calloc(kKeptTextureNameUnits, sizeof(char16_t)));
            if (list[index] == nullptr) {
                discard();
                return false;
            }
            // The runtime's name is cut at its buffer, so a runtime that writes no terminator is
            // read no further than that.
            char16_t buffer[kTextureNameUnits] = {};
            values[index] = instance->vtbl->GetTextureName(instance, static_cast<int32_t>(index), buffer);
            buffer[kTextureNameUnits - 1] = 0;
            std::memcpy(list[index], buffer, sizeof buffer);
        }
    } catch (...) {
        discard();
        throw;
    }
    *names = list;
    return true;
}

void RuntimeWrapper::ReplaceTexture(int16_t index, const char16_t* path, bool hardware) {
    if (path == nullptr || !HasTexture(index)) return;
    ChooseRenderer(hardware);
    const std::u16string copy(path);
    instance->vtbl->SetTextureSource(instance, index, copy.c_str());
}

void RuntimeWrapper::RestoreTexture(int16_t index, bool hardware) {
    if (!HasTexture(index)) return;
    ChooseRenderer(hardware);
    instance->vtbl->SetTextureSource(instance, index, nullptr);
}

void RuntimeWrapper::PrepareTextureForSave(int16_t index, bool hardware) {
    if (!HasTexture(index)) return;
    ChooseRenderer(hardware);
    instance->vtbl->PrepareTextureExport(instance, index);
}

void RuntimeWrapper::SaveTexture(int16_t index, const char16_t* path, int32_t flag) {
    if (path == nullptr || !HasTexture(index)) return;
    const std::u16string copy(path);
    instance->vtbl->WriteTextureFile(instance, index, copy.c_str(), flag);
}

void RuntimeWrapper::GetTextureImage(int16_t index, PixelBufferRecord* record) {
    if (record == nullptr || !HasTexture(index)) return;
    // The host gets a null buffer, never an old or made-up one, when there is no image to give.
    RuntimeImage image{record->width, record->height, 0, nullptr};
    const bool answered = record->width > 0 && record->height > 0 &&
                          instance->vtbl->QueryTextureImage(instance, index, &image) != 0 && image.pixels != nullptr;
    if (!answered) {
        record->pixels = nullptr;
        record->rowBytes = 0;
        return;
    }
    record->rowBytes = image.rowBytes;
    record->pixels = image.pixels;
    const uint32_t channels =
        image.width > 0 ? static_cast<uint32_t>(image.rowBytes) / static_cast<uint32_t>(image.width) : 0;
    static const uint16_t kOrder[4] = {2, 1, 0, 3};
    if (channels == 1) {
        record->planeMap[0] = 0;
    } else if (channels == 3 || channels == 4) {
        std::memcpy(record->planeMap, kOrder, channels * sizeof(uint16_t));
    }
}
