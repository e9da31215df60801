// The host's side of opening a document (read prepare, start, continue, finish) and of saving a
// 3D layer (write prepare, start), as the host calls them, on a host session.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host_session.h"
#include "view3d/render_request.h"

namespace host {

// A handle holding the NUL-terminated UTF-16 text.
Handle NewPathHandle(const std::u16string& path);
// A copy of a handle's bytes in a new host handle (the host keeping a layer's scene); null for null.
Handle CopyHandle(Handle handle);

// Every byte of a fresh request block the module may not write: a varying pattern.
void FillRequestCanaries(Render3DRequest& block);
// Bytes outside the shell's fields (path, scene, suite, source, fromFileReader, the render target,
// time, halfResolution, wrapper, hardwareRendering) that no longer hold their canary.
std::vector<std::string> RequestBlockDamage(const Render3DRequest& block);

struct OpenOptions {
    bool preview = false;
    // The host puts a request block of its own into the parameter block after read start.
    bool hostBlock = true;
    // ...carrying the file's bytes.
    bool bytesInBlock = false;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    // Stop after this selector (2, 3 or 4); the later ones are not called.
    int32_t lastSelector = 4;
};

struct OpenOutcome {
    // Result word of each selector called, in order (1, 2, 3, 4).
    std::vector<int16_t> results;
    // The host's request block (null without one) and the file's bytes it carried.
    std::unique_ptr<Render3DRequest> block;
    std::vector<char> bytes;
    // The host's copy of the layer's scene, taken after read continue; the caller disposes of it.
    Handle scene = nullptr;
    Handle path = nullptr;
    int16_t fileRef = 0;

    bool ok() const;
};

// Opens `file` through the module as the host does. The path handle and the file stay with the
// outcome until ReleaseOpen.
OpenOutcome OpenDocument(HostSession& session, const std::u16string& file, const OpenOptions& options);
// Lets go what the host kept for the open: file, path handle, the scene copy.
void ReleaseOpen(HostSession& session, OpenOutcome& outcome);

// Saves `scene` (a descriptor handle the caller keeps) to `file`: write prepare, then write start.
// Answers write start's result word.
int16_t SaveDocument(HostSession& session, Handle scene, const std::u16string& file);

}  // namespace host
