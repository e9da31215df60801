#include <windows.h>

#include "platform/resource_table.h"

namespace platform {

bool FindModuleResource(void* instance, ResourceType type, uint16_t id, const unsigned char** data,
                        uint32_t* size) {
    if (instance == nullptr) return false;
    auto module = static_cast<HMODULE>(instance);
    LPCWSTR typeName = type.name != nullptr ? reinterpret_cast<LPCWSTR>(type.name) : MAKEINTRESOURCEW(type.number);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), typeName);
    if (found == nullptr) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return false;
    *data = static_cast<const unsigned char*>(bytes);
    *size = SizeofResource(module, found);
    return true;
}

void* LibraryInstance(void* library) { return library; }

}  // namespace platform
