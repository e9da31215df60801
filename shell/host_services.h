// The host's services as the module sees them.
#pragma once

#include <cstdint>

// Host procedures, suite functions and the module's exports all use the C calling convention.
#if defined(_WIN32)
#define HOSTCALL __cdecl
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define HOSTCALL __attribute__((cdecl))
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// A host handle: the address of the host's master pointer to the bytes.
using Handle = char**;
