// Where the light record's matrix puts the lights. The view service sends the rig's orientation
// about the scene's load centre times the model's own placement; the runtime takes both apart
// again, so the file's lights turn with the rig and everything follows the model.
#pragma once

#include "runtime/math3d.h"

namespace rt {

struct LightPlacement {
    Mat4 rig;           // rig space to the scene
    Vec3 centre;        // the load centre where the model puts it now
    double radius = 0;  // of the rig's sphere; 0 for directional lights
    Mat4 fileLights;    // turns the file's lights after the model matrix
};

// `lightMatrix` as it was set while the model matrix was `modelWhenSet`; the model matrix is
// `modelNow`, which moved the load centre `loadCentre` to where it is.
LightPlacement PlaceLights(const Mat4& lightMatrix, const Mat4& modelNow, const Mat4& modelWhenSet, Vec3 loadCentre);

}  // namespace rt
