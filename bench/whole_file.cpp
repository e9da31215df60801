/*
 * Reads a file into one heap block and samples this process's memory through Linux's /proc. Both
 * memory readers share one line scanner, and a reset just before the measured work makes the later
 * peak count from there.
 */
#include "bench/whole_file.h"

#include <cstdio>
#include <fstream>

#include "platform/platform.h"

namespace bench {

std::unique_ptr<char[]> ReadWholeFile(const std::string& path, size_t& size) {
    std::FILE* file = platform::OpenFile(platform::FromUtf8(path).c_str(), "rb");
    if (file == nullptr) return nullptr;
    std::unique_ptr<char[]> bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        size = size_t(length);
        bytes.reset(new char[size + 1]);
        // A short read gives null although `size` is already set, so the pointer is what tells
        // success.
        ok = std::fread(bytes.get(), 1, size, file) == size;
        bytes[size] = '\0';
    }
    std::fclose(file);
    return ok ? std::move(bytes) : nullptr;
}

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
size_t StatusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Matching the colon too keeps a name from hitting a longer one; "1234 kB" gives 1263616.
    while (std::getline(status, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0) return std::stoull(line.substr(name.size() + 1)) * 1024;
    return 0;
}

}  // namespace

size_t ResidentBytes() { return StatusBytes("VmRSS"); }
size_t PeakResidentBytes() { return StatusBytes("VmHWM"); }

void ResetPeakMemory() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
}

}  // namespace bench
