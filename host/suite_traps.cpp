/*
 * Generates one function for each table kind and position at compile time, so a stray call can
 * report where it landed. The traps share one log, which TakeTrapCalls hands over and empties.
 */
#include "host/suite_traps.h"

#include <array>
#include <utility>

#include "host/host_errors.h"

namespace host {

namespace {

std::vector<std::string>& TrapLog() {
    static std::vector<std::string> log;
    return log;
}

// A cdecl caller cleans its own arguments, so a trap taking none is safe in every position.
constexpr const char* kSuiteNames[] = {"", "descriptor suite: ", "list suite: "};

// Position is a template argument because a trap receives nothing at run time that could tell it.
template <TrapSuite Suite, int32_t Position>
int16_t HOSTCALL Trap() {
    TrapLog().push_back(kSuiteNames[static_cast<int>(Suite)] + std::string("unexpected call at position ") +
                        std::to_string(Position));
    return kErrParam;
}

template <TrapSuite Suite, int32_t... Positions>
constexpr std::array<TrapProc, sizeof...(Positions)> MakeTraps(std::integer_sequence<int32_t, Positions...>) {
    return {Trap<Suite, Positions>...};
}

using Positions = std::make_integer_sequence<int32_t, kMaxTrapPosition + 1>;
// Rows follow the order of TrapSuite, whose value is the index; a new enumerator needs a row here
// and a prefix in kSuiteNames.
constexpr std::array<TrapProc, kMaxTrapPosition + 1> kTraps[] = {
    MakeTraps<TrapSuite::Any>(Positions()),
    MakeTraps<TrapSuite::Descriptor>(Positions()),
    MakeTraps<TrapSuite::List>(Positions()),
};

}  // namespace

TrapProc SuiteTrap(int32_t position, TrapSuite suite) {
    if (position < 0 || position > kMaxTrapPosition) return nullptr;
    return kTraps[static_cast<int>(suite)][static_cast<size_t>(position)];
}

// Overwrites each slot, so real functions must be set afterwards. Slots from 64 on get null.
void FillWithTraps(void* table, int32_t count, TrapSuite suite) {
    auto* slots = static_cast<TrapProc*>(table);
    for (int32_t i = 0; i < count; ++i) slots[i] = SuiteTrap(i, suite);
}

std::vector<std::string> TakeTrapCalls() { return std::exchange(TrapLog(), {}); }

}  // namespace host
