// The interface between the module and the 3D runtime library: its two exports, the instance's
// operation table, the callbacks, the property records and the stream table the runtime calls.
// Both sides are built from this header; every slot position and record offset is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the runtime interface is 32-bit only");

// Exports and callbacks use the C convention; instance and stream operations take the object in
// ECX on both builds, so the tables stay callable across the two compilers' defaults.
#if defined(_WIN32)
#define ZQ_CDECL __cdecl
#else
#define ZQ_CDECL __attribute__((cdecl))
#endif
#define ZQ_THISCALL __attribute__((thiscall))

struct RuntimeInstance;
struct RuntimeNode;  // opaque: only the runtime knows it
class Q7KRuntimeStream;

// ---- Exports ------------------------------------------------------------------------------------

// A new instance, or null (which is no error).
using CreateInstanceFunction = RuntimeInstance*(ZQ_CDECL*)();
// Ends an instance made by the create export.
using RetireInstanceFunction = void(ZQ_CDECL*)(RuntimeInstance* instance);

inline constexpr char kCreateInstanceExport[] = "Q7KCreateInstanceRT";
inline constexpr char kRetireInstanceExport[] = "Q7KRetireInstanceRT";

// ---- Callbacks ----------------------------------------------------------------------------------

// The runtime's text for the user; `context` is what was registered with it.
using RuntimeTextCallback = void(ZQ_CDECL*)(const char16_t* text, void* context);
// A stream over the whole file at `path`, or null. The runtime owns the one reference it gets and
// ends it with Release.
using RuntimeFileOpenCallback = Q7KRuntimeStream*(ZQ_CDECL*)(const char16_t* path, void* context);

#pragma pack(push, 4)

// ---- Records ------------------------------------------------------------------------------------

struct RendererInfo {
    char name[128];  // NUL-terminated; "Software" names the software renderer
    int32_t id;
    uint8_t software;  // 1 for a software renderer
    uint8_t reserved133[3];
};
static_assert(offsetof(RendererInfo, name) == 0);
static_assert(offsetof(RendererInfo, id) == 128);
static_assert(offsetof(RendererInfo, software) == 132);
static_assert(offsetof(RendererInfo, reserved133) == 133);
static_assert(sizeof(RendererInfo) == 136);

// A band to render into (all fields in), or a texture to query (width and height in, rowBytes and
// pixels out, the pixels staying the runtime's).
struct RuntimeImage {
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    uint8_t* pixels;
};
static_assert(offsetof(RuntimeImage, width) == 0);
static_assert(offsetof(RuntimeImage, height) == 4);
static_assert(offsetof(RuntimeImage, rowBytes) == 8);
static_assert(offsetof(RuntimeImage, pixels) == 12);
static_assert(sizeof(RuntimeImage) == 16);

// Property numbers for GetProperty and SetProperty; the record follows from the number.
enum RuntimeProperty : int32_t {
    PropBackgroundColor = 0,  // RuntimeBackgroundColor
    PropLightMode = 2,        // int32_t light-mode value
    PropLights = 4,           // RuntimeLightRecord
    PropCamera = 10,          // RuntimeCameraRecord
    PropTimeRange = 17,       // RuntimeTimeRange
    PropBandFlag = 19,        // uint8_t
    PropRenderMode = 27,      // RuntimeRenderModeRecord
    PropTime = 34,            // double, seconds
    PropBounds = 35,          // RuntimeBounds
};

struct RuntimeBackgroundColor {
    double rgba[4];
};
static_assert(offsetof(RuntimeBackgroundColor, rgba) == 0);
static_assert(sizeof(RuntimeBackgroundColor) == 32);

// Fields named runtimeNNN are the runtime's own, at byte offset NNN; the module carries them.
// The light factor of a freshly loaded scene on both sides: the wrapper's light settings and the
// runtime's light record start from it, so a first set that keeps the settings changes nothing.
constexpr double kLoadLightFactor = 0.35;

