/*
 * Implements the descriptor and list suites that a module calls, on top of the host's tree values.
 * Each object the module sees is a cell, registered by address in one shared state and checked
 * there before use. A cell starts out owned by the module, and leaves its hands either by being
 * freed or by being put into another object, which moves its contents. Reading a nested list or
 * object gives the module a new cell with a copy, which it must free in turn. Along the way the
 * state gathers misuse errors, a log of puts, class mismatches and allocation counts for the host
 * to collect.
 */
#include "host/descriptor/host_descriptor_suites.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "host/descriptor/descriptor_handle_format.h"
#include "host/fail_countdown.h"
#include "host/suite_traps.h"

namespace host {
// A cell starts as Module and changes once, to HandedOver when SetList or AppendObject takes its
// contents or to Freed by a free call. It never goes back.
enum class Ownership : uint8_t { Module, HandedOver, Freed };
}  // namespace host

// Cells are never deleted: a freed or handed-over cell stays as a tombstone with its contents
// dropped, so a later call through its address is recognised as misuse.
struct HostDescriptor {
    // Only the contents go; the serial stays so that later misuse can be reported with it.
    void Drop() { tree = host::Descriptor(); }
    host::Descriptor tree;
    // Drawn from one counter shared with lists, so a serial identifies a single object across both
    // kinds. Zero stands for no object.
    uint32_t serial = 0;
    host::Ownership ownership = host::Ownership::Module;
};

struct HostDescriptorList {
    void Drop() { list = host::DescriptorList(); }
    host::DescriptorList list;
    uint32_t serial = 0;
    host::Ownership ownership = host::Ownership::Module;
};

