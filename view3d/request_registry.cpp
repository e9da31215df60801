#include "view3d/request_registry.h"

#include <cstdlib>
#include <map>

#include "scene/scene_operations.h"
#include "view3d/runtime_wrapper.h"

namespace {

struct Listed {
    BlockItem kind;
    uint32_t count;
};

std::map<const void*, Listed>& Items() {
    static std::map<const void*, Listed> items;
    return items;
}

// Forgets the item when it is listed as `kind`; false otherwise.
bool Forget(BlockItem kind, const void* item, uint32_t* count) {
    if (item == nullptr) return false;
    auto found = Items().find(item);
    if (found == Items().end() || found->second.kind != kind) return false;
    if (count != nullptr) *count = found->second.count;
    Items().erase(found);
    return true;
}

}  // namespace

void RegisterBlockItem(BlockItem kind, const void* item, uint32_t count) {
    if (item != nullptr) Items()[item] = Listed{kind, count};
}

bool IsBlockItem(BlockItem kind, const void* item) {
    if (item == nullptr) return false;
    auto found = Items().find(item);
    return found != Items().end() && found->second.kind == kind;
}

size_t BlockItemCount() { return Items().size(); }

RuntimeWrapper* BlockWrapper(const Render3DRequest* block) {
    if (block == nullptr) return nullptr;
    return IsBlockItem(BlockItem::Wrapper, block->wrapper) ? block->wrapper : nullptr;
}

bool DestroyBlockWrapper(RuntimeWrapper* wrapper) {
    if (!Forget(BlockItem::Wrapper, wrapper, nullptr)) return false;
    delete wrapper;
    return true;
}

bool FreeBlockCell(void* cell) {
    if (!Forget(BlockItem::SceneCell, cell, nullptr)) return false;
    FreeScene(*static_cast<SceneRecord**>(cell));
    std::free(cell);
    return true;
}

bool FreeBlockStrings(char16_t** strings) {
    uint32_t count = 0;
    if (!Forget(BlockItem::StringArray, strings, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) std::free(strings[i]);
    std::free(strings);
    return true;
}

bool FreeBlockValues(int32_t* values) {
    if (!Forget(BlockItem::ValueArray, values, nullptr)) return false;
    std::free(values);
    return true;
}

StringsPointer ListedStrings(char16_t** strings, uint32_t count) {
    try {
        RegisterBlockItem(BlockItem::StringArray, strings, count);
    } catch (...) {
        for (uint32_t i = 0; strings != nullptr && i < count; ++i) std::free(strings[i]);
        std::free(strings);
        throw;
    }
    return StringsPointer(strings);
}

ValuesPointer ListedValues(int32_t* values) {
    try {
        RegisterBlockItem(BlockItem::ValueArray, values);
    } catch (...) {
        std::free(values);
        throw;
    }
    return ValuesPointer(values);
}
