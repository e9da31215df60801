// The host's parameter block as the module uses it, and the about record of selector 0. Only the
// named fields are the module's business; the reserved bytes belong to the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_interface/host_services.h"
#include "host_interface/host_suites.h"
#include "shell/scripting_params.h"

using AbortTestProc = uint8_t(HOSTCALL*)();
using ReportProgressProc = void(HOSTCALL*)(int32_t done, int32_t total);
using NewHandleProc = Handle(HOSTCALL*)(int32_t size);
using AdvanceProc = int16_t(HOSTCALL*)();

// requestBlock holds the host's 3D request block; null and this value mean none.
constexpr uintptr_t kNoRequestBlockValue = 1;
// Compared as an integer because 1 is a marker and not an address: 0 and 1 both give null, and
// anything higher is returned unchanged.
inline void* HostRequestBlock(void* requestBlock) {
    return reinterpret_cast<uintptr_t>(requestBlock) > kNoRequestBlockValue ? requestBlock : nullptr;
}

#pragma pack(push, 4)

// The order is top, left, bottom, right, not x before y; brace initialisation such as in
// SetBandRect depends on it.
struct Rect16 {
    int16_t top, left, bottom, right;
};

struct Rect32 {
    int32_t top, left, bottom, right;
};

// The host and the module share this memory, so order, sizes and packing are fixed. The offsets
// hold only with 4-byte pointers: abortTest at 4 is followed by reportProgress at 8.
struct FormatParamBlock {
    uint8_t reserved0[4];
    AbortTestProc abortTest;
    ReportProgressProc reportProgress;
    int32_t dataLimit;
    int32_t estimateMinimum;
    int32_t estimateMaximum;
    // The number in a reserved name is its byte offset and the length is the gap to the next
    // field: 24 + 8 = 32, where fileRef starts.
    uint8_t reserved24[8];
    int32_t fileRef;
    uint8_t reserved36[8];
    int16_t colorMode;
    int16_t imageHeight;
    int16_t imageWidth;
    int16_t bitsPerChannel;
    int16_t planeCount;
    uint8_t reserved54[2];
    int32_t resolution[2];
    uint8_t reserved64[768];
    void* rowData;
    // SetBandRect writes this one unless both words of wideCoordinates are nonzero; its
    // coordinates reach 32767 at most.
    Rect16 bandRect16;
    int16_t firstPlane;
    int16_t lastPlane;
    int16_t columnBytes;
    // columnBytes ends at 850, and these two bytes bring rowBytes to 852, a multiple of four.
    uint8_t reserved850[2];
    // EnsureBandBuffer divides by this and accepts only values from 1 to 4194304.
    int32_t rowBytes;
    int32_t planeBytes;
    int16_t planeMap[4];
    uint8_t reserved868[40];
    Handle sizeOptionsHandle;
    NewHandleProc newHandle;
    uint8_t reserved916[52];
    void* platformData;
    // May be null; EnsureBandBuffer then fails and FreeBandBuffer only clears its fields.
    const BufferSuite* bufferSuite;
    uint8_t reserved976[12];
    const HandleSuite* handleSuite;
    uint8_t reserved992[8];
    AdvanceProc advance;
    uint8_t reserved1004[16];
    ScriptingParams* scriptingParams;
    uint8_t reserved1024[8];
    const BasicSuite* basicSuite;
    uint8_t reserved1036[32];
    int32_t requestedHeight;
    int32_t requestedWidth;
    uint8_t reserved1076[20];
    uint8_t previewOnly;
    // Fills up after the single byte at 1096, so that wideCoordinates starts at 1104.
    uint8_t reserved1097[7];
    // Two separate words, and one of them alone is not enough for SetBandRect to use bandRect32.
    int32_t wideCoordinates[2];
    int32_t imageHeight32;
    int32_t imageWidth32;
    Rect32 bandRect32;
    uint32_t propertyKey;
    int32_t propertyValue;
    uint8_t reserved1144[40];
    Handle pathHandle;
    uint8_t reserved1188[8];
    // Read it through HostRequestBlock, since a value other than null may still mean that there is
    // no block.
    void* requestBlock;
};

