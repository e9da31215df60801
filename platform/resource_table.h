// The resources a module carries. Windows keeps them in the DLL's resource section; a Linux
// module carries the same bytes in this table, which it exports as "ModuleResourceTable" and
// which is its instance, so one lookup serves both.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define MODULE_RESOURCES_EXPORT extern "C"
#else
#define MODULE_RESOURCES_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace platform {

constexpr uint32_t kResourceTableMagic = 0x52534D44;
constexpr char kResourceTableSymbol[] = "ModuleResourceTable";

// The system's own resource types by number; every other type goes by its name.
constexpr uint16_t kResourceTypeData = 10;
constexpr uint16_t kResourceTypeVersion = 16;
constexpr uint16_t kResourceTypeManifest = 24;

struct ResourceEntry {
    const char16_t* typeName;  // null for a numbered type
    uint16_t typeNumber;
    uint16_t id;
    const unsigned char* data;
    uint32_t size;
};

struct ResourceTable {
    uint32_t magic;
    uint32_t count;
    const ResourceEntry* entries;
};

// A resource type: a name, or (with a null name) one of the numbers above.
struct ResourceType {
    const char16_t* name;
    uint16_t number;
};

// The bytes of resource `id` of `type` in the module `instance`; false when it has none.
bool FindModuleResource(void* instance, ResourceType type, uint16_t id, const unsigned char** data,
                        uint32_t* size);

// The instance of a module loaded with LoadLibraryFromFolder, for FindModuleResource.
void* LibraryInstance(void* library);

}  // namespace platform
