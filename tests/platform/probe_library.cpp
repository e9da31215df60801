#include <string>

#include "platform/dialog_automation.h"

#if defined(_WIN32)
#define PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
// The activation context that was active while the library was being loaded.
const std::u16string g_contextAtLoad = platform::automation::ActiveContextName();
}  // namespace

PROBE_EXPORT int ProbeAnswer() { return 42; }

PROBE_EXPORT const char16_t* ProbeContextAtLoad() { return g_contextAtLoad.c_str(); }
