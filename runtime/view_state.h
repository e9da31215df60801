// What a frame is drawn with: the camera, the image geometry, the light and render settings.
#pragma once

#include <cstdint>

#include "runtime/math3d.h"
#include "runtime/render_modes.h"

namespace rt {

struct Bounds {
    Vec3 min, max;
    bool empty = true;
};

// The camera: placed by `cameraToWorld`, looking down its local -Z with +Y up.
struct View {
    Mat4 cameraToWorld;
    bool orthographic = false;
    double fovRadians = 0.7853981633974483;  // spans the shorter side of the full image
    double inverseZoom = 1.0;                // orthographic: the shorter side spans 1/inverseZoom units
    bool explicitDepth = false;              // use nearDistance and farDistance as given
    double nearDistance = -1, farDistance = -1;
};

// The full image and the rectangle of it that a render call draws.
struct Viewport {
    int32_t fullWidth = 0, fullHeight = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// Pixels of the caller's image, 4 bytes B, G, R, A each.
struct TargetImage {
    int32_t width = 0, height = 0, rowBytes = 0;
    uint8_t* pixels = nullptr;
};

// The runtime's light-mode values: the scene's lights, none, or a built-in scheme.
enum LightMode : int32_t {
    kLightsFromFile = -2, kNoLights = -1, kWhiteLights = 1, kDayLights, kHardLights, kPrimaryColorLights,
    kNightLights, kBlueLights, kRedLights, kCubeLights, kCadLights, kLightFromEye
};

struct RenderSettings {
    View view;
    Viewport viewport;
    double background[4] = {0, 0, 0, 0};  // red, green, blue, alpha in 0..1
    int32_t lightMode = kLightsFromFile;
    int32_t renderMode = kRenderDefault;
    Vec3 fillColor{1, 1, 1};      // of the bounding box's faces
    Vec3 lineColor{0, 0, 0};      // of edges and plain points
    double lineWidth = 1.0;       // pixels, also the size of points
    double modeOpacity = 0.5;     // of the see-through modes' faces
    double creaseDegrees = 80.0;  // illustration edges: where faces meet at a larger angle
    Mat4 modelMatrix;             // applied after every mesh matrix; file lights move with it
    Mat4 lightMatrix;             // orients the light rigs
    Mat4 fileLightTurn;           // moves the file's lights after the model matrix
    // A rig's lights sit on a sphere of this radius around `lightCentre`; at 0 they are
    // directional.
    double lightRadius = 0.0;
    Vec3 lightCentre;
    double rigIntensity = 1.0;
    double ambientFraction = 0.0;  // of the diffuse colour, added to every lit surface
    bool highlights = true;        // false: no light adds a specular highlight
};

}  // namespace rt
