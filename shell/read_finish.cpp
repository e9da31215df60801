/*
 * Ends a read: frees the band buffer, has the size recorded and disposes of the scene handle noted
 * for the host block.
 */
#include "shell/plugin_library.h"
#include "shell/read_document.h"
#include "shell/selector_handlers.h"
#include "shell/size_options.h"
#include "view3d/render_request.h"

void ReadFinish(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    params->rowData = nullptr;
    FreeBandBuffer(globals);

    // Without a size there is nothing to record, and an empty record would replace the host's.
    if (SizeOptionsOf(globals) != nullptr && params->scriptingParams != nullptr) {
        UtilWriteDescriptors(globals, params->handleSuite, params->scriptingParams, WriteSizeParameters,
                             &globals->result);
    }

    auto* hostBlock = static_cast<Render3DRequest*>(HostRequestBlock(params->requestBlock));
    // A match also erases the note, so another read finish on this block cannot dispose of the
    // handle twice.
    if (hostBlock != nullptr && hostBlock->sceneDescriptor != nullptr &&
        TakeSceneHandleInHostBlock(hostBlock, hostBlock->sceneDescriptor)) {
        params->handleSuite->disposeHandle(hostBlock->sceneDescriptor);
        // The block outlives this call and must not keep a disposed handle.
        hostBlock->sceneDescriptor = nullptr;
    }
}
