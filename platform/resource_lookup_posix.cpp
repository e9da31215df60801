#include <dlfcn.h>

#include <string>

#include "platform/resource_table.h"

namespace platform {

bool FindModuleResource(void* instance, ResourceType type, uint16_t id, const unsigned char** data,
                        uint32_t* size) {
    const auto* table = static_cast<const ResourceTable*>(instance);
    if (table == nullptr || table->magic != kResourceTableMagic) return false;
    for (uint32_t i = 0; i < table->count; ++i) {
        const ResourceEntry& entry = table->entries[i];
        const bool sameType = type.name != nullptr
                                  ? entry.typeName != nullptr && std::u16string(entry.typeName) == type.name
                                  : entry.typeName == nullptr && entry.typeNumber == type.number;
        if (!sameType || entry.id != id) continue;
        *data = entry.data;
        *size = entry.size;
        return true;
    }
    return false;
}

void* LibraryInstance(void* library) {
    return library != nullptr ? dlsym(library, kResourceTableSymbol) : nullptr;
}

}  // namespace platform
