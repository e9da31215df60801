/*
 * Records which allocations belong to which request block, and frees one only when its address,
 * kind and owner all match the record. Arrays are listed as soon as they are made and held by a
 * unique_ptr whose deleter goes through the same check. Once released to the block they stay
 * listed until one of the free functions takes them.
 */
#include "view3d/request_registry.h"

#include <cstdlib>
#include <map>

#include "scene/scene_operations.h"
#include "view3d/runtime_wrapper.h"

namespace {

struct Listed {
    BlockItem kind;
    // Compared as an address only, never read through.
    const Render3DRequest* owner;
    uint32_t count;
};

std::map<const void*, Listed>& Items() {
    static std::map<const void*, Listed> items;
    return items;
}

bool Matches(const std::map<const void*, Listed>::const_iterator& found, BlockItem kind,
             const Render3DRequest* owner) {
    return found != Items().end() && found->second.kind == kind && found->second.owner == owner;
}

// Forgets the item when it is listed as `kind` of `owner`'s; false otherwise.
bool Forget(BlockItem kind, const void* item, const Render3DRequest* owner, uint32_t* count) {
    if (item == nullptr) return false;
    auto found = Items().find(item);
    if (!Matches(found, kind, owner)) return false;
    if (count != nullptr) *count = found->second.count;
    // The entry goes before the caller frees the memory, so a second call with the same pointer
    // finds nothing and answers false.
    Items().erase(found);
    return true;
}

}  // namespace

void RegisterBlockItem(BlockItem kind, const void* item, const Render3DRequest* owner, uint32_t count) {
    // An address listed again replaces its earlier entry, kind and owner included.
    if (item != nullptr) Items()[item] = Listed{kind, owner, count};
}

bool IsBlockItem(BlockItem kind, const void* item, const Render3DRequest* owner) {
    return item != nullptr && Matches(Items().find(item), kind, owner);
}

size_t BlockItemCount() { return Items().size(); }

RuntimeWrapper* BlockWrapper(const Render3DRequest* block) {
    if (block == nullptr) return nullptr;
    return IsBlockItem(BlockItem::Wrapper, block->wrapper, block) ? block->wrapper : nullptr;
}

bool DestroyBlockWrapper(const Render3DRequest* owner, RuntimeWrapper* wrapper) {
    if (!Forget(BlockItem::Wrapper, wrapper, owner, nullptr)) return false;
    delete wrapper;
    return true;
}

bool FreeBlockCell(const Render3DRequest* owner, void* cell) {
    if (!Forget(BlockItem::SceneCell, cell, owner, nullptr)) return false;
    // The scene's address is read from the cell, so the cell must be freed last.
    FreeScene(*static_cast<SceneRecord**>(cell));
    std::free(cell);
    return true;
}

bool FreeBlockStrings(const Render3DRequest* owner, char16_t** strings) {
    uint32_t count = 0;
    if (!Forget(BlockItem::StringArray, strings, owner, &count)) return false;
    // The count comes from the list and not from the block, whose own count the host may have
    // changed.
    for (uint32_t i = 0; i < count; ++i) std::free(strings[i]);
    std::free(strings);
    return true;
}

bool FreeBlockValues(const Render3DRequest* owner, int32_t* values) {
    if (!Forget(BlockItem::ValueArray, values, owner, nullptr)) return false;
    std::free(values);
    return true;
}

StringsPointer ListedStrings(const Render3DRequest* owner, char16_t** strings, uint32_t count) {
    try {
        RegisterBlockItem(BlockItem::StringArray, strings, owner, count);
    } catch (...) {
        // Freed by hand, since FreeBlockStrings refuses an array that never got listed. The null
        // test keeps the loop from reading entries of a missing array.
        for (uint32_t i = 0; strings != nullptr && i < count; ++i) std::free(strings[i]);
        std::free(strings);
        throw;
    }
    return StringsPointer(strings, StringsRelease{owner});
}

ValuesPointer ListedValues(const Render3DRequest* owner, int32_t* values) {
    try {
        RegisterBlockItem(BlockItem::ValueArray, values, owner);
    } catch (...) {
        std::free(values);
        throw;
    }
    return ValuesPointer(values, ValuesRelease{owner});
}
