#include "scene/scene_descriptor.h"
#include "shell/result_codes.h"
#include "shell/selector_handlers.h"
#include "shell/shell_scopes.h"
#include "host_interface/wide_string.h"

void WriteStart(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    char16_t path[kPathUnits] = {0};
    // Nothing is written for a path that does not fit, nor without a scene: an empty document
    // would replace the file the user meant to save over.
    Handle sceneHandle = params->scriptingParams != nullptr ? params->scriptingParams->descriptor : nullptr;
    if (!CopyPathFromHandle(params->pathHandle, path, kPathUnits) || path[0] == 0 || sceneHandle == nullptr) {
        globals->result = kResultFileFailed;
        return;
    }
    // The suites stay held after the call.
    if (!AcquireShellSuites(params->basicSuite)) {
        globals->result = kResultFileFailed;
        return;
    }
    const ShellSuites& suites = HeldShellSuites();
    SceneRecord* converted = nullptr;
    if (DescriptorToScene(suites.descriptors, suites.lists, sceneHandle, &converted) == 0) {
        globals->result = kResultFileFailed;
        return;
    }
    OwnedScene scene(converted);
    ConverterScope converter;
    if (!WriteColladaFile(converter.get(), path, scene.get())) globals->result = kResultFileFailed;
}
