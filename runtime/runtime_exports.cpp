/*
 * Exports two C-linkage functions that create and retire a runtime instance, passing each call
 * straight on to the rt functions.
 */
#include "runtime/instance_table.h"

#if defined(_WIN32)
#define RUNTIME_EXPORT extern "C" __declspec(dllexport)
#else
#define RUNTIME_EXPORT extern "C" __attribute__((visibility("default")))
#endif

RUNTIME_EXPORT RuntimeInstance* ZQ_CDECL Q7KCreateInstanceRT() { return rt::CreateRuntimeInstance(); }

RUNTIME_EXPORT void ZQ_CDECL Q7KRetireInstanceRT(RuntimeInstance* instance) { rt::RetireRuntimeInstance(instance); }
