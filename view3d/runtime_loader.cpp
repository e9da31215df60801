/*
 * Loads a runtime library and passes instance creation and retirement to its two exports.
 * LoadRuntimeLibrary fills the shared loader state, the create and retire functions call through
 * it, and UnloadRuntimeLibrary clears it. System calls go through a replaceable table. The user
 * count and success flag in the state are not changed here.
 */
#include "view3d/runtime_loader.h"

namespace {

RuntimeLoaderState g_loader;

const RuntimeLibrarySystem kPlatformSystem = {
    &platform::ExecutableFolder,
    &platform::LoadLibraryFromFolder,
    &platform::LibrarySymbol,
    &platform::FreeLibrary,
};
// Never null, because SetRuntimeLibrarySystem turns null into the platform table; calls through it
// therefore need no check.
const RuntimeLibrarySystem* g_system = &kPlatformSystem;

const char16_t kLibraryBaseName[] = u"zq3d";
const char16_t kRequiredFolder[] = u"required";

}  // namespace

RuntimeLoaderState& LoaderState() { return g_loader; }

void SetRuntimeLibrarySystem(const RuntimeLibrarySystem* system) {
    g_system = system != nullptr ? system : &kPlatformSystem;
}

bool RuntimeLibraryFolder(std::u16string& folder) {
    // A path that was cut short or has no separator names no folder: nothing is loaded from an
    // unintended place.
    std::u16string executable;
    if (!g_system->executableFolder(executable) || executable.empty()) return false;
    // Nothing is inserted before "required", so the executable's folder has to end with its own
    // separator.
    folder = executable + kRequiredFolder + platform::kPathSeparator;
    return true;
}

bool LoadRuntimeLibrary(const char16_t* folder) {
    if (g_loader.runtimeLibrary != nullptr) return true;
    const std::u16string folderText = folder != nullptr ? folder : u"";
    platform::Library library = nullptr;
    {
        // The folder is current only when the present directory could be saved to come back to;
        // the load takes the full path either way.
        platform::CurrentDirectoryGuard restore;
        if (folder != nullptr && restore.saved()) platform::ChangeCurrentDirectory(folderText);
        std::u16string fileName = kLibraryBaseName;
        fileName += platform::kLibrarySuffix;
        library = g_system->load(folderText, fileName, nullptr);
    }
    if (library == nullptr) return false;
    auto create = reinterpret_cast<CreateInstanceFunction>(g_system->symbol(library, kCreateInstanceExport));
    auto retire = reinterpret_cast<RetireInstanceFunction>(g_system->symbol(library, kRetireInstanceExport));
    // Both exports are needed. If either is missing, the library is freed before the state is
    // touched, so the handle and entries are set together or not at all.
    if (create == nullptr || retire == nullptr) {
        g_system->free(library);
        return false;
    }
    g_loader.runtimeLibrary = library;
    g_loader.createInstanceEntry = create;
    g_loader.retireInstanceEntry = retire;
    return true;
}

void UnloadRuntimeLibrary() {
    // The library is freed through the table installed now, so the one that loaded it should still
    // be in place.
    if (g_loader.runtimeLibrary != nullptr) g_system->free(g_loader.runtimeLibrary);
    g_loader.runtimeLibrary = nullptr;
    g_loader.createInstanceEntry = nullptr;
    g_loader.retireInstanceEntry = nullptr;
}

RuntimeInstance* CreateRuntimeInstance() {
    // Gives null while no library is loaded.
    return g_loader.createInstanceEntry != nullptr ? g_loader.createInstanceEntry() : nullptr;
}

void RetireRuntimeInstance(RuntimeInstance* instance) {
    if (g_loader.retireInstanceEntry != nullptr) g_loader.retireInstanceEntry(instance);
}
