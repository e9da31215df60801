/*
 * Runs the parameter token protocol over a flat handle of eight-byte records, each a four-byte key
 * followed by a four-byte integer. Opening a reader unpacks the handle into a list that GetKey and
 * GetInteger walk; a writer collects such a list and packs it into a new handle on closing. Both
 * kinds of token sit in one open set, which the calls check before they use a token.
 */
#include "host/test_parameter_procs.h"

#include <cstring>
#include <memory>
#include <set>

#include "host/host_errors.h"
#include "host/host_handles.h"

namespace host {

namespace {

struct Token {
    TestParameters parameters;
    size_t next = 0;  // the key after the one delivered
};

struct ProcState {
    std::set<Token*> open;
    // Calls left until the scripted failure; 0 means none is set.
    int32_t failGetAt = 0, failPutAt = 0;
    int16_t failGetCode = 0, failPutCode = 0;
    std::vector<std::string> errors;
};

ProcState& State() {
    static ProcState state;
    return state;
}

// Searches the set by address alone, so a stale pointer is reported without being dereferenced.
Token* Live(void* token, const char* operation) {
    auto* t = static_cast<Token*>(token);
    if (State().open.count(t) != 0) return t;
    State().errors.push_back(std::string(operation) + " with a token that is not open");
    return nullptr;
}

// True once per arming: from 2, the first call leaves 1 and passes, the second reaches 0 and
// fails, and later calls pass because 0 stays 0.
bool Injected(int32_t& countdown) { return countdown > 0 && --countdown == 0; }

ReadToken HOSTCALL OpenReader(Handle descriptor) {
    // A handle with no records still gives an open token, which must be closed; its first GetKey
    // answers 0.
    auto* token = new Token{ReadTestParameterHandle(descriptor)};
    State().open.insert(token);
    return token;
}

int16_t HOSTCALL CloseReader(ReadToken token) {
    Token* t = Live(token, "reader close");
    if (t == nullptr) return kErrParam;
    State().open.erase(t);
    delete t;
    return 0;
}

uint8_t HOSTCALL GetKey(ReadToken token, uint32_t* key, void*, void*) {
    Token* t = Live(token, "getKey");
    if (t == nullptr || key == nullptr || t->next >= t->parameters.size()) return 0;
    *key = t->parameters[t->next++].first;
    return 1;
}

int16_t HOSTCALL GetInteger(ReadToken token, int32_t* value) {
    Token* t = Live(token, "getInteger");
    if (t == nullptr || value == nullptr) return kErrParam;
    // Only calls with an open token and a non-null `value` count, but one made before any key
    // does.
    if (Injected(State().failGetAt)) return State().failGetCode;
    // Without this test `next - 1` would wrap around and index far outside the list.
    if (t->next == 0) {
        State().errors.push_back("getInteger before any key");
        return kErrParam;
    }
    *value = t->parameters[t->next - 1].second;
    return 0;
}

WriteToken HOSTCALL OpenWriter() {
    auto* token = new Token{};
    State().open.insert(token);
    return token;
}

int16_t HOSTCALL CloseWriter(WriteToken token, Handle* descriptor) {
    Token* t = Live(token, "writer close");
    if (t == nullptr) return kErrParam;
    // From here the token is freed on each return, so a null `descriptor` still ends it and loses
    // its values.
    std::unique_ptr<Token> owned(t);
    State().open.erase(t);
    if (descriptor == nullptr) return kErrParam;
    *descriptor = MakeTestParameterHandle(t->parameters);
    return *descriptor != nullptr ? 0 : kErrMemory;
}

int16_t HOSTCALL PutInteger(WriteToken token, uint32_t key, int32_t value) {
    Token* t = Live(token, "putInteger");
    if (t == nullptr) return kErrParam;
    if (Injected(State().failPutAt)) return State().failPutCode;
    // Appends without looking for the key, so a key put twice is stored twice, in call order.
    t->parameters.emplace_back(key, value);
    return 0;
}

ReaderProcs g_reader = {0, OpenReader, CloseReader, GetKey, GetInteger};
WriterProcs g_writer = {0, OpenWriter, CloseWriter, PutInteger};

}  // namespace

ReaderProcs* TestReaderProcs() { return &g_reader; }
WriterProcs* TestWriterProcs() { return &g_writer; }

Handle MakeTestParameterHandle(const TestParameters& parameters) {
    const auto size = static_cast<int32_t>(parameters.size() * 8);
    Handle handle = NewHandle(size, "test parameters");
    if (handle == nullptr) return nullptr;
    for (size_t i = 0; i < parameters.size(); ++i) {
        // Record i starts at i * 8: for i = 2 the key is at byte 16 and the value at 20.
        // ReadTestParameterHandle relies on the same layout.
        std::memcpy(*handle + i * 8, &parameters[i].first, 4);
        std::memcpy(*handle + i * 8 + 4, &parameters[i].second, 4);
    }
    return handle;
}

TestParameters ReadTestParameterHandle(Handle handle) {
    TestParameters parameters;
    const int32_t size = HandleSize(handle);
    // Takes whole records only: 20 bytes give two entries and the last four are ignored. A size
    // below 8, negative ones included, gives an empty list without touching the handle.
    for (int32_t at = 0; at + 8 <= size; at += 8) {
        std::pair<uint32_t, int32_t> entry;
        std::memcpy(&entry.first, *handle + at, 4);
        std::memcpy(&entry.second, *handle + at + 4, 4);
        parameters.push_back(entry);
    }
    return parameters;
}

void FailTestParameterGetAt(int32_t n, int16_t code) {
    // A negative `n` is stored as 0 and so turns the failure off; arming again replaces the
    // earlier countdown.
    State().failGetAt = n > 0 ? n : 0;
    State().failGetCode = code;
}

void FailTestParameterPutAt(int32_t n, int16_t code) {
    State().failPutAt = n > 0 ? n : 0;
    State().failPutCode = code;
}

int32_t OpenTestParameterTokens() { return static_cast<int32_t>(State().open.size()); }

std::vector<std::string> TakeTestParameterErrors() {
    std::vector<std::string> errors;
    // Swapping with an empty list hands the errors over and clears them in one step.
    errors.swap(State().errors);
    return errors;
}

void ResetTestParameterProcs() {
    // Frees tokens left open by readers and writers before their pointers are dropped; the new
    // state also clears the errors and countdowns.
    for (Token* token : State().open) delete token;
    State() = ProcState{};
}

}  // namespace host
