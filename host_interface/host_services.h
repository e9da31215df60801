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

// Four-character codes (keys, classes, properties): the first character in the most significant byte.
using FourCC = uint32_t;

constexpr FourCC MakeFourCC(const char (&text)[5]) {
    return (static_cast<FourCC>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<FourCC>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<FourCC>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<FourCC>(static_cast<unsigned char>(text[3]));
}

// A host handle: the address of the host's master pointer to the bytes.
using Handle = char**;
