// The block the host hands with each 3D request: its inputs and outputs and, between requests,
// the layer's wrapper. The host owns every byte the module does not name here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_interface/host_services.h"
#include "view3d/pose_math.h"
#include "view3d/view_records.h"

struct BasicSuite;
class RuntimeWrapper;

static_assert(sizeof(void*) == 4, "the request block needs 32-bit pointers");

#pragma pack(push, 4)

struct PixelBufferRecord {
    uint8_t* pixels;
    int32_t rowBytes;
    int32_t height;  // full image height (for a texture: the height asked for)
    int32_t width;   // full image width (for a texture: the width asked for)
    int32_t top;     // the band: rows top to bottom, columns left to right, ends excluded
    int32_t left;
    int32_t bottom;
    int32_t right;
    uint16_t planeMap[4];  // byte of each plane within a pixel
};
static_assert(offsetof(PixelBufferRecord, pixels) == 0);
static_assert(offsetof(PixelBufferRecord, rowBytes) == 4);
static_assert(offsetof(PixelBufferRecord, height) == 8);
static_assert(offsetof(PixelBufferRecord, width) == 12);
static_assert(offsetof(PixelBufferRecord, top) == 16);
static_assert(offsetof(PixelBufferRecord, left) == 20);
static_assert(offsetof(PixelBufferRecord, bottom) == 24);
static_assert(offsetof(PixelBufferRecord, right) == 28);
static_assert(offsetof(PixelBufferRecord, planeMap) == 32);
static_assert(sizeof(PixelBufferRecord) == 40);

