#include "host/loaded_module.h"

#include "host/host_handles.h"
#include "platform/resource_table.h"

LoadedModule::~LoadedModule() { Unload(); }

bool LoadedModule::Load(const std::u16string& folder) {
    Unload();
    std::u16string from = folder;
    if (from.empty() && !platform::ExecutableFolder(from)) {
        error_ = "cannot find the executable's folder";
        return false;
    }
    const std::u16string fileName = std::u16string(u"ColladaFormat") + platform::kLibrarySuffix;
    int32_t code = 0;
    library_ = platform::LoadLibraryFromFolder(from, fileName, &code);
    if (library_ == nullptr) {
        error_ = "cannot load " + platform::ToUtf8(from + fileName) + " (error " + std::to_string(code) + ")";
        return false;
    }
    std::string entryName;
    if (!Discover(&entryName)) {
        Unload();
        return false;
    }
    entryPoint_ = reinterpret_cast<EntryPointProc>(platform::LibrarySymbol(library_, entryName.c_str()));
    if (entryPoint_ == nullptr) {
        error_ = "the module exports no " + entryName;
        Unload();
        return false;
    }
    return true;
}

bool LoadedModule::Discover(std::string* entryName) {
    instance_ = platform::LibraryInstance(library_);
    const unsigned char* data = nullptr;
    uint32_t size = 0;
    if (!platform::FindModuleResource(instance_, {host::kPropertyListType, 0}, host::kPropertyListId, &data, &size) ||
        !host::ReadPropertyList(data, size, &properties_)) {
        error_ = "the module carries no property list";
        return false;
    }
    return host::DeclaresDaeFormatModule(properties_, entryName, &error_);
}

void LoadedModule::UseEntryPoint(EntryPointProc entryPoint) {
    Unload();
    entryPoint_ = entryPoint;
}

void LoadedModule::DiscardDataSlot() {
    auto handle = reinterpret_cast<Handle>(dataSlot_);
    if (handle != nullptr && host::IsLiveHandle(handle)) host::DisposeHandle(handle);
    dataSlot_ = 0;
}

void LoadedModule::Unload() {
    DiscardDataSlot();
    entryPoint_ = nullptr;
    platform::FreeLibrary(library_);
    library_ = nullptr;
    instance_ = nullptr;
    properties_.clear();
}

void LoadedModule::Call(int32_t selector, void* paramBlock, int16_t* result) {
    entryPoint_(selector, paramBlock, &dataSlot_, result);
}

int16_t LoadedModule::Call(int32_t selector, void* paramBlock) {
    int16_t result = 0;
    Call(selector, paramBlock, &result);
    return result;
}
