// The records the host exchanges with the view operations: light settings and bounds.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

// Packing to 4 lets the record start at any multiple of 4, though it holds doubles. Ten doubles
// take 80 bytes, axisMode 2, the four flags 4 and the extra bytes 514, which makes 600.
struct LightSettings {
    double lightValues[6];
    double distance;     // sphere radius, percent of half the load bounds' diagonal
    double lightAngle1;  // degrees
    double lightAngle2;  // degrees
    double lightFactor;
    int16_t axisMode;  // 0, 1 or 2
    uint8_t lightFlag1;
    uint8_t flipped;
    uint8_t lightFlag3;
    uint8_t lightFlag4;
    uint8_t lightSettingsExtra[514];  // carried with the record, never read
};
// The host shares this layout, so a moved field must stop the build. A field added before
// lightSettingsExtra has to come out of its 514 bytes.
static_assert(offsetof(LightSettings, lightValues) == 0);
static_assert(offsetof(LightSettings, distance) == 48);
static_assert(offsetof(LightSettings, lightAngle1) == 56);
static_assert(offsetof(LightSettings, lightAngle2) == 64);
static_assert(offsetof(LightSettings, lightFactor) == 72);
static_assert(offsetof(LightSettings, axisMode) == 80);
static_assert(offsetof(LightSettings, lightFlag1) == 82);
static_assert(offsetof(LightSettings, flipped) == 83);
static_assert(offsetof(LightSettings, lightFlag3) == 84);
static_assert(offsetof(LightSettings, lightFlag4) == 85);
static_assert(offsetof(LightSettings, lightSettingsExtra) == 86);
static_assert(sizeof(LightSettings) == 600);

// Grouped by axis, whereas the wrapper keeps separate min, max and centre arrays, so the values
// must be copied one by one and not as a block. Nine doubles make 72 bytes.
struct BoundsRecord {
    double minX, maxX, centreX;
    double minY, maxY, centreY;
    double minZ, maxZ, centreZ;
};
static_assert(offsetof(BoundsRecord, minX) == 0);
static_assert(offsetof(BoundsRecord, maxX) == 8);
static_assert(offsetof(BoundsRecord, centreX) == 16);
static_assert(offsetof(BoundsRecord, minY) == 24);
static_assert(offsetof(BoundsRecord, maxY) == 32);
static_assert(offsetof(BoundsRecord, centreY) == 40);
static_assert(offsetof(BoundsRecord, minZ) == 48);
static_assert(offsetof(BoundsRecord, maxZ) == 56);
static_assert(offsetof(BoundsRecord, centreZ) == 64);
static_assert(sizeof(BoundsRecord) == 72);

#pragma pack(pop)
