// The host's basic, handle and buffer suites as the module calls them. The tables' order is fixed
// here: both sides include this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_interface/host_services.h"

static_assert(sizeof(void*) == 4, "the host interface needs 32-bit pointers");

// A host buffer; 0 is none.
using BufferID = uint32_t;

#pragma pack(push, 4)

struct BasicSuite {
    // Fills *suite with the table of that id and version (null when there is none); an error result.
    int16_t(HOSTCALL* acquireSuite)(const char* id, int32_t version, const void** suite);
    int16_t(HOSTCALL* releaseSuite)(const char* id, int32_t version);
};
static_assert(offsetof(BasicSuite, acquireSuite) == 0 && offsetof(BasicSuite, releaseSuite) == 4);
static_assert(sizeof(BasicSuite) == 8);

struct HandleSuite {
    // A zero-filled handle of `size` bytes, or null.
    Handle(HOSTCALL* newHandle)(int32_t size);
    void(HOSTCALL* disposeHandle)(Handle handle);
    // -1 for a handle the host does not know.
    int32_t(HOSTCALL* getSize)(Handle handle);
    int16_t(HOSTCALL* setSize)(Handle handle, int32_t size);
};
static_assert(offsetof(HandleSuite, newHandle) == 0 && offsetof(HandleSuite, disposeHandle) == 4);
static_assert(offsetof(HandleSuite, getSize) == 8 && offsetof(HandleSuite, setSize) == 12);
static_assert(sizeof(HandleSuite) == 16);

struct BufferSuite {
    int16_t(HOSTCALL* allocate)(int32_t size, BufferID* id);
    // The buffer's address while locked; null for an unknown id.
    void*(HOSTCALL* lock)(BufferID id, uint8_t moveHigh);
    void(HOSTCALL* unlock)(BufferID id);
    void(HOSTCALL* free)(BufferID id);
};
static_assert(offsetof(BufferSuite, allocate) == 0 && offsetof(BufferSuite, lock) == 4);
static_assert(offsetof(BufferSuite, unlock) == 8 && offsetof(BufferSuite, free) == 12);
static_assert(sizeof(BufferSuite) == 16);

#pragma pack(pop)

// Acquires the suite of that id and version into `held` unless it is held already; `held` stays
// null when the host has none.
template <typename Suite>
void AcquireSuite(const BasicSuite* basicSuite, const char* id, int32_t version, const Suite*& held) {
    if (held != nullptr || basicSuite == nullptr || basicSuite->acquireSuite == nullptr) return;
    const void* suite = nullptr;
    if (basicSuite->acquireSuite(id, version, &suite) == 0) held = static_cast<const Suite*>(suite);
}

// Gives back a suite that `held` holds; `held` is null afterwards.
template <typename Suite>
void ReleaseSuite(const BasicSuite* basicSuite, const char* id, int32_t version, const Suite*& held) {
    if (held == nullptr) return;
    if (basicSuite != nullptr && basicSuite->releaseSuite != nullptr) basicSuite->releaseSuite(id, version);
    held = nullptr;
}
