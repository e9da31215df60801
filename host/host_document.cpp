#include "host/host_document.h"

#include <cstring>

#include "host/host_handles.h"
#include "host/plugin/plugin_control.h"
#include "platform/platform.h"

namespace host {

namespace {

struct Span {
    size_t offset, size;
};

// The fields the shell writes or clears in the host's block.
const Span kShellFields[] = {
    {offsetof(Render3DRequest, pathHandle), 12},
    {offsetof(Render3DRequest, sourceData), 4},
    {offsetof(Render3DRequest, sourceSize), 4},
    {offsetof(Render3DRequest, fromFileReader), 1},
    {offsetof(Render3DRequest, renderTarget), sizeof(PixelBufferRecord)},
    {offsetof(Render3DRequest, time), 8},
    {offsetof(Render3DRequest, halfResolution), 2},
    {offsetof(Render3DRequest, wrapper), 4},
    {offsetof(Render3DRequest, hardwareRendering), 1},
};

bool IsShellField(size_t offset) {
    for (const Span& span : kShellFields)
        if (offset >= span.offset && offset < span.offset + span.size) return true;
    return false;
}

uint8_t RequestCanary(size_t offset) { return static_cast<uint8_t>(0xA5 ^ (offset * 7)); }

std::vector<char> ReadBytes(const std::u16string& file) {
    std::vector<char> bytes;
    std::FILE* stream = platform::OpenFile(file.c_str(), "rb");
    if (stream == nullptr) return bytes;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(stream);
    return bytes;
}

}  // namespace

Handle NewPathHandle(const std::u16string& path) {
    const size_t bytes = (path.size() + 1) * sizeof(char16_t);
    Handle handle = NewHandle(static_cast<int32_t>(bytes), "path");
    if (handle != nullptr) std::memcpy(*handle, path.c_str(), bytes);
    return handle;
}

Handle CopyHandle(Handle handle) {
    if (handle == nullptr || !IsLiveHandle(handle)) return nullptr;
    const int32_t size = HandleSize(handle);
    Handle copy = NewHandle(size, "host copy");
    if (copy != nullptr && size > 0) std::memcpy(*copy, *handle, static_cast<size_t>(size));
    return copy;
}

void FillRequestCanaries(Render3DRequest& block) {
    auto* bytes = reinterpret_cast<uint8_t*>(&block);
    for (size_t i = 0; i < sizeof block; ++i) bytes[i] = IsShellField(i) ? 0 : RequestCanary(i);
}

std::vector<std::string> RequestBlockDamage(const Render3DRequest& block) {
    std::vector<std::string> damage;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
    for (size_t i = 0; i < sizeof block; ++i)
        if (!IsShellField(i) && bytes[i] != RequestCanary(i))
            damage.push_back("request block byte " + std::to_string(i) + " changed");
    return damage;
}

bool OpenOutcome::ok() const {
    for (int16_t result : results)
        if (result != 0) return false;
    return !results.empty();
}

OpenOutcome OpenDocument(HostSession& session, const std::u16string& file, const OpenOptions& options) {
    OpenOutcome outcome;
    FormatParamBlock& params = session.block();
    outcome.fileRef = PluginOpenFile(file.c_str());
    outcome.path = NewPathHandle(file);
    params.fileRef = outcome.fileRef;
    params.pathHandle = outcome.path;
    params.previewOnly = options.preview ? 1 : 0;
    params.requestedWidth = options.requestedWidth;
    params.requestedHeight = options.requestedHeight;

    outcome.results.push_back(session.Run(1));
    outcome.results.push_back(session.Run(2));
    if (outcome.results.back() != 0 || options.lastSelector < 3) return outcome;

    if (options.hostBlock) {
        outcome.block = std::make_unique<Render3DRequest>();
        FillRequestCanaries(*outcome.block);
        if (options.bytesInBlock) {
            outcome.bytes = ReadBytes(file);
            outcome.block->sourceData = outcome.bytes.data();
            outcome.block->sourceSize = static_cast<uint32_t>(outcome.bytes.size());
        }
        params.requestBlock = outcome.block.get();
    }
    outcome.results.push_back(session.Run(3));
    // The host keeps its own copy of the layer's scene before the module lets go of its handle.
    if (outcome.block != nullptr) outcome.scene = CopyHandle(outcome.block->sceneDescriptor);
    if (options.lastSelector < 4) return outcome;
    outcome.results.push_back(session.Run(4));
    return outcome;
}

void ReleaseOpen(HostSession& session, OpenOutcome& outcome) {
    FormatParamBlock& params = session.block();
    if (outcome.fileRef != 0) PluginCloseFile(outcome.fileRef);
    outcome.fileRef = 0;
    params.fileRef = 0;
    if (params.pathHandle == outcome.path) params.pathHandle = nullptr;
    if (params.requestBlock == outcome.block.get()) params.requestBlock = nullptr;
    for (Handle* owned : {&outcome.path, &outcome.scene}) {
        if (*owned != nullptr && IsLiveHandle(*owned)) DisposeHandle(*owned);
        *owned = nullptr;
    }
}

int16_t SaveDocument(HostSession& session, Handle scene, const std::u16string& file) {
    FormatParamBlock& params = session.block();
    Handle path = NewPathHandle(file);
    params.pathHandle = path;
    // The scene travels in the scripting parameters' handle; it stays the caller's.
    ScriptingParams& scripting = session.scripting();
    Handle recorded = scripting.descriptor;
    scripting.descriptor = scene;
    session.Run(13);
    const int16_t result = session.Run(14);
    scripting.descriptor = recorded;
    params.pathHandle = nullptr;
    DisposeHandle(path);
    return result;
}

}  // namespace host
