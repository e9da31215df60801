// Files for the tests: whole reads and writes by UTF-16 path, and names of one's own per case.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace test_files {

// A file in the temp folder named after the running case, so cases running in parallel never
// share one: `prefix`, the suite and case names, then `suffix`.
inline std::u16string CasePath(const std::string& prefix, const std::u16string& suffix) {
    std::u16string folder;
    EXPECT_TRUE(platform::TempFolder(folder));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return folder + platform::FromUtf8(name) + suffix;
}

inline bool ReadFile(const std::u16string& path, std::string& bytes) {
    std::FILE* file = platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.clear();
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return true;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::u16string& path) {
    std::string bytes;
    ReadFile(path, bytes);
    return bytes;
}

inline bool WriteFile(const std::u16string& path, const std::string& bytes) {
    std::FILE* file = platform::OpenFile(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace test_files
