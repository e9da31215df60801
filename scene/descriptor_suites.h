// The host's descriptor and list suites: tables of functions reached by position. Only the
// positions named below are called; the others are kept as untyped slots so that every named
// member sits at its position in both builds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_interface/host_services.h"

// Opaque to the module; the host defines them.
struct HostDescriptor;
// A type distinct from HostDescriptor, and never completed here, so the compiler rejects a list
// passed where a descriptor is wanted.
struct HostDescriptorList;
using DescriptorRef = HostDescriptor*;
using DescriptorListRef = HostDescriptorList*;

// Suite functions answer an error word, 0 for success; the module does not test it.
using SuiteError = int16_t;
// A position the module never calls.
using SuiteSlot = void(HOSTCALL*)();

constexpr const char* kDescriptorSuiteId = "df135115-c769-11d0-8079-00c04fd7ec47";
constexpr int32_t kDescriptorSuiteVersion = 2;
constexpr const char* kListSuiteId = "df135116-c769-11d0-8079-00c04fd7ec47";
constexpr int32_t kListSuiteVersion = 1;

#pragma pack(push, 4)

// The order of members is the binary interface: a call goes to whatever pointer lies at the
// member's offset. A reserved array is named after its first position and its length is the size
// of the gap, so reserved5[4] covers 5 to 8 and SetInteger lands at 9. To use a reserved position,
// split its array and keep the total.
struct DescriptorSuite {
    SuiteError(HOSTCALL* NewDescriptor)(DescriptorRef* descriptor);                            // 0
    SuiteError(HOSTCALL* FreeDescriptor)(DescriptorRef descriptor);                            // 1
    SuiteSlot reserved2[2];
    // The answer comes through `has`, so callers set it to 0 beforehand; a call that fails without
    // writing then reads as an absent key.
    SuiteError(HOSTCALL* ContainsKey)(DescriptorRef descriptor, FourCC key, uint8_t* has);     // 4
    SuiteSlot reserved5[4];
    SuiteError(HOSTCALL* SetInteger)(DescriptorRef descriptor, FourCC key, int32_t value);     // 9
    SuiteError(HOSTCALL* SetFloat)(DescriptorRef descriptor, FourCC key, double value);        // 10
    SuiteSlot reserved11[1];
    SuiteError(HOSTCALL* SetString)(DescriptorRef descriptor, FourCC key, const char* text);   // 12
    SuiteError(HOSTCALL* SetBoolean)(DescriptorRef descriptor, FourCC key, uint8_t value);     // 13
    SuiteError(HOSTCALL* SetList)(DescriptorRef descriptor, FourCC key, DescriptorListRef list);  // 14
    SuiteSlot reserved15[7];
    // The getters report through a pointer too, and callers preload the target with the value to
    // keep if nothing is written.
    SuiteError(HOSTCALL* GetInteger)(DescriptorRef descriptor, FourCC key, int32_t* value);    // 22
    SuiteError(HOSTCALL* GetFloat)(DescriptorRef descriptor, FourCC key, double* value);       // 23
    SuiteSlot reserved24[2];
    // At most `size` bytes, terminator included.
    SuiteError(HOSTCALL* GetString)(DescriptorRef descriptor, FourCC key, char* text, int32_t size);  // 26
    SuiteError(HOSTCALL* GetBoolean)(DescriptorRef descriptor, FourCC key, uint8_t* value);    // 27
    // The readers receive the list in an OwnedList, which frees it through FreeDescriptorList at
    // the end of the scope.
    SuiteError(HOSTCALL* GetList)(DescriptorRef descriptor, FourCC key, DescriptorListRef* list);  // 28
    SuiteSlot reserved29[10];
    SuiteError(HOSTCALL* DescriptorToHandle)(DescriptorRef descriptor, Handle* handle);        // 39
    SuiteError(HOSTCALL* DescriptorFromHandle)(Handle handle, DescriptorRef* descriptor);      // 40
    SuiteSlot reserved41[2];
    SuiteError(HOSTCALL* SetData)(DescriptorRef descriptor, FourCC key, int32_t length, const void* bytes);  // 43
    // Comes before GetData, which takes no length and so cannot be told to stop early. ReadArray
    // starts from length 0, which leads to an empty array if nothing is written.
    SuiteError(HOSTCALL* GetDataSize)(DescriptorRef descriptor, FourCC key, int32_t* length);  // 44
    // Copies the whole value: the buffer must hold GetDataSize bytes.
    SuiteError(HOSTCALL* GetData)(DescriptorRef descriptor, FourCC key, void* bytes);          // 45
};

