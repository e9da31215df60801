/*
 * Serves recorded parameters through a reader and a writer table that share one set of open tokens
 * and one error list. A reader token holds the tree decoded from a handle; GetKey advances through
 * it and GetInteger answers for the entry just delivered. A writer token starts with an empty
 * tree, PutInteger adds to it, and CloseWriter turns it into a new handle. Closing a token or
 * resetting the procs frees it.
 */
#include "host/scripting_procs.h"

#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "host/descriptor/descriptor_handle_format.h"
#include "host/fail_countdown.h"
#include "host/host_errors.h"
#include "host/host_handles.h"

namespace host {

namespace {

struct Token {
    Descriptor parameters;
    size_t next = 0;  // the entry after the one delivered
};

struct ProcState {
    std::set<Token*> open;
    FailCountdown getFailure, putFailure;
    std::vector<std::string> errors;
};

ProcState& State() {
    static ProcState state;
    return state;
}

// Looks the address up before it is dereferenced, so a token that is null, never opened or closed
// already gives an error line and a null result instead of a read of freed memory.
Token* Live(void* token, const char* operation) {
    auto* t = static_cast<Token*>(token);
    if (State().open.count(t) != 0) return t;
    State().errors.push_back(std::string(operation) + " with a token that is not open");
    return nullptr;
}

ReadToken HOSTCALL OpenReader(Handle descriptor) {
    auto* token = new Token{};
    // The token joins the open set only once decoding has succeeded, so a handle without a tree
    // leaves nothing to close.
    if (!TreeFromHandle(descriptor, &token->parameters)) {
        delete token;
        return nullptr;
    }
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

// Answers 0 both at the end of the entries and for a bad token; only the bad token adds an error
// line.
uint8_t HOSTCALL GetKey(ReadToken token, uint32_t* key, void*, void*) {
    Token* t = Live(token, "getKey");
    if (t == nullptr || key == nullptr || t->next >= t->parameters.entries.size()) return 0;
    *key = t->parameters.entries[t->next++].key;
    return 1;
}

int16_t HOSTCALL GetInteger(ReadToken token, int32_t* value) {
    Token* t = Live(token, "getInteger");
    if (t == nullptr || value == nullptr) return kErrParam;
    // Counts before the key and type checks, so a call that would fail those still uses up a step
    // of the countdown; one with a bad token or null `value` does not.
    if (const int16_t injected = State().getFailure.Next()) return injected;
    if (t->next == 0) {
        State().errors.push_back("getInteger before any key");
        return kErrParam;
    }
    // GetKey has already moved on, so the current entry is one back: after the first key `next` is
    // 1 and the entry is 0.
    const Value& current = t->parameters.entries[t->next - 1].value;
    if (current.type != ValueType::Integer) return kErrWrongType;
    *value = current.integer;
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
    // Takes ownership first so that each return below frees the token. The close is final even
    // when it fails, and the recorded values are then gone.
    std::unique_ptr<Token> owned(t);
    State().open.erase(t);
    if (descriptor == nullptr) return kErrParam;
    *descriptor = TreeToHandle(t->parameters, "recorded parameters");
    return *descriptor != nullptr ? 0 : kErrMemory;
}

int16_t HOSTCALL PutInteger(WriteToken token, uint32_t key, int32_t value) {
    Token* t = Live(token, "putInteger");
    if (t == nullptr) return kErrParam;
    if (const int16_t injected = State().putFailure.Next()) return injected;
    t->parameters.PutInteger(key, value);
    return 0;
}

ReaderProcs g_reader = {0, OpenReader, CloseReader, GetKey, GetInteger};
WriterProcs g_writer = {0, OpenWriter, CloseWriter, PutInteger};

}  // namespace

ReaderProcs* ScriptingReaderProcs() { return &g_reader; }
WriterProcs* ScriptingWriterProcs() { return &g_writer; }

Handle MakeParameterHandle(const RecordedParameters& parameters) {
    Descriptor tree;
    for (const auto& [key, value] : parameters) tree.PutInteger(key, value);
    return TreeToHandle(tree, "recorded parameters");
}

RecordedParameters ReadParameterHandle(Handle handle) {
    RecordedParameters parameters;
    Descriptor tree;
    if (!TreeFromHandle(handle, &tree)) return parameters;
    // Entries of other types are left out, so the result can be shorter than the tree.
    for (const Entry& entry : tree.entries)
        if (entry.value.type == ValueType::Integer) parameters.emplace_back(entry.key, entry.value.integer);
    return parameters;
}

void FailParameterGetAt(int32_t n, int16_t code) { State().getFailure.Arm(n, code); }
void FailParameterPutAt(int32_t n, int16_t code) { State().putFailure.Arm(n, code); }

// Counts readers and writers together.
int32_t OpenParameterTokens() { return static_cast<int32_t>(State().open.size()); }

std::vector<std::string> TakeParameterErrors() { return std::exchange(State().errors, {}); }

void ResetParameterProcs() {
    // The set holds plain pointers, so the tokens must be deleted before the new state replaces
    // it.
    for (Token* token : State().open) delete token;
    State() = ProcState{};
}

}  // namespace host
