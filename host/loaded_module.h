// A format module loaded by the host, with the data slot the host keeps for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/resource_formats.h"

#include "platform/platform.h"
#include "shell/entry_point.h"

class LoadedModule {
public:
    LoadedModule() = default;
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // Loads "ColladaFormat" (with the platform's suffix) from `folder`, or from the executable's
    // folder when `folder` is empty, and takes it as a host does: by its property list, which
    // must declare a format module of file type and extension "DAE " and name its entry point.
    // False with a message in error() on failure.
    bool Load(const std::u16string& folder = std::u16string());
    // Calls `entryPoint` instead of a loaded library: a module linked into the host's process.
    void UseEntryPoint(EntryPointProc entryPoint);
    // Discards the data slot, then unloads.
    void Unload();

    bool loaded() const { return entryPoint_ != nullptr; }
    const std::string& error() const { return error_; }

    // Calls ENTRYPOINT1 with this module's data slot.
    int16_t Call(int32_t selector, void* paramBlock);
    void Call(int32_t selector, void* paramBlock, int16_t* result);

    intptr_t& dataSlot() { return dataSlot_; }
    intptr_t dataSlot() const { return dataSlot_; }
    // Forgets the module's global block, as the host does when it lets the slot go: the block's
    // handle is the host's, so it is disposed here.
    void DiscardDataSlot();
    platform::Library library() const { return library_; }
    // The loaded module's instance (its resources) and property list.
    void* instance() const { return instance_; }
    const std::vector<host::Property>& properties() const { return properties_; }

private:
    bool Discover(std::string* entryName);

    platform::Library library_ = nullptr;
    void* instance_ = nullptr;
    std::vector<host::Property> properties_;
    EntryPointProc entryPoint_ = nullptr;
    intptr_t dataSlot_ = 0;
    std::string error_;
};
