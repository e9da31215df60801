// The runtime's view of a document's camera: an object the COLLADA camera sees above the
// centre of its view is drawn above the centre of the preview, whatever the camera's roll and
// also when it looks straight down.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collada/collada_converter.h"
#include "scene/scene_operations.h"
#include "tests/runtime/instance_fixture.h"

namespace {

constexpr int32_t kSize = 64;

struct Vec {
    double x, y, z;
};

// std::to_string writes six decimals, so the cosine of 30 degrees reaches the document as
// 0.866025, close enough for the pixel limits below.
std::string Triple(Vec v) { return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z); }

// A cube of half-size 0.25 around `at`, seen by a camera placed by a lookat.
std::string Document(Vec eye, Vec target, Vec up, Vec at) {
    // Bits 0, 1 and 2 of the corner number choose the side in x, y and z, so corner 5 is (+, -,
    // +). The triangle indices in the document rely on this order.
    std::string positions;
    for (int corner = 0; corner < 8; ++corner)
        positions += Triple({at.x + ((corner & 1) ? 0.25 : -0.25), at.y + ((corner & 2) ? 0.25 : -0.25),
                             at.z + ((corner & 4) ? 0.25 : -0.25)}) + " ";
    // No up axis is named, so COLLADA's default of Y up applies, and the cases below are written
    // for it. The aspect ratio of 1 matches the square picture.
    return R"(<?xml version="1.0"?><COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
      <library_cameras><camera id="cam"><optics><technique_common><perspective><yfov>40</yfov><aspect_ratio>1</aspect_ratio>
        <znear>0.1</znear><zfar>100</zfar></perspective></technique_common></optics></camera></library_cameras>
      <library_geometries><geometry id="cube"><mesh><source id="p"><float_array id="pa" count="24">)" + positions +
           R"(</float_array><technique_common><accessor source="#pa" count="8" stride="3"/></technique_common></source>
        <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
        <triangles count="12"><input semantic="VERTEX" source="#v" offset="0"/>
          <p>0 1 3 0 3 2 4 6 7 4 7 5 0 4 5 0 5 1 2 3 7 2 7 6 0 2 6 0 6 4 1 5 7 1 7 3</p></triangles></mesh></geometry>
      </library_geometries>
      <library_visual_scenes><visual_scene id="S">
        <node id="c"><lookat>)" + Triple(eye) + " " + Triple(target) + " " + Triple(up) + R"(</lookat><instance_camera url="#cam"/></node>
        <node id="o"><instance_geometry url="#cube"/></node></visual_scene></library_visual_scenes>
      <scene><instance_visual_scene url="#S"/></scene></COLLADA>)";
}

class CameraView : public InstanceTest {
protected:
    // The centre of the drawn pixels, in pixels from the image centre, y growing upwards.
    bool DrawnCentre(const std::string& text, double& x, double& y) {
        ColladaConverter converter;
        InitColladaConverter(&converter);
        SceneRecord* scene = ParseColladaBuffer(&converter, u"/scenes/view.dae", text.data(), static_cast<uint32_t>(text.size()));
        // The converter is finished with before the result is looked at, so the early return for a
        // failed parse leaks nothing; the scene is freed on its own below.
        DestroyColladaConverter(&converter);
        if (scene == nullptr) return false;
        bool loaded = LoadCell(scene);
        // Freed whether or not loading worked, and before the picture is drawn, so drawing has to
        // manage with what the instance took over in LoadCell.
        FreeScene(scene);
        if (!loaded) return false;
        std::vector<uint8_t> image = RenderImage(kSize, kSize);
        double sumX = 0, sumY = 0;
        int drawn = 0;
        for (int32_t row = 0; row < kSize; ++row)
            for (int32_t column = 0; column < kSize; ++column)
                if (image[(static_cast<size_t>(row) * kSize + column) * 4 + 3] != 0) {
                    // Pixel centres are measured, so column 0 counts as -31.5 and row 0, the top
                    // one, as +31.5.
                    sumX += column + 0.5 - kSize / 2.0;
                    sumY += kSize / 2.0 - (row + 0.5);
                    ++drawn;
                }
        // An empty picture would divide by zero below, so it is reported as a failure instead.
        if (drawn == 0) return false;
        x = sumX / drawn;
        y = sumY / drawn;
        return true;
    }
};

TEST_F(CameraView, AnObjectAboveTheColladaViewsCentreIsDrawnAboveThePreviewsCentre) {
    const double s = std::sin(30 * 3.14159265358979323846 / 180), c = std::cos(30 * 3.14159265358979323846 / 180);
    struct Case {
        const char* what;
        Vec eye, target, up;
    } cases[] = {
        {"level", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
        {"rolled 30 degrees one way", {0, 0, 5}, {0, 0, 0}, {-s, c, 0}},
        {"rolled 30 degrees the other way", {0, 0, 5}, {0, 0, 0}, {s, c, 0}},
        {"looking straight down", {0, 5, 0}, {0, 0, 0}, {0, 0, -1}},
        {"looking straight down, turned", {0, 5, 0}, {0, 0, 0}, {1, 0, 0}},
        {"looking straight up", {0, -5, 0}, {0, 0, 0}, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // One unit along the camera's up from the point it looks at.
        double length = std::sqrt(k.up.x * k.up.x + k.up.y * k.up.y + k.up.z * k.up.z);
        Vec above{k.target.x + k.up.x / length, k.target.y + k.up.y / length, k.target.z + k.up.z / length};
        double x = 0, y = 0;
        ASSERT_TRUE(DrawnCentre(Document(k.eye, k.target, k.up, above), x, y));
        // Half the view's height at distance 5 is 5 * tan 20 degrees, about 1.82 units over 32
        // pixels, so the cube should appear some 17 pixels up. A roll applied the wrong way round
        // would still leave it almost 9 pixels up but about 15 to the side, which only the second
        // limit catches.
        EXPECT_GT(y, kSize / 8.0);
        EXPECT_LT(std::fabs(x), 1.5);
    }
}

}  // namespace
