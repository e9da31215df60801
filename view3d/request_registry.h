// What the module put into request blocks. A block is the host's memory, which the host may copy
// or change, so the module frees only what is listed here and takes any other pointer for none.
// Each item belongs to the block it was made for: a copy of a block, or a stale one whose item's
// address a later allocation took, owns nothing. The host sends one request at a time, so the list
// needs no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "view3d/render_request.h"

enum class BlockItem : uint8_t {
    Wrapper,      // a RuntimeWrapper made with new
    SceneCell,    // a malloc'd 4-byte cell holding a SceneRecord's address (or null)
    StringArray,  // a malloc'd array of `count` malloc'd strings (entries may be null)
    ValueArray,   // a malloc'd array of 32-bit values
};

// Lists an item of `owner`'s; may throw std::bad_alloc, so list it before handing it to the block.
void RegisterBlockItem(BlockItem kind, const void* item, const Render3DRequest* owner, uint32_t count = 0);
bool IsBlockItem(BlockItem kind, const void* item, const Render3DRequest* owner);
// Items listed and not yet freed.
size_t BlockItemCount();

// The block's wrapper when the module made it for this block and it still lives; null for a null
// block.
RuntimeWrapper* BlockWrapper(const Render3DRequest* block);

// Each frees the item when it is listed as that kind of `owner`'s (and forgets it), and answers
// whether it did; anything else is left alone. Null is no item.
bool DestroyBlockWrapper(const Render3DRequest* owner, RuntimeWrapper* wrapper);
bool FreeBlockCell(const Render3DRequest* owner, void* cell);
bool FreeBlockStrings(const Render3DRequest* owner, char16_t** strings);
bool FreeBlockValues(const Render3DRequest* owner, int32_t* values);

struct StringsRelease {
    const Render3DRequest* owner = nullptr;
    void operator()(char16_t** strings) const { FreeBlockStrings(owner, strings); }
};
struct ValuesRelease {
    const Render3DRequest* owner = nullptr;
    void operator()(int32_t* values) const { FreeBlockValues(owner, values); }
};
// Listed arrays, freed unless handed to their block.
using StringsPointer = std::unique_ptr<char16_t*, StringsRelease>;
using ValuesPointer = std::unique_ptr<int32_t, ValuesRelease>;

// List a malloc'd array as `owner`'s (null gives an empty pointer); an array that cannot be listed
// is freed and the exception goes on.
StringsPointer ListedStrings(const Render3DRequest* owner, char16_t** strings, uint32_t count);
ValuesPointer ListedValues(const Render3DRequest* owner, int32_t* values);
