// Reading what a stream handed to the runtime holds.
#pragma once

#include <cstdint>
#include <vector>

#include "view3d/runtime_interface.h"

namespace rt {

// Streams address less than this many bytes.
const uint64_t kStreamByteLimit = uint64_t{1} << 29;

// The stream's whole content, its length taken from Size(); false when it is too long or the
// read fails. The stream's references are left as they were.
bool ReadStreamBytes(Q7KRuntimeStream* stream, std::vector<uint8_t>& bytes);

}  // namespace rt
