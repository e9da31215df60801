/*
 * Hands out zeroed heap blocks under rising ids and tracks whether each is locked. Lock, Unlock
 * and Free look ids up through Find, which records an unknown one, while the query functions
 * search the same static map and leave no error. A wrong lock state is recorded but the operation
 * still goes ahead, so a run continues and its errors can be taken afterwards.
 */
#include "host/buffer_suite.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "host/fail_countdown.h"
#include "host/host_errors.h"

namespace host {

namespace {

struct Buffer {
    void* bytes = nullptr;
    int32_t size = 0;
    bool locked = false;
};

struct BufferState {
    std::map<BufferID, Buffer> buffers;
    BufferID nextId = 1;
    FailCountdown failure;
    std::vector<std::string> errors;

    // Frees what is still in the map at exit. Code that frees a block must therefore also remove
    // its entry, or the block would be freed twice.
    ~BufferState() {
        for (auto& [id, buffer] : buffers) std::free(buffer.bytes);
    }
};

BufferState& State() {
    static BufferState state;
    return state;
}

Buffer* Find(BufferID id, const char* operation) {
    auto it = State().buffers.find(id);
    if (it != State().buffers.end()) return &it->second;
    State().errors.push_back(std::string(operation) + " of unknown buffer " + std::to_string(id));
    return nullptr;
}

int16_t HOSTCALL Allocate(int32_t size, BufferID* id) {
    BufferState& state = State();
    // Refused arguments return before the countdown is asked, so they do not use up a planned
    // failure.
    if (id == nullptr || size < 0) return kErrParam;
    if (state.failure.Fires()) return kErrMemory;
    // A size of 0 still gets 1 byte, because calloc may return null for 0 and null means out of
    // memory here. The recorded size stays 0.
    void* bytes = std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1);
    if (bytes == nullptr) return kErrMemory;
    *id = state.nextId++;
    state.buffers[*id] = Buffer{bytes, size, false};
    return 0;
}

void* HOSTCALL Lock(BufferID id, uint8_t) {
    Buffer* buffer = Find(id, "lock");
    if (buffer == nullptr) return nullptr;
    // The lock is a flag, not a count: a second lock returns the same pointer, and one unlock
    // clears both.
    if (buffer->locked) State().errors.push_back("second lock of buffer " + std::to_string(id));
    buffer->locked = true;
    return buffer->bytes;
}

void HOSTCALL Unlock(BufferID id) {
    Buffer* buffer = Find(id, "unlock");
    if (buffer == nullptr) return;
    if (!buffer->locked) State().errors.push_back("unlock of unlocked buffer " + std::to_string(id));
    buffer->locked = false;
}

void HOSTCALL Free(BufferID id) {
    Buffer* buffer = Find(id, "free");
    if (buffer == nullptr) return;
    if (buffer->locked) State().errors.push_back("free of locked buffer " + std::to_string(id));
    std::free(buffer->bytes);
    State().buffers.erase(id);
}

const BufferSuite kBufferSuite = {Allocate, Lock, Unlock, Free};

}  // namespace

const BufferSuite* GetBufferSuite() { return &kBufferSuite; }

void FailBufferAllocationAt(int32_t n) { State().failure.Arm(n); }
int32_t LiveBufferCount() { return static_cast<int32_t>(State().buffers.size()); }

bool IsBufferLocked(BufferID id) {
    auto it = State().buffers.find(id);
    return it != State().buffers.end() && it->second.locked;
}

// Gives -1 for an unknown id, since 0 is a valid size.
int32_t BufferSize(BufferID id) {
    auto it = State().buffers.find(id);
    return it != State().buffers.end() ? it->second.size : -1;
}

std::vector<std::string> TakeBufferErrors() { return std::exchange(State().errors, {}); }

std::vector<std::string> ReleaseLeftoverBuffers() {
    std::vector<std::string> leftovers;
    for (auto& [id, buffer] : State().buffers) {
        leftovers.push_back("buffer " + std::to_string(id) + " of " + std::to_string(buffer.size) +
                            " bytes left allocated" + (buffer.locked ? " and locked" : ""));
        std::free(buffer.bytes);
    }
    // Clearing keeps the destructor away from the freed blocks. nextId is left alone, so the old
    // ids are not handed out again.
    State().buffers.clear();
    return leftovers;
}

}  // namespace host
