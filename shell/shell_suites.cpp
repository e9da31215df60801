/*
 * Keeps one static pair of suite pointers that acquiring fills and releasing hands back, so calls
 * made at different times share the same holdings.
 */
#include "shell/shell_suites.h"

ShellSuites& HeldShellSuites() {
    static ShellSuites suites{nullptr, nullptr};
    return suites;
}

bool AcquireShellSuites(const BasicSuite* basicSuite) {
    ShellSuites& suites = HeldShellSuites();
    AcquireSuite(basicSuite, kDescriptorSuiteId, kDescriptorSuiteVersion, suites.descriptors);
    AcquireSuite(basicSuite, kListSuiteId, kListSuiteVersion, suites.lists);
    // Both were tried, so a false answer can still leave one suite held.
    return suites.descriptors != nullptr && suites.lists != nullptr;
}

void ReleaseShellSuites(const BasicSuite* basicSuite) {
    ShellSuites& suites = HeldShellSuites();
    ReleaseSuite(basicSuite, kDescriptorSuiteId, kDescriptorSuiteVersion, suites.descriptors);
    ReleaseSuite(basicSuite, kListSuiteId, kListSuiteVersion, suites.lists);
}