struct RuntimeLightRecord {
    double lightValues[6];
    double runtime048[9];
    double lightAngle1;
    double lightAngle2;
    double lightFactor;
    int32_t lightMode;
    uint8_t lightFlag1;
    uint8_t lightFlag2;
    uint8_t lightFlag3;
    uint8_t lightFlag4;
    double lightMatrix[16];

    // The values the module presets before every read.
    void SetDefaults() {
        *this = RuntimeLightRecord{};
        lightValues[0] = 0.75;
        lightValues[1] = 0.86;
        lightValues[2] = 1.0;
        lightValues[3] = 1.0;
        lightFactor = 0.351;
        lightMode = 2;
        lightFlag3 = 1;
        lightFlag4 = 1;
        for (int i = 0; i < 4; ++i) lightMatrix[i * 5] = 1.0;
    }
};
static_assert(offsetof(RuntimeLightRecord, lightValues) == 0);
static_assert(offsetof(RuntimeLightRecord, runtime048) == 48);
static_assert(offsetof(RuntimeLightRecord, lightAngle1) == 120);
static_assert(offsetof(RuntimeLightRecord, lightAngle2) == 128);
static_assert(offsetof(RuntimeLightRecord, lightFactor) == 136);
static_assert(offsetof(RuntimeLightRecord, lightMode) == 144);
static_assert(offsetof(RuntimeLightRecord, lightFlag1) == 148);
static_assert(offsetof(RuntimeLightRecord, lightFlag2) == 149);
static_assert(offsetof(RuntimeLightRecord, lightFlag3) == 150);
static_assert(offsetof(RuntimeLightRecord, lightFlag4) == 151);
static_assert(offsetof(RuntimeLightRecord, lightMatrix) == 152);
static_assert(sizeof(RuntimeLightRecord) == 280);

struct RuntimeCameraRecord {
    double cameraMatrix[16];  // camera placement, row vectors, translation in the last row
    int32_t projection;       // 1 = orthographic
    int32_t runtime132;
    double fovRadians;
    double inverseZoom;
    int32_t runtime152;  // 3 once the module has fitted near and far
    uint8_t reserved156[4];
    double runtime160;
    double nearDistance;
    double farDistance;
    uint8_t runtime184;  // 1 once the module has fitted near and far
    uint8_t reserved185[7];
    double targetDistance;
    double runtime200;
    double runtime208;
    uint8_t runtime216;
    uint8_t reserved217[3];
    int32_t runtime220;

    // The values the module presets before every read.
    void SetDefaults() {
        *this = RuntimeCameraRecord{};
        for (int i = 0; i < 4; ++i) cameraMatrix[i * 5] = 1.0;
        runtime132 = -1;
        fovRadians = 1.5;
        inverseZoom = 100.0;
        runtime152 = 1;
        runtime160 = 1.0;
        nearDistance = -1.0;
        farDistance = -1.0;
        targetDistance = 1.0;
        runtime200 = 1.0;
        runtime208 = 1.0;
    }
};
static_assert(offsetof(RuntimeCameraRecord, cameraMatrix) == 0);
static_assert(offsetof(RuntimeCameraRecord, projection) == 128);
static_assert(offsetof(RuntimeCameraRecord, runtime132) == 132);
static_assert(offsetof(RuntimeCameraRecord, fovRadians) == 136);
static_assert(offsetof(RuntimeCameraRecord, inverseZoom) == 144);
static_assert(offsetof(RuntimeCameraRecord, runtime152) == 152);
static_assert(offsetof(RuntimeCameraRecord, reserved156) == 156);
static_assert(offsetof(RuntimeCameraRecord, runtime160) == 160);
static_assert(offsetof(RuntimeCameraRecord, nearDistance) == 168);
static_assert(offsetof(RuntimeCameraRecord, farDistance) == 176);
static_assert(offsetof(RuntimeCameraRecord, runtime184) == 184);
static_assert(offsetof(RuntimeCameraRecord, reserved185) == 185);
static_assert(offsetof(RuntimeCameraRecord, targetDistance) == 192);
static_assert(offsetof(RuntimeCameraRecord, runtime200) == 200);
static_assert(offsetof(RuntimeCameraRecord, runtime208) == 208);
static_assert(offsetof(RuntimeCameraRecord, runtime216) == 216);
static_assert(offsetof(RuntimeCameraRecord, reserved217) == 217);
static_assert(offsetof(RuntimeCameraRecord, runtime220) == 220);
static_assert(sizeof(RuntimeCameraRecord) == 224);

