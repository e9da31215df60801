// Error results of our host and its support library.
#pragma once

#include <cstdint>

namespace host {

constexpr int16_t kErrParam = -50;
constexpr int16_t kErrMemory = -108;
constexpr int16_t kErrEndOfFile = -39;
constexpr int16_t kErrPosition = -40;
constexpr int16_t kErrBadFileRef = -51;
constexpr int16_t kErrNoSuchSuite = -1;
// A recorded parameter of another type than the one asked for.
constexpr int16_t kErrWrongType = -1700;

}  // namespace host
