// Corpus documents loaded into an instance as the module hands them over: document bytes under
// the document's path, with texture files read from the disk.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/runtime/instance_fixture.h"
#include "tests/runtime/png_files.h"

namespace corpus {

inline Q7KRuntimeStream* ZQ_CDECL OpenFile(const char16_t* path, void*) {
    std::vector<uint8_t> bytes = pngs::ReadFile(path);
    if (bytes.empty()) return nullptr;
    return streams::TestStream::OnHeap(std::move(bytes))->AsStream();
}

// Loads the document at `path` (under the corpus folder) and completes the load; false when it
// cannot be read or is refused.
inline bool Load(RuntimeInstance* instance, const std::string& path) {
    std::u16string widePath = platform::FromUtf8(std::string(CORPUS_DIR "/") + path);
    std::vector<uint8_t> bytes = pngs::ReadFile(widePath);
    if (bytes.empty()) return false;
    streams::TestStream document(bytes, widePath);
    if (instance->vtbl->LoadStream(instance, document.AsStream(), 0, 0) != 1) return false;
    instance->vtbl->CompleteLoad(instance, 0, 1, -1);
    instance->vtbl->SetFileOpenCallback(instance, OpenFile, nullptr);
    return true;
}

}  // namespace corpus