struct Render3DRequest {
    Handle pathHandle;       // the document's NUL-terminated UTF-16 path
    Handle sceneDescriptor;  // the layer's scene descriptor, or null
    const BasicSuite* basicSuite;
    void* sourceData;  // a document's bytes, or a 4-byte cell holding a SceneRecord's address
    uint8_t reserved16[4];
    uint32_t sourceSize;  // 4 for a cell
    uint8_t reserved24[4];
    double duration;
    int32_t reserved36;
    uint8_t reserved40[520];
    uint32_t textureCount;
    char16_t** textureNames;     // 2049 units each
    char16_t** texturePngPaths;  // 2048 units each
    int32_t* textureValues;
    uint8_t reserved576[508];
    uint8_t fromFileReader;
    uint8_t reserved1085[7];
    PixelBufferRecord renderTarget;
    uint8_t reserved1132[536];
    PoseRecord cameraPose;
    double fieldOfView;  // degrees
    double scaleX;
    double scaleY;
    double scaleZ;
    PoseRecord modelPose;
    uint8_t orthographic;
    uint8_t reserved2053[3];
    int32_t renderMode;
    int32_t lightScheme;
    double time;
    LightSettings lights;
    double renderColor1[3];
    double renderColor2[3];
    double renderValue1;
    double renderValue2;
    double renderValue3;
    double zoom;
    int16_t halfResolution;
    uint8_t reserved2754[2];
    uint16_t textureIndex;
    uint8_t reserved2758[2];
    char16_t texturePath[2048];
    BoundsRecord currentBounds;
    PixelBufferRecord textureImage;
    uint8_t reserved6968[1048];
    RuntimeWrapper* wrapper;
    uint8_t describedFlag1;
    uint8_t describedFlag2;
    uint16_t renderModeNameCount;
    char16_t** renderModeNames;
    uint16_t lightSchemeNameCount;
    uint8_t reserved8030[2];
    char16_t** lightSchemeNames;
    uint8_t hardwareRendering;
    uint8_t reserved8037[515];
    BoundsRecord loadBounds;
    uint8_t reserved8624[516];
};
static_assert(offsetof(Render3DRequest, pathHandle) == 0);
static_assert(offsetof(Render3DRequest, sceneDescriptor) == 4);
static_assert(offsetof(Render3DRequest, basicSuite) == 8);
static_assert(offsetof(Render3DRequest, sourceData) == 12);
static_assert(offsetof(Render3DRequest, reserved16) == 16);
static_assert(offsetof(Render3DRequest, sourceSize) == 20);
static_assert(offsetof(Render3DRequest, reserved24) == 24);
static_assert(offsetof(Render3DRequest, duration) == 28);
static_assert(offsetof(Render3DRequest, reserved36) == 36);
static_assert(offsetof(Render3DRequest, reserved40) == 40);
static_assert(offsetof(Render3DRequest, textureCount) == 560);
static_assert(offsetof(Render3DRequest, textureNames) == 564);
static_assert(offsetof(Render3DRequest, texturePngPaths) == 568);
static_assert(offsetof(Render3DRequest, textureValues) == 572);
static_assert(offsetof(Render3DRequest, reserved576) == 576);
static_assert(offsetof(Render3DRequest, fromFileReader) == 1084);
static_assert(offsetof(Render3DRequest, reserved1085) == 1085);
static_assert(offsetof(Render3DRequest, renderTarget) == 1092);
static_assert(offsetof(Render3DRequest, reserved1132) == 1132);
static_assert(offsetof(Render3DRequest, cameraPose) == 1668);
static_assert(offsetof(Render3DRequest, fieldOfView) == 1844);
static_assert(offsetof(Render3DRequest, scaleX) == 1852);
static_assert(offsetof(Render3DRequest, scaleY) == 1860);
static_assert(offsetof(Render3DRequest, scaleZ) == 1868);
static_assert(offsetof(Render3DRequest, modelPose) == 1876);
static_assert(offsetof(Render3DRequest, orthographic) == 2052);
static_assert(offsetof(Render3DRequest, reserved2053) == 2053);
static_assert(offsetof(Render3DRequest, renderMode) == 2056);
static_assert(offsetof(Render3DRequest, lightScheme) == 2060);
static_assert(offsetof(Render3DRequest, time) == 2064);
static_assert(offsetof(Render3DRequest, lights) == 2072);
static_assert(offsetof(Render3DRequest, renderColor1) == 2672);
static_assert(offsetof(Render3DRequest, renderColor2) == 2696);
static_assert(offsetof(Render3DRequest, renderValue1) == 2720);
static_assert(offsetof(Render3DRequest, renderValue2) == 2728);
static_assert(offsetof(Render3DRequest, renderValue3) == 2736);
static_assert(offsetof(Render3DRequest, zoom) == 2744);
static_assert(offsetof(Render3DRequest, halfResolution) == 2752);
static_assert(offsetof(Render3DRequest, reserved2754) == 2754);
static_assert(offsetof(Render3DRequest, textureIndex) == 2756);
static_assert(offsetof(Render3DRequest, reserved2758) == 2758);
static_assert(offsetof(Render3DRequest, texturePath) == 2760);
static_assert(offsetof(Render3DRequest, currentBounds) == 6856);
static_assert(offsetof(Render3DRequest, textureImage) == 6928);
static_assert(offsetof(Render3DRequest, reserved6968) == 6968);
static_assert(offsetof(Render3DRequest, wrapper) == 8016);
static_assert(offsetof(Render3DRequest, describedFlag1) == 8020);
static_assert(offsetof(Render3DRequest, describedFlag2) == 8021);
static_assert(offsetof(Render3DRequest, renderModeNameCount) == 8022);
static_assert(offsetof(Render3DRequest, renderModeNames) == 8024);
static_assert(offsetof(Render3DRequest, lightSchemeNameCount) == 8028);
static_assert(offsetof(Render3DRequest, reserved8030) == 8030);
static_assert(offsetof(Render3DRequest, lightSchemeNames) == 8032);
static_assert(offsetof(Render3DRequest, hardwareRendering) == 8036);
static_assert(offsetof(Render3DRequest, reserved8037) == 8037);
static_assert(offsetof(Render3DRequest, loadBounds) == 8552);
static_assert(offsetof(Render3DRequest, reserved8624) == 8624);
static_assert(sizeof(Render3DRequest) == 9140);

#pragma pack(pop)

// Runs request `request` (its low 16 bits, signed) on `block`, which may be null. Answers 0, or
// 0x88DC for a request it does not know or one that failed with an exception.
int16_t DispatchRequest3D(int32_t request, Render3DRequest* block);