struct ListSuite {
    SuiteError(HOSTCALL* NewDescriptorList)(DescriptorListRef* list);                          // 0
    SuiteError(HOSTCALL* FreeDescriptorList)(DescriptorListRef list);                          // 1
    SuiteSlot reserved2[1];
    SuiteError(HOSTCALL* GetItemCount)(DescriptorListRef list, uint32_t* count);               // 3
    SuiteSlot reserved4[1];
    SuiteError(HOSTCALL* AppendFloat)(DescriptorListRef list, double value);                   // 5
    SuiteSlot reserved6[4];
    SuiteError(HOSTCALL* AppendObject)(DescriptorListRef list, FourCC itemClass, DescriptorRef object);  // 10
    SuiteSlot reserved11[7];
    SuiteError(HOSTCALL* GetFloatAt)(DescriptorListRef list, uint32_t index, double* value);   // 18
    SuiteSlot reserved19[5];
    // Indexes run from 0 to the item count less one. The class is passed by pointer, so the
    // readers hand in a fresh local copy for every item.
    SuiteError(HOSTCALL* GetObjectAt)(DescriptorListRef list, uint32_t index, FourCC* itemClass,
                                      DescriptorRef* object);                                  // 24
};

#pragma pack(pop)

// The last named position plus one: GetData at 45 here, GetObjectAt at 24 for the lists.
constexpr int kDescriptorSuitePositions = 46;
constexpr int kListSuitePositions = 25;

// Offsets are counted in 4-byte pointers, so GetFloat at position 23 must lie at byte 92, and a
// build with 8-byte pointers stops here. The message is joined from the names, as in
// "DescriptorSuite.GetFloat sits at its position".
#define SUITE_AT(type, member, position) \
    static_assert(offsetof(type, member) == (position) * 4, #type "." #member " sits at its position")

// 46 positions make 184 bytes. The size check catches a member added after the last one, which the
// offset checks below would miss.
static_assert(sizeof(DescriptorSuite) == kDescriptorSuitePositions * 4);
SUITE_AT(DescriptorSuite, NewDescriptor, 0);
SUITE_AT(DescriptorSuite, FreeDescriptor, 1);
SUITE_AT(DescriptorSuite, ContainsKey, 4);
SUITE_AT(DescriptorSuite, SetInteger, 9);
SUITE_AT(DescriptorSuite, SetFloat, 10);
SUITE_AT(DescriptorSuite, SetString, 12);
SUITE_AT(DescriptorSuite, SetBoolean, 13);
SUITE_AT(DescriptorSuite, SetList, 14);
SUITE_AT(DescriptorSuite, GetInteger, 22);
SUITE_AT(DescriptorSuite, GetFloat, 23);
SUITE_AT(DescriptorSuite, GetString, 26);
SUITE_AT(DescriptorSuite, GetBoolean, 27);
SUITE_AT(DescriptorSuite, GetList, 28);
SUITE_AT(DescriptorSuite, DescriptorToHandle, 39);
SUITE_AT(DescriptorSuite, DescriptorFromHandle, 40);
SUITE_AT(DescriptorSuite, SetData, 43);
SUITE_AT(DescriptorSuite, GetDataSize, 44);
SUITE_AT(DescriptorSuite, GetData, 45);

// 25 positions make 100 bytes.
static_assert(sizeof(ListSuite) == kListSuitePositions * 4);
SUITE_AT(ListSuite, NewDescriptorList, 0);
SUITE_AT(ListSuite, FreeDescriptorList, 1);
SUITE_AT(ListSuite, GetItemCount, 3);
SUITE_AT(ListSuite, AppendFloat, 5);
SUITE_AT(ListSuite, AppendObject, 10);
SUITE_AT(ListSuite, GetFloatAt, 18);
SUITE_AT(ListSuite, GetObjectAt, 24);

#undef SUITE_AT
