// The serialised form of a descriptor tree kept in a host handle: "DTRE", a format version, then
// the root. All numbers little-endian. A descriptor is a count of entries, each a key, a type byte
// and its value; a list is a count of items, each a kind byte and a float or a class and an object.
// Strings and data carry a 32-bit length before their bytes; strings hold no NUL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/descriptor/descriptor_tree.h"
#include "host_interface/host_services.h"

namespace host {

constexpr uint32_t kTreeFormatVersion = 1;
// Deeper trees are refused when read: the scene tree is five levels deep.
constexpr int kTreeMaxDepth = 64;

// A new host handle holding the tree, or null when the handle cannot be had or the tree does not
// fit in 31 bits.
Handle TreeToHandle(const Descriptor& tree, const char* owner = "descriptor");

// False for a null, unknown or malformed handle; `tree` is only written on success.
bool TreeFromHandle(Handle handle, Descriptor* tree);

// The same over plain bytes, e.g. a handle's bytes saved in a file.
bool ParseTree(const void* bytes, size_t size, Descriptor* tree);

}  // namespace host
