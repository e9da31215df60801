// Function tables of the host's suites hold a trap in every position the host does not
// implement: a call there is logged with its position instead of jumping through garbage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_interface/host_services.h"

namespace host {

using TrapProc = int16_t(HOSTCALL*)();

// Which table a trap sits in, for its message.
enum class TrapSuite { Any, Descriptor, List };

// The trap of `position`, 0 to kMaxTrapPosition; null beyond.
constexpr int32_t kMaxTrapPosition = 63;
TrapProc SuiteTrap(int32_t position, TrapSuite suite = TrapSuite::Any);

// Fills `count` function pointers at `table` with the traps of their positions.
void FillWithTraps(void* table, int32_t count, TrapSuite suite = TrapSuite::Any);

// "unexpected call at position N" (after "descriptor suite: " or "list suite: " for those
// tables), one per trapped call, taken and cleared.
std::vector<std::string> TakeTrapCalls();

}  // namespace host
