// What the module put into request blocks. A block is the host's memory, which the host may copy
// or change, so the module frees only what is listed here and takes any other pointer for none.
// The host sends one request at a time, so the list needs no lock.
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

// Lists an item; may throw std::bad_alloc, so list it before handing it to the block.
void RegisterBlockItem(BlockItem kind, const void* item, uint32_t count = 0);
bool IsBlockItem(BlockItem kind, const void* item);
// Items listed and not yet freed.
size_t BlockItemCount();

// The block's wrapper when the module made it and it still lives; null for a null block.
RuntimeWrapper* BlockWrapper(const Render3DRequest* block);

// Each frees the item when it is listed as that kind (and forgets it), and answers whether it did;
// anything else is left alone. Null is no item.
bool DestroyBlockWrapper(RuntimeWrapper* wrapper);
bool FreeBlockCell(void* cell);
bool FreeBlockStrings(char16_t** strings);
bool FreeBlockValues(int32_t* values);

struct StringsRelease {
    void operator()(char16_t** strings) const { FreeBlockStrings(strings); }
};
struct ValuesRelease {
    void operator()(int32_t* values) const { FreeBlockValues(values); }
};
// Listed arrays, freed unless handed to a block.
using StringsPointer = std::unique_ptr<char16_t*, StringsRelease>;
using ValuesPointer = std::unique_ptr<int32_t, ValuesRelease>;

// List a malloc'd array (null gives an empty pointer); an array that cannot be listed is freed
// and the exception goes on.
StringsPointer ListedStrings(char16_t** strings, uint32_t count);
ValuesPointer ListedValues(int32_t* values);
