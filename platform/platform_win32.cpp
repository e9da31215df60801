#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cwchar>
#include <vector>

#include "platform/module_activation.h"
#include "platform/platform.h"

namespace platform {

const char16_t kLibrarySuffix[] = u".dll";
const char16_t kPathSeparator = u'\\';

namespace {

void* g_moduleInstance = nullptr;

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

void SetModuleInstance(void* instance) { g_moduleInstance = instance; }
void* ModuleInstance() { return g_moduleInstance; }

Library LoadLibraryFromFolder(const std::u16string& folder, const std::u16string& fileName, int32_t* error) {
    ModuleActivation activation;
    if (activation.failed()) {
        if (error != nullptr) *error = static_cast<int32_t>(GetLastError());
        return nullptr;
    }
    // A full path with the altered search order: the library's own dependencies come from its
    // folder, and no planted copy elsewhere is picked up.
    const std::u16string path = folder + fileName;
    HMODULE library = LoadLibraryExW(Wide(path), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (error != nullptr) *error = library == nullptr ? static_cast<int32_t>(GetLastError()) : 0;
    return library;
}

void* LibrarySymbol(Library library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeLibrary(Library library) {
    if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

bool ExecutableFolder(std::u16string& folder) {
    std::vector<wchar_t> buffer(4096);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return false;
        if (length < buffer.size()) {
            std::u16string path(reinterpret_cast<const char16_t*>(buffer.data()), length);
            const size_t slash = path.find_last_of(u"\\/");
            if (slash == std::u16string::npos) return false;
            folder = path.substr(0, slash + 1);
            return true;
        }
        if (buffer.size() >= 32768) return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool TempFolder(std::u16string& folder) {
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH + 1) return false;
    folder.assign(reinterpret_cast<const char16_t*>(buffer), length);
    if (folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    return true;
}

bool CurrentDirectory(std::u16string& folder) {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return false;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    if (length == 0 || length >= needed) return false;
    folder.assign(reinterpret_cast<const char16_t*>(buffer.data()), length);
    return true;
}

std::u16string FullPath(const std::u16string& path) {
    if (path.empty()) return path;
    const DWORD needed = GetFullPathNameW(Wide(path), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetFullPathNameW(Wide(path), needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

bool ChangeCurrentDirectory(const std::u16string& folder) { return SetCurrentDirectoryW(Wide(folder)) != 0; }

CurrentDirectoryGuard::CurrentDirectoryGuard() : saved_(CurrentDirectory(folder_)) {}
CurrentDirectoryGuard::~CurrentDirectoryGuard() {
    if (saved_) ChangeCurrentDirectory(folder_);
}

std::FILE* OpenFile(const char16_t* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    wchar_t wideMode[8] = {};
    for (size_t i = 0; i + 1 < sizeof wideMode / sizeof wideMode[0] && mode[i] != '\0'; ++i) wideMode[i] = mode[i];
    return _wfopen(Wide(path), wideMode);
}

std::FILE* OpenRegularFile(const char16_t* path) {
    if (path == nullptr) return nullptr;
    HANDLE handle = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // Pipes, consoles and other devices are no files to read whole.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(handle);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (file == nullptr) _close(descriptor);
    return file;
}

std::FILE* CreateNewFile(const char16_t* path) {
    if (path == nullptr) return nullptr;
    const int descriptor = _wopen(Wide(path), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) return nullptr;
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) _close(descriptor);
    return file;
}

bool RemoveFile(const char16_t* path) { return path != nullptr && DeleteFileW(Wide(path)) != 0; }

bool RenameFile(const char16_t* from, const char16_t* to) {
    return from != nullptr && to != nullptr &&
           MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void CenterWindowOnOwner(void* window) {
    HWND hwnd = static_cast<HWND>(window);
    if (hwnd == nullptr || !IsWindow(hwnd)) return;
    RECT area;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner != nullptr) {
        GetWindowRect(owner, &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT own;
    GetWindowRect(hwnd, &own);
    const int x = area.left + ((area.right - area.left) - (own.right - own.left)) / 2;
    const int y = area.top + ((area.bottom - area.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int32_t AtomicIncrement(volatile int32_t* value) {
    return InterlockedIncrement(reinterpret_cast<volatile LONG*>(value));
}

int32_t AtomicDecrement(volatile int32_t* value) {
    return InterlockedDecrement(reinterpret_cast<volatile LONG*>(value));
}

}  // namespace platform
