// Helpers the benchmark programs share: a whole file in memory, and this process's memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace bench {

// The whole file and a NUL after it, in a block nothing fills first: the read is its only pass.
std::unique_ptr<char[]> ReadWholeFile(const std::string& path, size_t& size);

// Resident bytes now and at their peak since the last ResetPeakMemory (Linux; 0 elsewhere).
size_t ResidentBytes();
size_t PeakResidentBytes();
void ResetPeakMemory();

}  // namespace bench
