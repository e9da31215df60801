#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/platform.h"
#include "view3d/runtime_stream.h"
#include "view3d/runtime_wrapper.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Q7KRuntimeStream* ZQ_CDECL RuntimeWrapper::OpenFileCallback(const char16_t* path, void* context) {
    if (context == nullptr) return nullptr;
    return static_cast<RuntimeWrapper*>(context)->OnRuntimeOpenFile(path);
}

void ZQ_CDECL RuntimeWrapper::TextCallback(const char16_t* text, void* context) {
    if (context == nullptr) return;
    try {
        static_cast<RuntimeWrapper*>(context)->OnRuntimeText(text);
    } catch (const std::bad_alloc&) {
        // The text is lost; the runtime goes on.
    }
}

Q7KRuntimeStream* RuntimeWrapper::OnRuntimeOpenFile(const char16_t* path) {
    if (path == nullptr) return nullptr;
    // Called from inside the runtime: nothing may be thrown back into it.
    try {
        // Bytes of files the runtime has read and given back are no longer needed.
        openedFiles.erase(std::remove_if(openedFiles.begin(), openedFiles.end(),
                                         [](const std::unique_ptr<OpenedFile>& opened) { return opened->Unused(); }),
                          openedFiles.end());
        // By the path itself: a narrowed copy would name another file. Only a regular file has
        // bytes to read whole; a pipe would hold the runtime up for ever.
        std::unique_ptr<std::FILE, FileCloser> file(platform::OpenRegularFile(path));
        if (file == nullptr) return nullptr;
        if (std::fseek(file.get(), 0, SEEK_END) != 0) return nullptr;
        const long end = std::ftell(file.get());
        if (end < 0 || static_cast<unsigned long>(end) >= U3DBitStream::kMaxBytes) return nullptr;
        if (std::fseek(file.get(), 0, SEEK_SET) != 0) return nullptr;
        const auto size = static_cast<uint32_t>(end);
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[size > 0 ? size : 1]);
        if (std::fread(bytes.get(), 1, size, file.get()) != size) return nullptr;
        file.reset();
        openedFiles.reserve(openedFiles.size() + 1);
        openedFiles.push_back(std::make_unique<OpenedFile>(std::move(bytes), size));
        return openedFiles.back()->stream();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void RuntimeWrapper::OnRuntimeText(const char16_t* text) {
    runtimeText.clear();
    if (text != nullptr && text[0] != 0) runtimeText = text;
}
