// The recorded parameters are reached only through the host's reader and writer procedures.
#include "host/plugin/plugin_control.h"
#include "host/plugin/plugin_state.h"

PLUGIN_API uint8_t HOSTCALL UtilReadDescriptors(void* context, const HandleSuite*, ScriptingParams* params,
                                                ReadParametersProc reader, int16_t* error) {
    plugin::Log("UtilReadDescriptors");
    if (params == nullptr || params->descriptor == nullptr || params->reader == nullptr || reader == nullptr)
        return 0;
    ReadToken token = params->reader->open(params->descriptor);
    if (token == nullptr) return 0;
    reader(context, params, &token, error);
    const int16_t closed = params->reader->close(token);
    if (closed != 0 && error != nullptr && *error == 0) *error = closed;
    return 1;
}

PLUGIN_API uint8_t HOSTCALL UtilWriteDescriptors(void* context, const HandleSuite* handleSuite,
                                                 ScriptingParams* params, WriteParametersProc writer,
                                                 int16_t* error) {
    plugin::Log("UtilWriteDescriptors");
    if (params == nullptr || params->writer == nullptr || writer == nullptr) return 0;
    WriteToken token = params->writer->open();
    if (token == nullptr) return 0;
    writer(context, params, &token, error);
    Handle written = nullptr;
    const int16_t closed = params->writer->close(token, &written);
    if (closed != 0 || written == nullptr) {
        if (closed != 0 && error != nullptr && *error == 0) *error = closed;
        return 0;
    }
    // The new record replaces the old one, which is the host's to let go.
    if (params->descriptor != nullptr && params->descriptor != written && handleSuite != nullptr)
        handleSuite->disposeHandle(params->descriptor);
    params->descriptor = written;
    return 1;
}
