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
template <int32_t Position>
int16_t HOSTCALL Trap() {
    TrapLog().push_back("unexpected call at position " + std::to_string(Position));
    return kErrParam;
}

template <int32_t... Positions>
constexpr std::array<TrapProc, sizeof...(Positions)> MakeTraps(std::integer_sequence<int32_t, Positions...>) {
    return {Trap<Positions>...};
}

constexpr auto kTraps = MakeTraps(std::make_integer_sequence<int32_t, kMaxTrapPosition + 1>());

}  // namespace

TrapProc SuiteTrap(int32_t position) {
    return position >= 0 && position <= kMaxTrapPosition ? kTraps[static_cast<size_t>(position)] : nullptr;
}

void FillWithTraps(void* table, int32_t count) {
    auto* slots = static_cast<TrapProc*>(table);
    for (int32_t i = 0; i < count; ++i) slots[i] = SuiteTrap(i);
}

std::vector<std::string> TakeTrapCalls() {
    std::vector<std::string> calls;
    calls.swap(TrapLog());
    return calls;
}

}  // namespace host
