#include <cstdlib>

#include "scene/scene_descriptor.h"
#include "shell/plugin_library.h"
#include "shell/read_document.h"
#include "shell/result_codes.h"
#include "shell/selector_handlers.h"
#include "shell/shell_scopes.h"
#include "host_interface/wide_string.h"
#include "view3d/render_request.h"

namespace {

// The whole file through the support library's file functions, or null.
OwnedBytes ReadWholeFile(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    const int32_t size = globals->fileSize;
    if (size < 0) return nullptr;
    // One byte more holds a NUL: the parser takes a size of 0 as text that ends in one, so an
    // empty file fails as a document, not as an allocation or a read past its block.
    OwnedBytes bytes(static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1)));
    if (bytes == nullptr) return nullptr;
    bytes.get()[size] = '\0';
    if (SetFPos(static_cast<int16_t>(params->fileRef), 0, 0) != 0) return nullptr;
    int32_t count = size;
    if (FSRead(params->fileRef, &count, bytes.get()) != 0 || count != size) return nullptr;
    return bytes;
}

}  // namespace

void ReadContinue(PluginGlobals* globals) { ReadContinueWith(globals, DispatchRequest3D); }

void ReadContinueWith(PluginGlobals* globals, RequestSender send) {
    FormatParamBlock* params = globals->params;
    auto* hostBlock = static_cast<Render3DRequest*>(HostRequestBlock(params->requestBlock));
    if (ProgressThenCancelled(globals, 2)) return;

    // A path that does not fit is refused: a shortened one would name another file.
    char16_t path[kPathUnits] = {0};
    if (!CopyPathFromHandle(params->pathHandle, path, kPathUnits)) {
        globals->result = kResultFileFailed;
        return;
    }

    const char* bytes = nullptr;
    uint32_t size = 0;
    OwnedBytes fileBytes;
    if (hostBlock != nullptr && hostBlock->sourceSize != 0 && hostBlock->sourceData != nullptr) {
        bytes = static_cast<const char*>(hostBlock->sourceData);
        size = hostBlock->sourceSize;
        globals->fileSize = static_cast<int32_t>(size);
    } else {
        fileBytes = ReadWholeFile(globals);
        if (fileBytes == nullptr) {
            globals->result = kResultFileFailed;
            return;
        }
        bytes = fileBytes.get();
        size = static_cast<uint32_t>(globals->fileSize);
    }

    ShellSuitesScope suitesScope(params->basicSuite);
    if (!AcquireShellSuites(params->basicSuite)) {
        globals->result = kResultFileFailed;
        return;
    }
    OwnedScene scene;
    {
        // The document and the converter's caches go before the descriptor is built and the
        // preview made: the records hold all they need.
        ConverterScope converter;
        scene.reset(ParseColladaBuffer(converter.get(), path, bytes, size));
    }
    fileBytes.reset();
    if (ProgressThenCancelled(globals, 256)) return;

    const ShellSuites& suites = HeldShellSuites();
    OwnedHostHandle sceneHandle(params->handleSuite);
    const bool converted =
        scene != nullptr && SceneToDescriptor(suites.descriptors, suites.lists, scene.get(), sceneHandle.out()) != 0;
    if (ProgressThenCancelled(globals, 512)) return;
    ReleaseShellSuites(params->basicSuite);
    if (!converted) {
        globals->result = kResultFileFailed;
        return;
    }

    if (hostBlock != nullptr) {
        // An earlier read continue's handle that the block still holds: nothing would dispose of
        // it once replaced.
        Handle earlier = NoteSceneHandleInHostBlock(hostBlock, sceneHandle.get());
        if (earlier != nullptr && earlier == hostBlock->sceneDescriptor) params->handleSuite->disposeHandle(earlier);
        // From here the handle is the host block's until read finish.
        hostBlock->sourceData = nullptr;
        hostBlock->sourceSize = 0;
        hostBlock->sceneDescriptor = sceneHandle.Release();
        hostBlock->fromFileReader = 1;
    }
    scene.reset();

    if (params->previewOnly == 0 && hostBlock != nullptr) {
        params->rowData = nullptr;
        return;
    }
    RenderPreview(globals, hostBlock != nullptr ? hostBlock->sceneDescriptor : sceneHandle.get(), send);
    params->rowData = nullptr;
}
