#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/module_activation.h"
#include "platform/platform.h"

namespace platform {

const char16_t kLibrarySuffix[] = u".so";
const char16_t kPathSeparator = u'/';

namespace {
void* g_moduleInstance = nullptr;
}

void SetModuleInstance(void* instance) { g_moduleInstance = instance; }
void* ModuleInstance() { return g_moduleInstance; }

Library LoadLibraryFromFolder(const std::u16string& folder, const std::u16string& fileName, int32_t* error) {
    ModuleActivation activation;
    if (activation.failed()) {
        if (error != nullptr) *error = 1;
        return nullptr;
    }
    // dlopen never searches the current directory, so the path is always full.
    const std::string path = ToUtf8(folder + fileName);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (error != nullptr) *error = library == nullptr ? 1 : 0;
    return library;
}

void* LibrarySymbol(Library library, const char* name) {
    return library == nullptr ? nullptr : dlsym(library, name);
}

void FreeLibrary(Library library) {
    if (library != nullptr) dlclose(library);
}

bool ExecutableFolder(std::u16string& folder) {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size() - 1) return false;
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    folder = FromUtf8(path.substr(0, slash + 1));
    return true;
}

bool TempFolder(std::u16string& folder) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    if (path.back() != '/') path += '/';
    folder = FromUtf8(path);
    return true;
}

bool CurrentDirectory(std::u16string& folder) {
    char* path = getcwd(nullptr, 0);
    if (path == nullptr) return false;
    folder = FromUtf8(path);
    std::free(path);
    return true;
}

std::u16string FullPath(const std::u16string& path) {
    std::u16string folder;
    if (path.empty() || path[0] == u'/' || !CurrentDirectory(folder)) return path;
    return folder + u"/" + path;
}

bool ChangeCurrentDirectory(const std::u16string& folder) { return chdir(ToUtf8(folder).c_str()) == 0; }

CurrentDirectoryGuard::CurrentDirectoryGuard() : saved_(CurrentDirectory(folder_)) {}
CurrentDirectoryGuard::~CurrentDirectoryGuard() {
    if (saved_) ChangeCurrentDirectory(folder_);
}

std::FILE* OpenFile(const char16_t* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    return std::fopen(ToUtf8(path).c_str(), mode);
}

std::FILE* OpenRegularFile(const char16_t* path) {
    if (path == nullptr) return nullptr;
    // Opening a FIFO without a writer would wait for one: never wait, and look at what was opened.
    const int descriptor = ::open(ToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) ::close(descriptor);
    return file;
}

std::FILE* CreateNewFile(const char16_t* path) {
    if (path == nullptr) return nullptr;
    const int descriptor = ::open(ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) ::close(descriptor);
    return file;
}

bool RemoveFile(const char16_t* path) { return path != nullptr && std::remove(ToUtf8(path).c_str()) == 0; }

bool RenameFile(const char16_t* from, const char16_t* to) {
    return from != nullptr && to != nullptr && std::rename(ToUtf8(from).c_str(), ToUtf8(to).c_str()) == 0;
}

void CenterWindowOnOwner(void*) {}

int32_t AtomicIncrement(volatile int32_t* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

int32_t AtomicDecrement(volatile int32_t* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

}  // namespace platform
