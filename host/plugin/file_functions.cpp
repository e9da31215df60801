#include <cstdio>
#include <map>
#include <string>

#include "host/fail_countdown.h"
#include "host/host_errors.h"
#include "host/plugin/plugin_control.h"
#include "host/plugin/plugin_state.h"
#include "platform/platform.h"

namespace {

struct FileState {
    std::map<int16_t, std::FILE*> files;
    int16_t nextRef = 1;
    host::FailCountdown failure;
};

FileState& State() {
    static FileState state;
    return state;
}

// The open file of `fileRef`, or null.
std::FILE* FileOf(int32_t fileRef) {
    auto it = State().files.find(static_cast<int16_t>(fileRef));
    return fileRef == static_cast<int16_t>(fileRef) && it != State().files.end() ? it->second : nullptr;
}

}  // namespace

void plugin::ResetFiles() {
    FileState& state = State();
    for (auto& [ref, file] : state.files) std::fclose(file);
    state = FileState{};
}

PLUGIN_API int16_t HOSTCALL PluginOpenFile(const char16_t* path) {
    FileState& state = State();
    std::FILE* file = platform::OpenFile(path, "rb");
    if (file == nullptr || state.nextRef <= 0) {
        if (file != nullptr) std::fclose(file);
        return 0;
    }
    const int16_t ref = state.nextRef++;
    state.files[ref] = file;
    return ref;
}

PLUGIN_API void HOSTCALL PluginCloseFile(int16_t fileRef) {
    auto it = State().files.find(fileRef);
    if (it == State().files.end()) return;
    std::fclose(it->second);
    State().files.erase(it);
}

PLUGIN_API void HOSTCALL PluginFailFileCallAt(int32_t n, int16_t code) { State().failure.Arm(n, code); }

PLUGIN_API int16_t HOSTCALL SetFPos(int16_t fileRef, int16_t mode, int32_t offset) {
    plugin::Log("SetFPos " + std::to_string(fileRef) + " " + std::to_string(mode) + " " + std::to_string(offset));
    if (const int16_t injected = State().failure.Next()) return injected;
    std::FILE* file = FileOf(fileRef);
    if (file == nullptr) return host::kErrBadFileRef;
    if (mode != 0 && mode != 2) return host::kErrParam;
    if (mode == 0 && offset < 0) return host::kErrPosition;
    if (std::fseek(file, offset, mode == 0 ? SEEK_SET : SEEK_END) != 0) return host::kErrPosition;
    return 0;
}

PLUGIN_API int16_t HOSTCALL GetFPos(int16_t fileRef, int32_t* position) {
    plugin::Log("GetFPos " + std::to_string(fileRef));
    if (const int16_t injected = State().failure.Next()) return injected;
    std::FILE* file = FileOf(fileRef);
    if (file == nullptr) return host::kErrBadFileRef;
    if (position == nullptr) return host::kErrParam;
    const long at = std::ftell(file);
    if (at < 0) return host::kErrPosition;
    *position = static_cast<int32_t>(at);
    return 0;
}

PLUGIN_API int16_t HOSTCALL FSRead(int32_t fileRef, int32_t* count, void* buffer) {
    plugin::Log("FSRead " + std::to_string(fileRef) + " " + std::to_string(count != nullptr ? *count : -1));
    if (const int16_t injected = State().failure.Next()) return injected;
    std::FILE* file = FileOf(fileRef);
    if (file == nullptr) return host::kErrBadFileRef;
    if (count == nullptr || *count < 0 || (buffer == nullptr && *count > 0)) return host::kErrParam;
    const size_t wanted = static_cast<size_t>(*count);
    const size_t got = wanted > 0 ? std::fread(buffer, 1, wanted, file) : 0;
    *count = static_cast<int32_t>(got);
    return got == wanted ? 0 : host::kErrEndOfFile;
}
