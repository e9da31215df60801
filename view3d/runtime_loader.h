// Loading the runtime library on first use and unloading it with its last user. The state is
// process-wide: every wrapper shares one library.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "view3d/runtime_interface.h"

struct RuntimeLoaderState {
    platform::Library runtimeLibrary = nullptr;
    CreateInstanceFunction createInstanceEntry = nullptr;
    RetireInstanceFunction retireInstanceEntry = nullptr;
    bool runtimeLoadSucceeded = false;
    int32_t runtimeUserCount = 0;
};

RuntimeLoaderState& LoaderState();

// Loads the library from `folder` (null: by name alone) with that folder current during the
// load, and the caller's current directory restored afterwards. True when loaded with both
// exports; answers true at once when already loaded.
bool LoadRuntimeLibrary(const char16_t* folder);
void UnloadRuntimeLibrary();
RuntimeInstance* CreateRuntimeInstance();
void RetireRuntimeInstance(RuntimeInstance* instance);

// The folder the library is loaded from: "required" beside the executable.
bool RuntimeLibraryFolder(std::u16string& folder);

// The system calls the loader makes, replaceable so that tests can stand in for the library.
struct RuntimeLibrarySystem {
    bool (*executableFolder)(std::u16string& folder);
    platform::Library (*load)(const std::u16string& folder, const std::u16string& fileName, int32_t* error);
    void* (*symbol)(platform::Library library, const char* name);
    void (*free)(platform::Library library);
};
// Null restores the platform's own calls.
void SetRuntimeLibrarySystem(const RuntimeLibrarySystem* system);
