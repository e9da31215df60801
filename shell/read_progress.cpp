/*
 * Progress reports and cancel tests for a read; a null abort test counts as not cancelled.
 */
#include "shell/read_document.h"
#include "shell/result_codes.h"

bool UserCancelled(const FormatParamBlock* params) {
    return params->abortTest != nullptr && params->abortTest() != 0;
}

bool ProgressThenCancelled(PluginGlobals* globals, int32_t done) {
    FormatParamBlock* params = globals->params;
    // Without a progress procedure the cancel test still runs.
    if (params->reportProgress != nullptr) params->reportProgress(done, 1024);
    if (!UserCancelled(params)) return false;
    globals->result = kResultCancelled;
    return true;
}
