// The host's basic suite: hands out the suite tables registered with it by id and version, and
// counts every acquire and release.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_interface/host_suites.h"

namespace host {

const BasicSuite* GetBasicSuite();

// Makes `table` the suite of that id and version (null removes it).
void RegisterSuite(const char* id, int32_t version, const void* table);
// Acquires of that id and version fail while `fail` is set.
void FailSuiteAcquire(const char* id, int32_t version, bool fail);

int32_t SuiteAcquireCount(const char* id, int32_t version);
int32_t SuiteReleaseCount(const char* id, int32_t version);
// Acquired and not yet released; write start keeps its suites, so this may stay above 0.
int32_t OutstandingSuites(const char* id, int32_t version);

// Releases that were never acquired and acquires of unknown suites, taken and cleared.
std::vector<std::string> TakeSuiteErrors();
// Forgets registrations, counts, failures and errors.
void ResetBasicSuite();

}  // namespace host