namespace host {

namespace {

struct StoreState {
    // Holds retired cells as well as live ones; membership means the address was once given out,
    // not that it may be used.
    std::unordered_set<HostDescriptor*> descriptors;
    std::unordered_set<HostDescriptorList*> lists;
    uint32_t nextSerial = 1;
    // The number of cells of both kinds still in Module state: raised when a cell is made, lowered
    // by Retire.
    size_t moduleOwned = 0;
    std::vector<PutRecord> putLog;
    bool logPuts = true;
    std::vector<std::string> errors;
    std::vector<std::string> mismatches;
    FailCountdown failure;
    int32_t allocations = 0;
};

StoreState& State() {
    // Never destroyed: the leak check at exit must still reach the tombstones.
    static StoreState& state = *new StoreState;
    return state;
}

// Counts a host allocation; false when this one is to fail.
bool AllocationAllowed() {
    StoreState& state = State();
    // Counted before the failure check, so an allocation made to fail is included in the total.
    ++state.allocations;
    return !state.failure.Fires();
}

void Error(const std::string& text) { State().errors.push_back(text); }

const char* OwnershipText(Ownership ownership) {
    // Called only for cells that are no longer the module's, so anything not freed was handed
    // over.
    return ownership == Ownership::Freed ? "freed" : "handed-over";
}

// Registers the tree under a new address with the module as owner. It does not ask
// AllocationAllowed; callers that simulate failure do so first.
HostDescriptor* NewCell(Descriptor tree) {
    StoreState& state = State();
    auto* cell = new HostDescriptor;
    cell->tree = std::move(tree);
    cell->serial = state.nextSerial++;
    state.descriptors.insert(cell);
    ++state.moduleOwned;
    return cell;
}

HostDescriptorList* NewListCell(DescriptorList list) {
    StoreState& state = State();
    auto* cell = new HostDescriptorList;
    cell->list = std::move(list);
    cell->serial = state.nextSerial++;
    state.lists.insert(cell);
    ++state.moduleOwned;
    return cell;
}

// The cell when the module may use it, else null with the misuse recorded.
template <typename Cell>
Cell* Usable(const std::unordered_set<Cell*>& known, Cell* cell, const char* what, const char* operation) {
    if (cell == nullptr) {
        Error(std::string(operation) + ": null " + what);
        return nullptr;
    }
    // The address is looked up before the cell is read, because an unknown pointer must not be
    // dereferenced.
    if (known.count(cell) == 0) {
        Error(std::string(operation) + ": unknown " + what);
        return nullptr;
    }
    // A retired cell is still readable, so the message can name it, for example "SetInteger: freed
    // descriptor 7".
    if (cell->ownership != Ownership::Module) {
        Error(std::string(operation) + ": " + OwnershipText(cell->ownership) + " " + what + " " +
              std::to_string(cell->serial));
        return nullptr;
    }
    return cell;
}

HostDescriptor* UsableDescriptor(DescriptorRef descriptor, const char* operation) {
    return Usable(State().descriptors, descriptor, "descriptor", operation);
}

HostDescriptorList* UsableList(DescriptorListRef list, const char* operation) {
    return Usable(State().lists, list, "list", operation);
}

// Takes only a cell that Usable has just accepted. Retiring one twice would lower moduleOwned
// twice and spoil the leak count.
template <typename Cell>
void Retire(Cell* cell, Ownership ownership) {
    cell->Drop();
    cell->ownership = ownership;
    --State().moduleOwned;
}

// Makes a new object into `out`, or null there when this allocation is to fail.
template <typename Ref, typename Make>
SuiteError MakeInto(Ref* out, const char* operation, Make make) {
    // A null target is refused before the allocation is counted, so bad calls do not shift which
    // allocation is made to fail.
    if (out == nullptr) {
        Error(std::string(operation) + ": null target");
        return kSuiteBadParameter;
    }
    if (!AllocationAllowed()) {
        *out = nullptr;
        return kSuiteOutOfMemory;
    }
    *out = make();
    return kSuiteNoError;
}

// Expects the result of a Usable lookup: null means the misuse has already been recorded, so
// nothing is added here.
template <typename Cell>
SuiteError Free(Cell* cell) {
    if (cell == nullptr) return kSuiteBadParameter;
    Retire(cell, Ownership::Freed);
    return kSuiteNoError;
}

// Objects are logged by serial rather than address. The child is 0 for plain values, which cannot
// be confused with a real object since serials start at 1.
void LogPut(PutRecord::Kind kind, uint32_t target, FourCC key, ValueType type, uint32_t child = 0) {
    if (!State().logPuts) return;
    PutRecord record;
    record.kind = kind;
    record.target = target;
    record.key = key;
    record.type = type;
    record.child = child;
    State().putLog.push_back(record);
}

// Shared by the setters of plain values and data. The value is built before the descriptor is
// checked, and is simply dropped when the check fails.
SuiteError PutValue(DescriptorRef descriptor, FourCC key, Value value, const char* operation) {
    HostDescriptor* cell = UsableDescriptor(descriptor, operation);
    if (cell == nullptr) return kSuiteBadParameter;
    // Logs replacements as well as additions, so the log may hold a key several times while the
    // tree holds it once.
    LogPut(PutRecord::Put, cell->serial, key, value.type);
    cell->tree.Put(key, std::move(value));
    return kSuiteNoError;
}

// The value under the key when it has the type; a get of anything else leaves its target alone.
const Value* GetValue(DescriptorRef descriptor, FourCC key, ValueType type, const void* target, const char* operation) {
    // Misuse is recorded as an error, but an absent key or another type just gives null. The
    // getters answer kSuiteNoSuchValue in both cases.
    HostDescriptor* cell = UsableDescriptor(descriptor, operation);
    if (cell == nullptr) return nullptr;
    if (target == nullptr) {
        Error(std::string(operation) + ": null target");
        return nullptr;
    }
    // as_const selects the const Find, so a read has no mutable access to entries that may be
    // shared with other trees.
    const Value* value = std::as_const(cell->tree).Find(key);
    return value != nullptr && value->type == type ? value : nullptr;
}

// --- descriptor suite ---

SuiteError HOSTCALL NewDescriptor(DescriptorRef* descriptor) {
    return MakeInto(descriptor, "NewDescriptor", [] { return NewCell(Descriptor()); });
}

SuiteError HOSTCALL FreeDescriptor(DescriptorRef descriptor) {
    return Free(UsableDescriptor(descriptor, "FreeDescriptor"));
}

SuiteError HOSTCALL ContainsKey(DescriptorRef descriptor, FourCC key, uint8_t* has) {
    HostDescriptor* cell = UsableDescriptor(descriptor, "ContainsKey");
    if (cell == nullptr || has == nullptr) return kSuiteBadParameter;
    *has = std::as_const(cell->tree).Find(key) != nullptr ? 1 : 0;
    return kSuiteNoError;
}

SuiteError HOSTCALL SetInteger(DescriptorRef descriptor, FourCC key, int32_t value) {
    Value v;
    v.type = ValueType::Integer;
    v.integer = value;
    return PutValue(descriptor, key, std::move(v), "SetInteger");
}

SuiteError HOSTCALL SetFloat(DescriptorRef descriptor, FourCC key, double value) {
    Value v;
    v.type = ValueType::Float;
    v.number = value;
    return PutValue(descriptor, key, std::move(v), "SetFloat");
}

SuiteError HOSTCALL SetString(DescriptorRef descriptor, FourCC key, const char* text) {
    if (text == nullptr) {
        Error("SetString: null text");
        return kSuiteBadParameter;
    }
    Value v;
    v.type = ValueType::String;
    // Copies the text up to its terminator, so the module may reuse its buffer after the call.
    v.bytes = std::string(text);
    return PutValue(descriptor, key, std::move(v), "SetString");
}

SuiteError HOSTCALL SetBoolean(DescriptorRef descriptor, FourCC key, uint8_t value) {
    Value v;
    v.type = ValueType::Boolean;
    v.boolean = value;
    return PutValue(descriptor, key, std::move(v), "SetBoolean");
}

// Takes the list over: its contents move into the descriptor and the module must neither use nor
// free the list afterwards.
SuiteError HOSTCALL SetList(DescriptorRef descriptor, FourCC key, DescriptorListRef list) {
    HostDescriptor* cell = UsableDescriptor(descriptor, "SetList");
    // Both arguments are looked up before either result is tested, so one call with two bad
    // arguments records both.
    HostDescriptorList* listCell = UsableList(list, "SetList");
    if (cell == nullptr || listCell == nullptr) return kSuiteBadParameter;
    LogPut(PutRecord::Put, cell->serial, key, ValueType::List, listCell->serial);
    Value v;
    v.type = ValueType::List;
    v.list = std::move(listCell->list);
    // A stored list is no longer reachable for appending, since GetList gives out a copy, so spare
    // capacity would serve no purpose.
    v.list.items.shrink_to_fit();
    cell->tree.Put(key, std::move(v));
    // Must follow the move, because retiring drops whatever the cell still holds.
    Retire(listCell, Ownership::HandedOver);
    return kSuiteNoError;
}

SuiteError HOSTCALL GetInteger(DescriptorRef descriptor, FourCC key, int32_t* value) {
    const Value* v = GetValue(descriptor, key, ValueType::Integer, value, "GetInteger");
    if (v == nullptr) return kSuiteNoSuchValue;
    *value = v->integer;
    return kSuiteNoError;
}

SuiteError HOSTCALL GetFloat(DescriptorRef descriptor, FourCC key, double* value) {
    const Value* v = GetValue(descriptor, key, ValueType::Float, value, "GetFloat");
    if (v == nullptr) return kSuiteNoSuchValue;
    *value = v->number;
    return kSuiteNoError;
}

SuiteError HOSTCALL GetString(DescriptorRef descriptor, FourCC key, char* text, int32_t size) {
    const Value* v = GetValue(descriptor, key, ValueType::String, text, "GetString");
    // Ruling out sizes below 1 keeps the subtraction below from wrapping and leaves room for the
    // terminator.
    if (v == nullptr || size <= 0) return kSuiteNoSuchValue;
    // Longer text is cut without an error: "Normal" into a buffer of 4 copies min(6, 3) = 3 bytes
    // and yields "Nor". A size of 1 yields an empty string.
    const size_t length = std::min(v->bytes.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, v->bytes.data(), length);
    text[length] = '\0';
    return kSuiteNoError;
}

SuiteError HOSTCALL GetBoolean(DescriptorRef descriptor, FourCC key, uint8_t* value) {
    const Value* v = GetValue(descriptor, key, ValueType::Boolean, value, "GetBoolean");
    if (v == nullptr) return kSuiteNoSuchValue;
    *value = v->boolean;
    return kSuiteNoError;
}

// Each call makes a new cell for the module to free. Appending to that list does not change the
// one in the descriptor; SetList is needed to store it back.
SuiteError HOSTCALL GetList(DescriptorRef descriptor, FourCC key, DescriptorListRef* list) {
    const Value* v = GetValue(descriptor, key, ValueType::List, list, "GetList");
    if (v == nullptr) return kSuiteNoSuchValue;
    *list = NewListCell(v->list);
    return kSuiteNoError;
}

SuiteError HOSTCALL DescriptorToHandle(DescriptorRef descriptor, Handle* handle) {
    HostDescriptor* cell = UsableDescriptor(descriptor, "DescriptorToHandle");
    if (cell == nullptr || handle == nullptr) return kSuiteBadParameter;
    // A refused allocation and a failed TreeToHandle look the same to the module: a null handle
    // and kSuiteOutOfMemory. The descriptor stays the module's either way.
    Handle made = AllocationAllowed() ? TreeToHandle(cell->tree) : nullptr;
    *handle = made;
    return made != nullptr ? kSuiteNoError : kSuiteOutOfMemory;
}

SuiteError HOSTCALL DescriptorFromHandle(Handle handle, DescriptorRef* descriptor) {
    if (descriptor == nullptr) {
        Error("DescriptorFromHandle: null target");
        return kSuiteBadParameter;
    }
    // Counted before the handle is parsed, so a malformed handle uses up an allocation too. On
    // either failure the target keeps its old value, unlike in MakeInto, which nulls it when the
    // allocation is refused.
    if (!AllocationAllowed()) return kSuiteOutOfMemory;
    Descriptor tree;
    if (!TreeFromHandle(handle, &tree)) return kSuiteBadParameter;
    *descriptor = NewCell(std::move(tree));
    return kSuiteNoError;
}

SuiteError HOSTCALL SetData(DescriptorRef descriptor, FourCC key, int32_t length, const void* bytes) {
    // Null bytes are accepted with length 0, which stores an empty data value. A negative length
    // must be stopped here, as the cast to size_t would make it huge.
    if (length < 0 || (length > 0 && bytes == nullptr)) {
        Error("SetData: bad length or null bytes");
        return kSuiteBadParameter;
    }
    Value v;
    v.type = ValueType::Data;
    v.bytes.assign(static_cast<const char*>(bytes), static_cast<size_t>(length));
    return PutValue(descriptor, key, std::move(v), "SetData");
}

SuiteError HOSTCALL GetDataSize(DescriptorRef descriptor, FourCC key, int32_t* length) {
    const Value* v = GetValue(descriptor, key, ValueType::Data, length, "GetDataSize");
    if (v == nullptr) return kSuiteNoSuchValue;
    *length = static_cast<int32_t>(v->bytes.size());
    return kSuiteNoError;
}

// Copies the whole value and has no size argument, so the caller must first ask GetDataSize and
// provide at least that many bytes.
SuiteError HOSTCALL GetData(DescriptorRef descriptor, FourCC key, void* bytes) {
    const Value* v = GetValue(descriptor, key, ValueType::Data, bytes, "GetData");
    if (v == nullptr) return kSuiteNoSuchValue;
    // With empty data the target is left untouched, though it must still not be null.
    if (!v->bytes.empty()) std::memcpy(bytes, v->bytes.data(), v->bytes.size());
    return kSuiteNoError;
}

// --- list suite ---

SuiteError HOSTCALL NewDescriptorList(DescriptorListRef* list) {
    return MakeInto(list, "NewDescriptorList", [] { return NewListCell(DescriptorList()); });
}

SuiteError HOSTCALL FreeDescriptorList(DescriptorListRef list) {
    return Free(UsableList(list, "FreeDescriptorList"));
}

SuiteError HOSTCALL GetItemCount(DescriptorListRef list, uint32_t* count) {
    HostDescriptorList* cell = UsableList(list, "GetItemCount");
    if (cell == nullptr || count == nullptr) return kSuiteBadParameter;
    *count = static_cast<uint32_t>(cell->list.items.size());
    return kSuiteNoError;
}

SuiteError HOSTCALL AppendFloat(DescriptorListRef list, double value) {
    HostDescriptorList* cell = UsableList(list, "AppendFloat");
    if (cell == nullptr) return kSuiteBadParameter;
    // A float item has neither key nor class, so the log gets 0 there.
    LogPut(PutRecord::AppendFloat, cell->serial, 0, ValueType::Float);
    cell->list.AppendFloat(value);
    return kSuiteNoError;
}

// Takes the object over as SetList does a list. Since its contents move out, one object cannot be
// appended twice; a second try is reported as a handed-over descriptor.
SuiteError HOSTCALL AppendObject(DescriptorListRef list, FourCC itemClass, DescriptorRef object) {
    HostDescriptorList* cell = UsableList(list, "AppendObject");
    HostDescriptor* objectCell = UsableDescriptor(object, "AppendObject");
    if (cell == nullptr || objectCell == nullptr) return kSuiteBadParameter;
    // The item's class takes the place of the key, and the child serial links this record to the
    // puts made on the object earlier.
    LogPut(PutRecord::AppendObject, cell->serial, itemClass, ValueType::List, objectCell->serial);
    objectCell->tree.entries.shrink_to_fit();
    cell->list.AppendObject(itemClass, std::move(objectCell->tree));
    Retire(objectCell, Ownership::HandedOver);
    return kSuiteNoError;
}

const ListItem* ItemAt(DescriptorListRef list, uint32_t index, ItemType type, const void* target, const char* operation) {
    HostDescriptorList* cell = UsableList(list, operation);
    if (cell == nullptr) return nullptr;
    if (target == nullptr) {
        Error(std::string(operation) + ": null target");
        return nullptr;
    }
    const SharedVector<ListItem>& items = cell->list.items;
    // The index is tested first because the type can only be read from an item that exists.
    // Neither case is recorded as an error.
    if (index >= items.size() || items[index].type != type) return nullptr;
    return &items[index];
}

SuiteError HOSTCALL GetFloatAt(DescriptorListRef list, uint32_t index, double* value) {
    const ListItem* item = ItemAt(list, index, ItemType::Float, value, "GetFloatAt");
    if (item == nullptr) return kSuiteNoSuchValue;
    *value = item->number;
    return kSuiteNoError;
}

// The class argument works both ways: on entry it holds the class the module expects, on return
// the class found. It may be null; only the object target is required.
SuiteError HOSTCALL GetObjectAt(DescriptorListRef list, uint32_t index, FourCC* itemClass, DescriptorRef* object) {
    const ListItem* item = ItemAt(list, index, ItemType::Object, object, "GetObjectAt");
    if (item == nullptr) return kSuiteNoSuchValue;
    if (itemClass != nullptr) {
        // A different class is noted for the host but does not fail the call; the module still
        // receives the object.
        if (*itemClass != item->itemClass)
            State().mismatches.push_back("item " + std::to_string(index) + ": expected " + FourCCText(*itemClass) +
                                         ", holds " + FourCCText(item->itemClass));
        *itemClass = item->itemClass;
    }
    *object = NewCell(item->object);
    return kSuiteNoError;
}

DescriptorSuite MakeDescriptorSuite() {
    DescriptorSuite suite;
    // The trap filler treats the struct as a plain array of slots, so its size must match the
    // number of positions exactly.
    static_assert(sizeof suite == kDescriptorSuitePositions * sizeof(SuiteSlot));
    // Traps go in first and the real functions then replace them by name. Filling afterwards would
    // wipe out the functions.
    FillWithTraps(&suite, kDescriptorSuitePositions, TrapSuite::Descriptor);
    suite.NewDescriptor = NewDescriptor;
    suite.FreeDescriptor = FreeDescriptor;
    suite.ContainsKey = ContainsKey;
    suite.SetInteger = SetInteger;
    suite.SetFloat = SetFloat;
    suite.SetString = SetString;
    suite.SetBoolean = SetBoolean;
    suite.SetList = SetList;
    suite.GetInteger = GetInteger;
    suite.GetFloat = GetFloat;
    suite.GetString = GetString;
    suite.GetBoolean = GetBoolean;
    suite.GetList = GetList;
    suite.DescriptorToHandle = DescriptorToHandle;
    suite.DescriptorFromHandle = DescriptorFromHandle;
    suite.SetData = SetData;
    suite.GetDataSize = GetDataSize;
    suite.GetData = GetData;
    return suite;
}

ListSuite MakeListSuite() {
    ListSuite suite;
    static_assert(sizeof suite == kListSuitePositions * sizeof(SuiteSlot));
    // As for the descriptor suite, this has to come before the assignments.
    FillWithTraps(&suite, kListSuitePositions, TrapSuite::List);
    suite.NewDescriptorList = NewDescriptorList;
    suite.FreeDescriptorList = FreeDescriptorList;
    suite.GetItemCount = GetItemCount;
    suite.AppendFloat = AppendFloat;
    suite.AppendObject = AppendObject;
    suite.GetFloatAt = GetFloatAt;
    suite.GetObjectAt = GetObjectAt;
    return suite;
}

}  // namespace

// The table is built on the first call and then lives to the end of the program, so the module may
// keep the pointer.
const DescriptorSuite* HostDescriptorSuite() {
    static const DescriptorSuite suite = MakeDescriptorSuite();
    return &suite;
}

const ListSuite* HostListSuite() {
    static const ListSuite suite = MakeListSuite();
    return &suite;
}

void LogPuts(bool on) {
    State().logPuts = on;
    // Switching off also discards the records gathered so far. The swap with an empty vector
    // releases their memory, which clear would not be certain to do.
    if (!on) std::vector<PutRecord>().swap(State().putLog);
}

// Leaves an empty log behind, so each record is returned once.
std::vector<PutRecord> TakePutLog() {
    std::vector<PutRecord> log;
    log.swap(State().putLog);
    return log;
}

// Also answers for freed and handed-over cells, which lets old log records be matched. Null and
// unknown pointers give 0 without being dereferenced.
uint32_t SerialOf(DescriptorRef descriptor) {
    return State().descriptors.count(descriptor) != 0 ? descriptor->serial : 0;
}

uint32_t SerialOf(DescriptorListRef list) { return State().lists.count(list) != 0 ? list->serial : 0; }

// Not zero once the module has finished means that it left objects unfreed.
size_t ModuleOwnedObjectCount() { return State().moduleOwned; }

std::vector<std::string> TakeDescriptorErrors() { return std::exchange(State().errors, {}); }

std::vector<std::string> TakeClassMismatches() { return std::exchange(State().mismatches, {}); }

void FailDescriptorAllocationAt(int32_t n) { State().failure.Arm(n); }
int32_t DescriptorAllocationCount() { return State().allocations; }
// Resets only the total; a failure already armed stays as it is.
void ResetDescriptorAllocationCount() { State().allocations = 0; }

// Gives a host-built tree to the module as if it had made it: the module must free it or hand it
// over. It neither counts as an allocation nor can be made to fail.
DescriptorRef AdoptTree(Descriptor tree) { return NewCell(std::move(tree)); }

// Unlike the suite calls, this records no error for a retired or unknown cell. The pointer refers
// to the live tree, so later puts show through it, and it reads as empty once the cell is retired.
const Descriptor* TreeOf(DescriptorRef descriptor) {
    StoreState& state = State();
    if (state.descriptors.count(descriptor) == 0 || descriptor->ownership != Ownership::Module) return nullptr;
    return &descriptor->tree;
}

}  // namespace host
