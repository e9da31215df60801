// Ids and versions of the host's descriptor and list suites, acquired through the basic suite.
#pragma once

#include <cstdint>

constexpr const char* kDescriptorSuiteId = "df135115-c769-11d0-8079-00c04fd7ec47";
constexpr int32_t kDescriptorSuiteVersion = 2;
constexpr const char* kListSuiteId = "df135116-c769-11d0-8079-00c04fd7ec47";
constexpr int32_t kListSuiteVersion = 1;