struct RuntimeTimeRange {
    double runtime000;
    double startTime;
    double endTime;
    double runtime024;
};
static_assert(offsetof(RuntimeTimeRange, runtime000) == 0);
static_assert(offsetof(RuntimeTimeRange, startTime) == 8);
static_assert(offsetof(RuntimeTimeRange, endTime) == 16);
static_assert(offsetof(RuntimeTimeRange, runtime024) == 24);
static_assert(sizeof(RuntimeTimeRange) == 32);

struct RuntimeRenderModeRecord {
    int32_t renderModeValue;
    uint8_t runtime004[4];
    double renderColor1[3];
    double renderColor2[3];
    double renderValue1;
    double renderValue2;
    double renderValue3;
};
static_assert(offsetof(RuntimeRenderModeRecord, renderModeValue) == 0);
static_assert(offsetof(RuntimeRenderModeRecord, runtime004) == 4);
static_assert(offsetof(RuntimeRenderModeRecord, renderColor1) == 8);
static_assert(offsetof(RuntimeRenderModeRecord, renderColor2) == 32);
static_assert(offsetof(RuntimeRenderModeRecord, renderValue1) == 56);
static_assert(offsetof(RuntimeRenderModeRecord, renderValue2) == 64);
static_assert(offsetof(RuntimeRenderModeRecord, renderValue3) == 72);
static_assert(sizeof(RuntimeRenderModeRecord) == 80);

// The maximum comes first.
struct RuntimeBounds {
    double boundsMax[3];
    double boundsMin[3];
};
static_assert(offsetof(RuntimeBounds, boundsMax) == 0);
static_assert(offsetof(RuntimeBounds, boundsMin) == 24);
static_assert(sizeof(RuntimeBounds) == 48);

// The size of a property's record; 0 for a number that names no property.
inline size_t PropertyRecordSize(int32_t property) {
    switch (property) {
        case PropBackgroundColor: return sizeof(RuntimeBackgroundColor);
        case PropLightMode: return sizeof(int32_t);
        case PropLights: return sizeof(RuntimeLightRecord);
        case PropCamera: return sizeof(RuntimeCameraRecord);
        case PropTimeRange: return sizeof(RuntimeTimeRange);
        case PropBandFlag: return sizeof(uint8_t);
        case PropRenderMode: return sizeof(RuntimeRenderModeRecord);
        case PropTime: return sizeof(double);
        case PropBounds: return sizeof(RuntimeBounds);
        default: return 0;
    }
}

// ---- The instance -------------------------------------------------------------------------------

