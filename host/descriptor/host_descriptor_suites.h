// The host's descriptor and list suites over descriptor trees. Every descriptor and list handed
// to the module is registered with its owner state, every put is logged, gets hand out deep
// copies, and the host's allocations can be made to fail one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/descriptor/descriptor_tree.h"
#include "scene/descriptor_suites.h"

namespace host {

const DescriptorSuite* HostDescriptorSuite();
const ListSuite* HostListSuite();

// Error words the suites answer.
enum : SuiteError { kSuiteNoError = 0, kSuiteNoSuchValue = -1, kSuiteBadParameter = -50, kSuiteOutOfMemory = -108 };

// One value put into a descriptor, or one item appended to a list. `target` and `child` are the
// serial numbers of the objects involved (see SerialOf); `child` is 0 unless a list or an object
// was handed over.
struct PutRecord {
    enum Kind : uint8_t { Put, AppendFloat, AppendObject } kind = Put;
    uint32_t target = 0;
    FourCC key = 0;  // the key of a put, the item class of an appended object
    ValueType type = ValueType::Integer;
    uint32_t child = 0;
};

std::vector<PutRecord> TakePutLog();
// The log is kept from the start; a host that never reads it turns it off (its memory grows with
// every value of every document).
void LogPuts(bool on);

// Serial number of a descriptor or list the host made, in the order of making; 0 if unknown.
uint32_t SerialOf(DescriptorRef descriptor);
uint32_t SerialOf(DescriptorListRef list);

// Descriptors and lists the module owns (made or got, and neither freed nor handed over).
size_t ModuleOwnedObjectCount();

// Misuse seen since the last call (calls on freed or handed-over objects, double frees, unknown
// objects, calls at positions the module never uses), taken and cleared.
std::vector<std::string> TakeDescriptorErrors();
// Object gets whose expected class differs from the stored one, taken and cleared. Not an error:
// the module states its expectation and ignores the answer.
std::vector<std::string> TakeClassMismatches();

// The Nth host allocation from now fails (1 = the next one): a NewDescriptor, NewDescriptorList,
// DescriptorToHandle or DescriptorFromHandle. 0 turns injection off.
void FailDescriptorAllocationAt(int32_t n);
// Those allocations since the count was last reset.
int32_t DescriptorAllocationCount();
void ResetDescriptorAllocationCount();

// Host side: a module-owned descriptor holding `tree`, as a get would hand it out.
DescriptorRef AdoptTree(Descriptor tree);
// The tree of a descriptor the module still owns, else null.
const Descriptor* TreeOf(DescriptorRef descriptor);

}  // namespace host
