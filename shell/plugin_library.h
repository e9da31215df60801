// The host's plug-in support library (PLUGIN), as the module links against it.
#pragma once

#include <cstdint>

#include "host_interface/host_services.h"
#include "host_interface/host_suites.h"
#include "shell/scripting_params.h"

#if defined(PLUGIN_BUILDING)
#if defined(_WIN32)
#define PLUGIN_API extern "C" __declspec(dllexport)
#else
#define PLUGIN_API extern "C" __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define PLUGIN_API extern "C" __declspec(dllimport)
#else
#define PLUGIN_API extern "C"
#endif

// Callbacks that read or write the recorded parameters through a token; non-zero on success.
using ReadParametersProc = uint8_t(HOSTCALL*)(void* context, ScriptingParams* params, ReadToken* token,
                                              int16_t* error);
using WriteParametersProc = uint8_t(HOSTCALL*)(void* context, ScriptingParams* params, WriteToken* token,
                                               int16_t* error);

// Non-zero when the dialog support cannot be set up; each success needs one release.
PLUGIN_API int16_t HOSTCALL InitializePIExpressDialogs(const BasicSuite* basicSuite);
PLUGIN_API void HOSTCALL DeinitializePIExpressDialogs(const BasicSuite* basicSuite);
// A dialog template built from the module's layout resource, or null. The library owns it.
PLUGIN_API void* HOSTCALL PIDMWinExpressDialog(void* moduleInstance, int32_t layoutId);
PLUGIN_API void HOSTCALL CenterWindow(void* window, int32_t how);

// Non-zero when `reader` was called over recorded parameters.
PLUGIN_API uint8_t HOSTCALL UtilReadDescriptors(void* context, const HandleSuite* handleSuite,
                                                ScriptingParams* params, ReadParametersProc reader,
                                                int16_t* error);
// Non-zero when `writer` was called and its parameters were recorded.
PLUGIN_API uint8_t HOSTCALL UtilWriteDescriptors(void* context, const HandleSuite* handleSuite,
                                                 ScriptingParams* params, WriteParametersProc writer,
                                                 int16_t* error);

// File positions: mode 0 from the start, 2 from the end. Error results; a short read is an error.
PLUGIN_API int16_t HOSTCALL SetFPos(int16_t fileRef, int16_t mode, int32_t offset);
PLUGIN_API int16_t HOSTCALL GetFPos(int16_t fileRef, int32_t* position);
PLUGIN_API int16_t HOSTCALL FSRead(int32_t fileRef, int32_t* count, void* buffer);

PLUGIN_API intptr_t HOSTCALL AboutDlgProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
