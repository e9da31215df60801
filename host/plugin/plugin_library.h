// The host's plug-in support library, as the module links against it.
#pragma once

#include <cstdint>

#include "shell/host_services.h"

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

PLUGIN_API intptr_t HOSTCALL AboutDlgProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
