#include "shell/shell_suites.h"

namespace {

template <typename Suite>
void AcquireOne(const BasicSuite* basicSuite, const char* id, int32_t version, const Suite*& held) {
    if (held != nullptr || basicSuite == nullptr || basicSuite->acquireSuite == nullptr) return;
    const void* suite = nullptr;
    if (basicSuite->acquireSuite(id, version, &suite) == 0) held = static_cast<const Suite*>(suite);
}

template <typename Suite>
void ReleaseOne(const BasicSuite* basicSuite, const char* id, int32_t version, const Suite*& held) {
    if (held == nullptr) return;
    if (basicSuite != nullptr && basicSuite->releaseSuite != nullptr) basicSuite->releaseSuite(id, version);
    held = nullptr;
}

}  // namespace

ShellSuites& HeldShellSuites() {
    static ShellSuites suites{nullptr, nullptr};
    return suites;
}

bool AcquireShellSuites(const BasicSuite* basicSuite) {
    ShellSuites& suites = HeldShellSuites();
    AcquireOne(basicSuite, kDescriptorSuiteId, kDescriptorSuiteVersion, suites.descriptors);
    AcquireOne(basicSuite, kListSuiteId, kListSuiteVersion, suites.lists);
    return suites.descriptors != nullptr && suites.lists != nullptr;
}

void ReleaseShellSuites(const BasicSuite* basicSuite) {
    ShellSuites& suites = HeldShellSuites();
    ReleaseOne(basicSuite, kDescriptorSuiteId, kDescriptorSuiteVersion, suites.descriptors);
    ReleaseOne(basicSuite, kListSuiteId, kListSuiteVersion, suites.lists);
}
