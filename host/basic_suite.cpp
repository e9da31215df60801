/*
 * Keeps one entry per suite id and version, with its table, a failure switch and two counters, in
 * a single static state. The host functions reached through GetBasicSuite work on the same entries
 * that the registration functions fill, so a table must be registered before it can be acquired.
 * Misuse gathers as text until it is taken.
 */
#include "host/basic_suite.h"

#include <map>
#include <utility>

#include "host/host_errors.h"

namespace host {

namespace {

struct SuiteEntry {
    const void* table = nullptr;
    bool fail = false;
    int32_t acquires = 0;
    int32_t releases = 0;
};

struct BasicState {
    std::map<std::pair<std::string, int32_t>, SuiteEntry> suites;
    std::vector<std::string> errors;
};

BasicState& State() {
    static BasicState state;
    return state;
}

std::string Name(const char* id, int32_t version) {
    return std::string(id != nullptr ? id : "(null)") + " v" + std::to_string(version);
}

// Creates an empty entry on first mention, even from a count query, so callers need no test for a
// missing one. A null id is replaced first because std::string cannot be built from null.
SuiteEntry& Entry(const char* id, int32_t version) {
    return State().suites[{id != nullptr ? id : "", version}];
}

int16_t HOSTCALL AcquireSuite(const char* id, int32_t version, const void** suite) {
    if (suite == nullptr) return kErrParam;
    *suite = nullptr;
    SuiteEntry& entry = Entry(id, version);
    if (entry.table == nullptr) {
        State().errors.push_back("acquire of an unknown suite " + Name(id, version));
        return kErrNoSuchSuite;
    }
    // A forced failure adds neither an error text nor an acquire, so there is nothing to release
    // after it.
    if (entry.fail) return kErrNoSuchSuite;
    ++entry.acquires;
    *suite = entry.table;
    return 0;
}

int16_t HOSTCALL ReleaseSuite(const char* id, int32_t version) {
    SuiteEntry& entry = Entry(id, version);
    // Releases may not pass acquires: after 2 acquires, a third release is refused and not
    // counted.
    if (entry.releases >= entry.acquires) {
        State().errors.push_back("release without an acquire of " + Name(id, version));
        return kErrParam;
    }
    ++entry.releases;
    return 0;
}

const BasicSuite kBasicSuite = {AcquireSuite, ReleaseSuite};

}  // namespace

const BasicSuite* GetBasicSuite() { return &kBasicSuite; }

// Only the table changes, so a suite acquired earlier can still be released after null is
// registered.
void RegisterSuite(const char* id, int32_t version, const void* table) { Entry(id, version).table = table; }
void FailSuiteAcquire(const char* id, int32_t version, bool fail) { Entry(id, version).fail = fail; }

int32_t SuiteAcquireCount(const char* id, int32_t version) { return Entry(id, version).acquires; }
int32_t SuiteReleaseCount(const char* id, int32_t version) { return Entry(id, version).releases; }
int32_t OutstandingSuites(const char* id, int32_t version) {
    const SuiteEntry& entry = Entry(id, version);
    return entry.acquires - entry.releases;
}

std::vector<std::string> TakeSuiteErrors() { return std::exchange(State().errors, {}); }

void ResetBasicSuite() { State() = BasicState{}; }

}  // namespace host
