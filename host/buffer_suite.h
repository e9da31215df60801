// The host's buffer suite: numbered buffers that are allocated, locked, unlocked and freed, with
// misuse recorded and a check for what is left at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_interface/host_suites.h"

namespace host {

const BufferSuite* GetBufferSuite();

// The Nth allocation from now (1 = the next) fails; 0 turns it off.
void FailBufferAllocationAt(int32_t n);
int32_t LiveBufferCount();
bool IsBufferLocked(BufferID id);
int32_t BufferSize(BufferID id);

// Misuse seen so far (unknown ids, unbalanced locks), taken and cleared.
std::vector<std::string> TakeBufferErrors();
// Buffers still allocated or locked, one line each; frees them.
std::vector<std::string> ReleaseLeftoverBuffers();

}  // namespace host
