#include "host/host_handles.h"

#include "host/fail_countdown.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace host {

namespace {

struct HandleEntry {
    int32_t size = 0;
    std::string owner;
};

struct HandleState {
    std::map<Handle, HandleEntry> live;
    // Master pointers of disposed handles are kept, never reused, so a second dispose is seen.
    std::set<Handle> disposed;
    std::vector<std::string> errors;
    FailCountdown failure;
    int32_t allocations = 0;

    // The disposed master pointers are the host's own memory; handles still live are the
    // caller's leaks and stay visible to leak checkers.
    ~HandleState() {
        for (Handle master : disposed) std::free(master);
    }
};

HandleState& State() {
    // Never destroyed: the leak check at exit must still see the master pointers it holds.
    static HandleState& state = *new HandleState;
    return state;
}

std::string Describe(Handle handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(handle));
    return text;
}

}  // namespace

Handle NewHandle(int32_t size, const char* owner) {
    HandleState& state = State();
    if (size < 0) return nullptr;
    ++state.allocations;
    if (state.failure.Fires()) return nullptr;
    char* bytes = static_cast<char*>(std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1));
    if (bytes == nullptr) return nullptr;
    auto* master = static_cast<char**>(std::malloc(sizeof(char*)));
    if (master == nullptr) {
        std::free(bytes);
        return nullptr;
    }
    *master = bytes;
    state.live[master] = HandleEntry{size, owner != nullptr ? owner : ""};
    return master;
}

bool DisposeHandle(Handle handle) {
    HandleState& state = State();
    auto it = state.live.find(handle);
    if (it == state.live.end()) {
        state.errors.push_back((state.disposed.count(handle) != 0 ? "double dispose of handle "
                                                                   : "dispose of a foreign handle ") +
                               Describe(handle));
        return false;
    }
    std::free(*handle);
    *handle = nullptr;
    state.live.erase(it);
    state.disposed.insert(handle);
    return true;
}

bool IsLiveHandle(Handle handle) { return State().live.count(handle) != 0; }

int32_t HandleSize(Handle handle) {
    auto it = State().live.find(handle);
    return it == State().live.end() ? -1 : it->second.size;
}

bool SetHandleSize(Handle handle, int32_t size) {
    auto it = State().live.find(handle);
    if (it == State().live.end() || size < 0) return false;
    char* bytes = static_cast<char*>(std::realloc(*handle, size > 0 ? static_cast<size_t>(size) : 1));
    if (bytes == nullptr) return false;
    if (size > it->second.size) std::memset(bytes + it->second.size, 0, static_cast<size_t>(size - it->second.size));
    *handle = bytes;
    it->second.size = size;
    return true;
}

size_t LiveHandleCount() { return State().live.size(); }

std::vector<std::string> LiveHandleOwners() {
    std::vector<std::string> owners;
    for (const auto& [handle, entry] : State().live) owners.push_back(entry.owner);
    return owners;
}

void FailHandleAllocationAt(int32_t n) { State().failure.Arm(n); }
int32_t HandleAllocationCount() { return State().allocations; }
void ResetHandleAllocationCount() { State().allocations = 0; }

std::vector<std::string> TakeHandleErrors() { return std::exchange(State().errors, {}); }

}  // namespace host