// Results of type int32_t are booleans (0 false, 1 true) unless a count or value is named. Slots the
// module never calls are kept as reserved pointers so that every position holds.
struct RuntimeInstanceVtbl {
    int32_t(ZQ_THISCALL* Initialize)(RuntimeInstance* self, int32_t zero);  // 0
    void* reserved1[11];                                                     // 1-11
    int32_t(ZQ_THISCALL* SetTextCallback)(RuntimeInstance* self, RuntimeTextCallback callback,
                                          void* context);  // 12
    int32_t(ZQ_THISCALL* SetFileOpenCallback)(RuntimeInstance* self, RuntimeFileOpenCallback callback,
                                              void* context);  // 13
    void* reserved14[7];                                       // 14-20
    int32_t(ZQ_THISCALL* SetNavigationTool)(RuntimeInstance* self, const char16_t* tool,
                                            int32_t zero);  // 21
    void* reserved22[2];                                    // 22-23
    // The stream lives only for this call: the runtime neither keeps nor releases it.
    int32_t(ZQ_THISCALL* LoadStream)(RuntimeInstance* self, Q7KRuntimeStream* stream, int32_t zero1,
                                     int32_t zero2);  // 24
    void* reserved25[5];                              // 25-29
    int32_t(ZQ_THISCALL* SetView)(RuntimeInstance* self, void* window, int32_t zero1, int32_t zero2,
                                  int32_t fullWidth, int32_t fullHeight, double fullWidthValue,
                                  double fullHeightValue, int32_t viewX, int32_t viewY, int32_t viewWidth,
                                  int32_t viewHeight);               // 30
    int32_t(ZQ_THISCALL* RenderSoftware)(RuntimeInstance* self, RuntimeImage* image);  // 31
    int32_t(ZQ_THISCALL* RenderHardware)(RuntimeInstance* self, RuntimeImage* image);  // 32
    void* reserved33[1];                                                               // 33
    int32_t(ZQ_THISCALL* CompleteLoad)(RuntimeInstance* self, int32_t zero, int32_t one,
                                       int32_t minusOne);  // 34
    void* reserved35[2];                                   // 35-36
    int32_t(ZQ_THISCALL* GetRendererCount)(RuntimeInstance* self);                                // 37
    int32_t(ZQ_THISCALL* GetRendererInfo)(RuntimeInstance* self, int32_t index, RendererInfo* info);  // 38
    int32_t(ZQ_THISCALL* SelectRenderer)(RuntimeInstance* self, int32_t id);                      // 39
    int32_t(ZQ_THISCALL* GetCurrentRenderer)(RuntimeInstance* self, RendererInfo* info);          // 40
    int32_t(ZQ_THISCALL* GetDefaultRenderer)(RuntimeInstance* self, RendererInfo* info);          // 41
    // Leaves the record untouched for an unknown property or one without a value.
    int32_t(ZQ_THISCALL* GetProperty)(RuntimeInstance* self, int32_t property, void* record,
                                      int32_t zero);  // 42
    int32_t(ZQ_THISCALL* SetProperty)(RuntimeInstance* self, int32_t property, const void* record);  // 43
    void* reserved44[6];  // 44-49
    int32_t(ZQ_THISCALL* SetNodeMatrix)(RuntimeInstance* self, RuntimeNode* node, int32_t nine,
                                        const double* matrix, int32_t zero);  // 50
    void* reserved51[17];                                                   // 51-67
    RuntimeNode*(ZQ_THISCALL* GetRootNode)(RuntimeInstance* self);  // 68; null without a scene
    void* reserved69[11];                                           // 69-79
    int32_t(ZQ_THISCALL* RefreshView)(RuntimeInstance* self);       // 80
    // A null path restores the texture's original image.
    int32_t(ZQ_THISCALL* SetTextureSource)(RuntimeInstance* self, int32_t index, const char16_t* path);  // 81
    int32_t(ZQ_THISCALL* GetTextureCount)(RuntimeInstance* self);  // 82: a count
    // Writes a NUL-terminated name into 2048 units; the result is the texture's value.
    int32_t(ZQ_THISCALL* GetTextureName)(RuntimeInstance* self, int32_t index, char16_t* name);  // 83
    int32_t(ZQ_THISCALL* WriteTextureFile)(RuntimeInstance* self, int32_t index, const char16_t* path,
                                           int32_t flag);  // 84
    int32_t(ZQ_THISCALL* QueryTextureImage)(RuntimeInstance* self, int32_t index, RuntimeImage* image);  // 85
    int32_t(ZQ_THISCALL* PrepareTextureExport)(RuntimeInstance* self, int32_t index);  // 86
};
static_assert(offsetof(RuntimeInstanceVtbl, Initialize) == 0 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved1) == 1 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SetTextCallback) == 12 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SetFileOpenCallback) == 13 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved14) == 14 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SetNavigationTool) == 21 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved22) == 22 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, LoadStream) == 24 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved25) == 25 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SetView) == 30 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, RenderSoftware) == 31 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, RenderHardware) == 32 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved33) == 33 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, CompleteLoad) == 34 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved35) == 35 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetRendererCount) == 37 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetRendererInfo) == 38 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SelectRenderer) == 39 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetCurrentRenderer) == 40 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetDefaultRenderer) == 41 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetProperty) == 42 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SetProperty) == 43 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved44) == 44 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SetNodeMatrix) == 50 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved51) == 51 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetRootNode) == 68 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, reserved69) == 69 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, RefreshView) == 80 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, SetTextureSource) == 81 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetTextureCount) == 82 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, GetTextureName) == 83 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, WriteTextureFile) == 84 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, QueryTextureImage) == 85 * 4);
static_assert(offsetof(RuntimeInstanceVtbl, PrepareTextureExport) == 86 * 4);
static_assert(sizeof(RuntimeInstanceVtbl) == 87 * 4);