static_assert(sizeof(Rect16) == 8 && sizeof(Rect32) == 16);
// These checks turn a shifted field into a build error; without them the module would read and
// write the wrong host fields at run time. A field newly named inside a reserved stretch needs
// that stretch split so that every later offset stays the same.
static_assert(offsetof(FormatParamBlock, abortTest) == 4);
static_assert(offsetof(FormatParamBlock, reportProgress) == 8);
static_assert(offsetof(FormatParamBlock, dataLimit) == 12);
static_assert(offsetof(FormatParamBlock, estimateMinimum) == 16);
static_assert(offsetof(FormatParamBlock, estimateMaximum) == 20);
static_assert(offsetof(FormatParamBlock, fileRef) == 32);
static_assert(offsetof(FormatParamBlock, colorMode) == 44);
static_assert(offsetof(FormatParamBlock, imageHeight) == 46);
static_assert(offsetof(FormatParamBlock, imageWidth) == 48);
static_assert(offsetof(FormatParamBlock, bitsPerChannel) == 50);
static_assert(offsetof(FormatParamBlock, planeCount) == 52);
static_assert(offsetof(FormatParamBlock, resolution) == 56);
static_assert(offsetof(FormatParamBlock, rowData) == 832);
static_assert(offsetof(FormatParamBlock, bandRect16) == 836);
static_assert(offsetof(FormatParamBlock, firstPlane) == 844);
static_assert(offsetof(FormatParamBlock, lastPlane) == 846);
static_assert(offsetof(FormatParamBlock, columnBytes) == 848);
static_assert(offsetof(FormatParamBlock, rowBytes) == 852);
static_assert(offsetof(FormatParamBlock, planeBytes) == 856);
static_assert(offsetof(FormatParamBlock, planeMap) == 860);
static_assert(offsetof(FormatParamBlock, sizeOptionsHandle) == 908);
static_assert(offsetof(FormatParamBlock, newHandle) == 912);
static_assert(offsetof(FormatParamBlock, platformData) == 968);
static_assert(offsetof(FormatParamBlock, bufferSuite) == 972);
static_assert(offsetof(FormatParamBlock, handleSuite) == 988);
static_assert(offsetof(FormatParamBlock, advance) == 1000);
static_assert(offsetof(FormatParamBlock, scriptingParams) == 1020);
static_assert(offsetof(FormatParamBlock, basicSuite) == 1032);
static_assert(offsetof(FormatParamBlock, requestedHeight) == 1068);
static_assert(offsetof(FormatParamBlock, requestedWidth) == 1072);
static_assert(offsetof(FormatParamBlock, previewOnly) == 1096);
static_assert(offsetof(FormatParamBlock, wideCoordinates) == 1104);
static_assert(offsetof(FormatParamBlock, imageHeight32) == 1112);
static_assert(offsetof(FormatParamBlock, imageWidth32) == 1116);
static_assert(offsetof(FormatParamBlock, bandRect32) == 1120);
static_assert(offsetof(FormatParamBlock, propertyKey) == 1136);
static_assert(offsetof(FormatParamBlock, propertyValue) == 1140);
static_assert(offsetof(FormatParamBlock, pathHandle) == 1184);
static_assert(offsetof(FormatParamBlock, requestBlock) == 1196);
// The last field starts at 1196 and takes 4 bytes; the size check also catches anything added
// after it.
static_assert(sizeof(FormatParamBlock) == 1200);

// What the host passes instead of the parameter block with selector 0.
struct AboutRecord {
    // Its first word is the window that owns the module's dialogs.
    void* platformData;
    // At offset 4 here but at 1032 in FormatParamBlock, so the selector must be known before the
    // host's pointer is read as either type.
    const BasicSuite* basicSuite;
};
static_assert(offsetof(AboutRecord, basicSuite) == 4 && sizeof(AboutRecord) == 8);

#pragma pack(pop)
