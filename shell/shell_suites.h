// The descriptor and list suites the shell holds between calls: read continue acquires what it
// lacks and releases both after its conversion; write start acquires what it lacks and keeps them.
#pragma once

#include "scene/descriptor_suites.h"
#include "host_interface/host_suites.h"

struct ShellSuites {
    const DescriptorSuite* descriptors;
    const ListSuite* lists;
};

// The module's one pair; a null pointer is a suite not held.
ShellSuites& HeldShellSuites();

// Acquires each suite not held yet; true when both are held afterwards.
bool AcquireShellSuites(const BasicSuite* basicSuite);
// Releases the suites that are held.
void ReleaseShellSuites(const BasicSuite* basicSuite);
