#include <cstdint>

#if defined(_WIN32)
#define RUNTIME_EXPORT extern "C" __declspec(dllexport)
#define RUNTIMECALL __cdecl
#else
#define RUNTIME_EXPORT extern "C" __attribute__((visibility("default")))
#define RUNTIMECALL __attribute__((cdecl))
#endif

struct RuntimeInstance;

RUNTIME_EXPORT RuntimeInstance* RUNTIMECALL Q7KCreateInstanceRT() { return nullptr; }

RUNTIME_EXPORT void RUNTIMECALL Q7KRetireInstanceRT(RuntimeInstance*) {}
