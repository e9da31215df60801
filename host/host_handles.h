// The host's handles: the address of a master pointer to the bytes. Every handle the host made is
// in a registry, so that a double dispose, a dispose of a foreign address or a leak is caught.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_interface/host_services.h"

namespace host {

// A zero-filled handle of `size` bytes, or null (negative size, or an injected failure).
Handle NewHandle(int32_t size, const char* owner = "");
// False (and an error recorded) for null, foreign or already disposed handles.
bool DisposeHandle(Handle handle);

bool IsLiveHandle(Handle handle);
// -1 for a handle the host does not know.
int32_t HandleSize(Handle handle);
// Resizes a live handle, keeping its bytes; new bytes are zero.
bool SetHandleSize(Handle handle, int32_t size);

size_t LiveHandleCount();
// Owner tags of the handles still live, for leak reports.
std::vector<std::string> LiveHandleOwners();

// The Nth allocation from now (1 = the next one) fails; 0 turns injection off.
void FailHandleAllocationAt(int32_t n);
// Allocations made since the count was last reset.
int32_t HandleAllocationCount();
void ResetHandleAllocationCount();

// Misuse seen since the last call (double or foreign disposes), taken and cleared.
std::vector<std::string> TakeHandleErrors();

}  // namespace host
