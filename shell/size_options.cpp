/*
 * Allocates the image size record in a host handle, fills it from the recorded parameters or the
 * dialog, and writes it back to a recording. EnsureSizeOptions has to succeed before AskImageSize,
 * which without a record only clears the row pointer and returns. AskImageSize passes
 * ReadSizeParameter to the parameter utility; that callback stores the sides straight into the
 * record, and AskImageSize then decides whether the size still has to be asked for.
 */
#include "shell/size_options.h"

#include <cstring>

#include "shell/plugin_library.h"
#include "shell/result_codes.h"

namespace {

int16_t PlayMode(const FormatParamBlock* params) {
    return params->scriptingParams != nullptr ? params->scriptingParams->playMode : 0;
}

}  // namespace

SizeOptions* SizeOptionsOf(const PluginGlobals* globals) {
    Handle handle = globals->params->sizeOptionsHandle;
    return handle != nullptr ? reinterpret_cast<SizeOptions*>(*handle) : nullptr;
}

int16_t EnsureSizeOptions(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    // A record made by an earlier call is kept with its values.
    if (params->sizeOptionsHandle != nullptr) return globals->result;
    Handle handle = params->handleSuite != nullptr ? params->handleSuite->newHandle(sizeof(SizeOptions)) : nullptr;
    if (handle == nullptr || *handle == nullptr) {
        globals->result = kResultOutOfMemory;
        return globals->result;
    }
    // Stored only after both null checks, so a failed attempt leaves the field null and a later
    // call tries again.
    params->sizeOptionsHandle = handle;
    std::memset(*handle, 0, sizeof(SizeOptions));
    return globals->result;
}

void AskImageSize(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    params->rowData = nullptr;
    SizeOptions* options = SizeOptionsOf(globals);
    if (options == nullptr) return;
    const int16_t playMode = PlayMode(params);
    // A first setting, which ReadSizeParameter replaces when it is called.
    globals->showDialog = playMode != kPlaySilent;

    int16_t error = 0;
    const bool read = UtilReadDescriptors(globals, params->handleSuite, params->scriptingParams, ReadSizeParameter,
                                          &error) != 0;
    globals->result = error;
    if (error != 0) return;
    // Only a whole recorded size counts: one side alone, or one out of range, is none.
    const bool whole = IsImageSide(options->width) && IsImageSide(options->height);
    if (read && whole && playMode != kPlayShowDialog) return;

    options->width = kDefaultImageSide;
    options->height = kDefaultImageSide;
    if (!globals->showDialog) {
        options->valid = 1;
        return;
    }
    if (RunSizeDialog(globals)) {
        options->valid = 1;
    } else {
        globals->result = kResultCancelled;
    }
}

uint8_t HOSTCALL ReadSizeParameter(void* context, ScriptingParams* params, ReadToken* token, int16_t* error) {
    auto* globals = static_cast<PluginGlobals*>(context);
    SizeOptions* options = SizeOptionsOf(globals);
    // Narrower than the setting in AskImageSize: here only kPlayShowDialog asks for the dialog.
    globals->showDialog = params->playMode == kPlayShowDialog;
    if (options == nullptr || params->reader == nullptr) return 0;
    uint32_t key = 0;
    while (params->reader->getKey(*token, &key, nullptr, nullptr) != 0) {
        // An error from the previous key's getInteger ends the loop here; one from the last key is
        // caught by the return below.
        if (*error != 0) return 0;
        int32_t* side = key == kHeightKey ? &options->height : key == kWidthKey ? &options->width : nullptr;
        // Other keys are passed over without reading their values.
        if (side == nullptr) continue;
        int32_t value = 0;
        *error = params->reader->getInteger(*token, &value);
        // A recorded size outside what an image may have is taken as not recorded.
        if (*error == 0 && IsImageSide(value)) *side = value;
    }
    return *error == 0 ? 1 : 0;
}

uint8_t HOSTCALL WriteSizeParameters(void* context, ScriptingParams* params, WriteToken* token, int16_t* error) {
    auto* globals = static_cast<PluginGlobals*>(context);
    const SizeOptions* options = SizeOptionsOf(globals);
    if (options == nullptr || params->writer == nullptr) return 0;
    params->recordMode = 0;
    // A failed width is not hidden by a height that went through.
    *error = params->writer->putInteger(*token, kWidthKey, options->width);
    if (*error == 0) *error = params->writer->putInteger(*token, kHeightKey, options->height);
    return *error == 0 ? 1 : 0;
}
