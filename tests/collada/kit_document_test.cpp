#include <gtest/gtest.h>

#include <string>

#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/scene_node.h"

namespace {

struct Loaded {
    kit::FUErrorSimpleHandler handler;
    kit::FCDocument document;
    bool result = false;
    explicit Loaded(const std::string& text) {
        document.SetErrorHandler(&handler);
        result = document.LoadFromText(u"", text.c_str(), text.size());
    }
};

const char kNested[] = R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
 <library_visual_scenes><visual_scene id="S">
  <node id="a"><translate>1 0 0</translate>
   <node id="b"><translate>1 0 0</translate>
    <node id="c"><translate>1 0 0</translate></node></node></node>
 </visual_scene></library_visual_scenes>
 <scene><instance_visual_scene url="#S"/></scene>
</COLLADA>)";

TEST(KitDocument, NestedTranslationsAddUpInTheWorldMatrix) {
    Loaded loaded(kNested);
    ASSERT_TRUE(loaded.result);
    ASSERT_FALSE(loaded.handler.failed());
    kit::FCDSceneNode* root = loaded.document.GetVisualSceneRoot();
    ASSERT_NE(root, nullptr);
    kit::FCDSceneNode* c = loaded.document.FindSceneNode("c");
    ASSERT_NE(c, nullptr);
    kit::Matrix44 world = c->CalculateWorldTransform();
    EXPECT_FLOAT_EQ(world[12], 3.0f);
    EXPECT_FLOAT_EQ(world[13], 0.0f);
}

TEST(KitDocument, MalformedTextAndWrongRootAreErrors) {
    for (const char* text : {"<COLLADA><library_cameras></COLLADA>", "<?xml version=\"1.0\"?><other/>"}) {
        Loaded loaded(text);
        EXPECT_TRUE(loaded.handler.failed()) << text;
    }
}

}  // namespace
