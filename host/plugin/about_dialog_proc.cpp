#include "host/plugin/plugin_control.h"

PLUGIN_API intptr_t HOSTCALL AboutDlgProc(void*, uint32_t, uintptr_t, intptr_t) { return 0; }
