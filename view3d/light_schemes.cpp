/*
 * Keeps the fixed names and runtime values of the light schemes and render modes, hands out heap
 * copies of the names, and compares two sets of light settings. Both list functions go through
 * CopyNames, and FreeNameList releases what it built, including a list abandoned half way. Names
 * and values are matched by index alone, so an entry added or moved in one table needs the same
 * change in its partner.
 */
#include "view3d/light_schemes.h"

#include <cstdlib>
#include <cstring>

namespace {

// Room for a name with its terminator. A longer literal does not compile, and the unused units of
// a row are zero, which ends the scan in CopyNames.
constexpr int kNameUnits = 256;

const char16_t kLightSchemeNames[kLightSchemeCount][kNameUnits] = {
    u"$$$/Zorvane3DPlugin/LightScheme/LightsFromFile=Lights From File",
    u"$$$/Zorvane3DPlugin/LightScheme/NoLights=No Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/WhiteLights=White Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/DayLights=Day Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/HardLights=Hard Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/PrimaryColorLights=Primary Color Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/NightLights=Night Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/BlueLights=Blue Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/RedLights=Red Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/CubeLights=Cube Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/CADOptimizedLights=CAD Optimized Lights",
    u"$$$/Zorvane3DPlugin/LightScheme/SingleLightFromEye=Single Light From Eye",
};

const char16_t kRenderModeNames[kRenderModeCount][kNameUnits] = {
    u"$$$/Zorvane3DPlugin/RenderMode/Default=Default",
    u"$$$/Zorvane3DPlugin/RenderMode/Bounds=Bounding Box",
    u"$$$/Zorvane3DPlugin/RenderMode/TransparentBoundsBox=Transparent Bounding Box",
    u"$$$/Zorvane3DPlugin/RenderMode/TransparentBoundingBoxOutline=Transparent Bounding Box Outline",
    u"$$$/Zorvane3DPlugin/RenderMode/Vertices=Vertices",
    u"$$$/Zorvane3DPlugin/RenderMode/ShadedVertices=Shaded Vertices",
    u"$$$/Zorvane3DPlugin/RenderMode/Wireframe=Wireframe",
    u"$$$/Zorvane3DPlugin/RenderMode/ShadedWireframe=Shaded Wireframe",
    u"$$$/Zorvane3DPlugin/RenderMode/Solid=Solid",
    u"$$$/Zorvane3DPlugin/RenderMode/Transparent=Transparent",
    u"$$$/Zorvane3DPlugin/RenderMode/SolidWireframe=Solid Wireframe",
    u"$$$/Zorvane3DPlugin/RenderMode/TransparentWireframe=Transparent Wireframe",
    u"$$$/Zorvane3DPlugin/RenderMode/LineIllustration=Line Illustration",
    u"$$$/Zorvane3DPlugin/RenderMode/SolidOutline=Solid Outline",
    u"$$$/Zorvane3DPlugin/RenderMode/ShadedIllustration=Shaded Illustration",
    u"$$$/Zorvane3DPlugin/RenderMode/HiddenWireframe=Hidden Wireframe",
};

// Clears the result first, so a failure leaves the caller with null and 0 and nothing to free.
uint16_t CopyNames(const char16_t (*table)[kNameUnits], uint32_t count, char16_t*** names) {
    *names = nullptr;
    auto** list = static_cast<char16_t**>(std::calloc(count, sizeof(char16_t*)));
    if (list == nullptr) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        size_t units = 0;
        while (table[i][units] != 0) ++units;
        list[i] = static_cast<char16_t*>(std::malloc((units + 1) * sizeof(char16_t)));
        if (list[i] == nullptr) {
            // Just the first i entries have been filled: a failure at i = 3 frees names 0 to 2 and
            // then the array.
            FreeNameList(list, static_cast<uint16_t>(i));
            return 0;
        }
        std::memcpy(list[i], table[i], (units + 1) * sizeof(char16_t));
    }
    *names = list;
    return static_cast<uint16_t>(count);
}

}  // namespace

// Indexed by scheme, and not a plain offset: the values skip 0, so index 1 gives -1 and index 2
// gives 1.
const int32_t kLightModeTable[kLightSchemeCount] = {-2, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const int16_t kRenderModeTable[kRenderModeCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// SetLights stores new settings and recomputes the orientation only when this answers true, so a
// field left out here could change without taking effect. Flags are compared by raw value: 1 and 2
// differ even where SetLights sends both as 1.
bool LightSettingsDiffer(const LightSettings& a, const LightSettings& b) {
    for (int i = 0; i < 6; ++i) {
        if (!(a.lightValues[i] == b.lightValues[i])) return true;
    }
    if (!(a.distance == b.distance) || !(a.lightAngle1 == b.lightAngle1) || !(a.lightAngle2 == b.lightAngle2) ||
        !(a.lightFactor == b.lightFactor)) {
        return true;
    }
    return a.axisMode != b.axisMode || a.lightFlag1 != b.lightFlag1 || a.flipped != b.flipped ||
           a.lightFlag3 != b.lightFlag3 || a.lightFlag4 != b.lightFlag4;
}

uint16_t ListLightSchemeNames(char16_t*** names) { return CopyNames(kLightSchemeNames, kLightSchemeCount, names); }

uint16_t ListRenderModeNames(char16_t*** names) { return CopyNames(kRenderModeNames, kRenderModeCount, names); }

// The count must be the one returned with the list, since the array carries no length or end mark
// of its own.
void FreeNameList(char16_t** names, uint16_t count) {
    if (names == nullptr) return;
    for (uint16_t i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}