inline constexpr int32_t kTextureNameUnits = 2048;

// The runtime's object as the module sees it: its first word is the table.
struct RuntimeInstance {
    const RuntimeInstanceVtbl* vtbl;
};
static_assert(offsetof(RuntimeInstance, vtbl) == 0);
static_assert(sizeof(RuntimeInstance) == 4);

// ---- Streams ------------------------------------------------------------------------------------

// A stream's table, in this order. Positions and sizes are bytes. The runtime ends a reference with
// Release and never calls Destroy itself.
struct RuntimeStreamVtbl {
    // Frees the stream's name; bit 0 of `flags` also frees the object's storage.
    void(ZQ_THISCALL* Destroy)(Q7KRuntimeStream* self, uint32_t flags);  // 0
    int32_t(ZQ_THISCALL* AddRef)(Q7KRuntimeStream* self);                // 1: the new count
    int32_t(ZQ_THISCALL* Release)(Q7KRuntimeStream* self);               // 2: the new count; 0 destroys
    void(ZQ_THISCALL* SetName)(Q7KRuntimeStream* self, const char16_t* name);  // 3
    const char16_t*(ZQ_THISCALL* GetName)(Q7KRuntimeStream* self);              // 4: null when unnamed
    // All or nothing: 0 when the read would pass the end.
    uint32_t(ZQ_THISCALL* Read)(Q7KRuntimeStream* self, void* destination, uint32_t count);  // 5
    uint32_t(ZQ_THISCALL* Write)(Q7KRuntimeStream* self, const void* source, uint32_t count);  // 6
    // Origin 1: from the position; 2: size - offset - 1; otherwise: the offset itself.
    uint64_t(ZQ_THISCALL* Seek)(Q7KRuntimeStream* self, int64_t offset, int32_t origin);  // 7
    uint64_t(ZQ_THISCALL* Tell)(Q7KRuntimeStream* self);                                  // 8
    uint64_t(ZQ_THISCALL* Size)(Q7KRuntimeStream* self);  // 9: the length; use this, not Seek(0, 2)
};
static_assert(offsetof(RuntimeStreamVtbl, Destroy) == 0 * 4);
static_assert(offsetof(RuntimeStreamVtbl, AddRef) == 1 * 4);
static_assert(offsetof(RuntimeStreamVtbl, Release) == 2 * 4);
static_assert(offsetof(RuntimeStreamVtbl, SetName) == 3 * 4);
static_assert(offsetof(RuntimeStreamVtbl, GetName) == 4 * 4);
static_assert(offsetof(RuntimeStreamVtbl, Read) == 5 * 4);
static_assert(offsetof(RuntimeStreamVtbl, Write) == 6 * 4);
static_assert(offsetof(RuntimeStreamVtbl, Seek) == 7 * 4);
static_assert(offsetof(RuntimeStreamVtbl, Tell) == 8 * 4);
static_assert(offsetof(RuntimeStreamVtbl, Size) == 9 * 4);
static_assert(sizeof(RuntimeStreamVtbl) == 10 * 4);

#pragma pack(pop)

// A stream object's first word is its table; the rest of the object is the module's.
inline const RuntimeStreamVtbl* StreamTable(Q7KRuntimeStream* stream) {
    return *reinterpret_cast<const RuntimeStreamVtbl* const*>(stream);
}
