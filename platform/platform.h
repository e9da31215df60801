// The only doorway to the operating system. Strings are UTF-16 on both builds; paths given back
// as folders end in the platform's separator.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

using Library = void*;

// File name suffix of a loadable library: ".dll" or ".so".
extern const char16_t kLibrarySuffix[];
// The separator used when building paths.
extern const char16_t kPathSeparator;

// Remembers the module's own instance (DLL entry). Library loads on Windows then run inside the
// module's activation context when the module carries a manifest.
void SetModuleInstance(void* instance);
void* ModuleInstance();

// Loads `folder` + `fileName`; null on failure, with the system's error code in *error when given.
Library LoadLibraryFromFolder(const std::u16string& folder, const std::u16string& fileName, int32_t* error);
void* LibrarySymbol(Library library, const char* name);
void FreeLibrary(Library library);

// The folder of the running executable, with a trailing separator.
bool ExecutableFolder(std::u16string& folder);

// The temporary folder, with a trailing separator.
bool TempFolder(std::u16string& folder);

// Saves the current directory and restores it when destroyed.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard();
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;
    bool saved() const { return saved_; }

private:
    std::u16string folder_;
    bool saved_ = false;
};

bool CurrentDirectory(std::u16string& folder);
// `path` made absolute against the current directory, as a host names the files it opens; as it
// stands when it is absolute already or the directory is unknown.
std::u16string FullPath(const std::u16string& path);
bool ChangeCurrentDirectory(const std::u16string& folder);

// Opens a file by its UTF-16 path; `mode` as for fopen ("rb", "wb").
std::FILE* OpenFile(const char16_t* path, const char* mode);
// Opens a file for reading raw bytes only when it is a regular file, and without waiting: a pipe,
// a device or a folder gives null at once.
std::FILE* OpenRegularFile(const char16_t* path);
// Creates a file for writing bytes only when nothing has that name yet (in one step, so no other
// file is ever overwritten); null when the name is taken or cannot be created.
std::FILE* CreateNewFile(const char16_t* path);
// Removes and renames files by UTF-16 path.
bool RemoveFile(const char16_t* path);
bool RenameFile(const char16_t* from, const char16_t* to);

// Centres a window over its owner (over the screen when it has none); nothing for null. Only
// Windows has windows to move.
void CenterWindowOnOwner(void* window);

// Interlocked counters: the new value.
int32_t AtomicIncrement(volatile int32_t* value);
int32_t AtomicDecrement(volatile int32_t* value);

// UTF-16 and UTF-8 conversions (unpaired surrogates become U+FFFD).
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

}  // namespace platform
