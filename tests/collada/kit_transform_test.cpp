/*
 * Checks that node transforms are read from text, turned into matrices, taken apart and written
 * back without changing their meaning. The reading tests load small documents and look at the
 * resulting nodes; the matrix tests call the functions directly; the last test builds a node in
 * memory, writes it and loads the text into a second document. Wherever a document is loaded, the
 * handler is attached first, because the checks afterwards ask it what was reported. Points and
 * matrices are compared within a tolerance, as they come out of float arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/matrix.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada_fixture.h"

namespace {

// Uses EXPECT, so a mismatch reports all the axes that are off. The tolerance is absolute, the
// same for a coordinate of 33 as for one of 0.
void ExpectPoint(const kit::Vector3& actual, const kit::Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One node per transform text; the point (1, 2, 3) carried by each node's local matrix.
TEST(KitTransforms, EveryTypeReadsWithItsColladaMeaning) {
    // The last case fixes the order of composition. Rotating first takes (1, 2, 3) to (-2, 1, 3)
    // and the translation then gives (-1, 1, 3); translating first would end at (-2, 2, 3).
    struct Case {
        const char* element;
        kit::Vector3 expected;
    } cases[] = {
        {"<translate>10 20 30</translate>", {11, 22, 33}},
        {"<rotate>0 0 1 90</rotate>", {-2, 1, 3}},
        {"<rotate>0 0 2 90</rotate>", {-2, 1, 3}},  // the axis is normalised
        {"<scale>2 3 4</scale>", {2, 6, 12}},
        {"<matrix>1 0 0 5  0 1 0 6  0 0 1 7  0 0 0 1</matrix>", {6, 8, 10}},  // translation in the last column
        {"<lookat>0 0 5  0 0 0  0 1 0</lookat>", {1, 2, 8}},                   // looking down -Z from z 5
        {"<lookat>0 0 0  1 0 0  0 1 0</lookat>", {-3, 2, 1}},                  // -Z toward +X, +X to +Z
        {"<skew>45 1 0 0 0 1 0</skew>", {1, 3, 3}},                            // y += tan(45) * x
        {"<translate>1 0 0</translate><rotate>0 0 1 90</rotate>", {-1, 1, 3}}, // the last listed acts first
    };
    std::string nodes;
    // All cases share one document, each in a node named after its index, which is how the loop
    // below finds it again.
    for (size_t i = 0; i < std::size(cases); ++i)
        nodes += "<node id=\"n" + std::to_string(i) + "\">" + cases[i].element + "</node>";
    std::string text = fixture::Dae(fixture::VisualScene(nodes));
    kit::FCDocument document;
    kit::FUErrorSimpleHandler handler;
    document.SetErrorHandler(&handler);
    ASSERT_TRUE(document.LoadFromText(u"", text.c_str(), text.size()));
    ASSERT_FALSE(handler.failed());
    for (size_t i = 0; i < std::size(cases); ++i) {
        kit::FCDSceneNode* node = document.FindSceneNode("n" + std::to_string(i));
        ASSERT_NE(node, nullptr);
        ExpectPoint(kit::TransformPoint(node->CalculateLocalTransform(), {1, 2, 3}), cases[i].expected, cases[i].element);
    }
}

TEST(KitTransforms, ShortTransformsAreLeftOutWithAWarning) {
    std::string text = fixture::Dae(fixture::VisualScene("<node id=\"n\"><translate>1 2</translate><scale>2 2 2</scale></node>"));
    kit::FCDocument document;
    kit::FUErrorSimpleHandler handler;
    document.SetErrorHandler(&handler);
    ASSERT_TRUE(document.LoadFromText(u"", text.c_str(), text.size()));
    // A translate with two numbers instead of three is no failure: the load succeeds and the
    // handler only holds a message. One of the two transforms remains; the test counts it without
    // looking at its type.
    EXPECT_FALSE(handler.failed());
    EXPECT_FALSE(handler.messages().empty());
    ASSERT_EQ(document.FindSceneNode("n")->GetTransformCount(), 1u);
}

TEST(KitTransforms, DegenerateLookAtsGiveFiniteOrthonormalFrames) {
    // Each case leaves a cross product of zero length. Normalising that would divide by zero and
    // fill the matrix with NaN, hence the check on every element.
    struct Case {
        kit::Vector3 eye, target, up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}},   // eye at the target
        {{0, 5, 0}, {0, 0, 0}, {0, 1, 0}},   // up along the view
        {{0, 0, 0}, {0, 0, -1}, {0, 0, 0}},  // no up
    };
    for (const Case& c : cases) {
        kit::Matrix44 m = kit::LookAtMatrix(c.eye, c.target, c.up);
        for (float value : m.m) ASSERT_TRUE(std::isfinite(value));
        // The axes go through as vectors, not points, so the eye position stays out of the result.
        // With the eye at (0, 5, 0) a transformed point would no longer have length 1.
        kit::Vector3 x = kit::TransformVector(m, {1, 0, 0}), y = kit::TransformVector(m, {0, 1, 0});
        EXPECT_NEAR(kit::Length(x), 1.0f, 1e-5f);
        EXPECT_NEAR(kit::Length(y), 1.0f, 1e-5f);
        EXPECT_NEAR(kit::Dot(x, y), 0.0f, 1e-5f);
    }
}

TEST(KitTransforms, DecomposeInvertsScaleEulerAndTranslation) {
    // Several sets of Euler angles can describe one rotation. These cases keep every angle below
    // half a turn and every scale positive, so that the very numbers put in can be expected back.
    struct Case {
        kit::Vector3 scale, radians, translation;
    } cases[] = {
        {{1, 1, 1}, {0.3f, 0.2f, 0.1f}, {1, 2, 3}},
        {{2, 3, 0.5f}, {-1.0f, 0.7f, 2.5f}, {0, 0, 0}},
        {{1, 1, 1}, {0, 0, 0}, {-4, 5, 6}},
    };
    for (const Case& c : cases) {
        // Rotation first, then scale, then translation (column vectors: T * S * R).
        kit::Matrix44 m = kit::Multiply(kit::Multiply(kit::EulerToMatrix(c.radians), kit::ScaleMatrix(c.scale)),
                                        kit::TranslationMatrix(c.translation));
        kit::Vector3 scale, radians, translation;
        // With the scale applied after the rotation, each row of the matrix is a rotation row
        // times one factor. The uneven scale 2, 3, 0.5 tells this order from the opposite one,
        // where the factors sit on the columns.
        kit::Decompose(m, scale, radians, translation);
        ExpectPoint(scale, c.scale, "scale");
        ExpectPoint(radians, c.radians, "radians");
        ExpectPoint(translation, c.translation, "translation");
    }
}

}  // namespace

namespace {

TEST(KitTransforms, EveryTypeIsWrittenAndReadBackWithItsSidAndMatrix) {
    kit::FCDocument document;
    kit::FCDSceneNode* root = document.AddVisualScene();
    root->SetDaeId("DefaultScene");
    kit::FCDSceneNode* node = root->AddChildNode();
    node->SetDaeId("n-node");
    // AddTransform returns the base type, so each cast here must name the class that goes with the
    // type passed in.
    static_cast<kit::FCDTTranslation*>(node->AddTransform(kit::TransformType::kTranslate))->translation = {1, 2, 3};
    auto* rotation = static_cast<kit::FCDTRotation*>(node->AddTransform(kit::TransformType::kRotate));
    rotation->axis = {0, 1, 0};
    rotation->angle = 30;
    static_cast<kit::FCDTScale*>(node->AddTransform(kit::TransformType::kScale))->scale = {2, 3, 4};
    auto* matrix = static_cast<kit::FCDTMatrix*>(node->AddTransform(kit::TransformType::kMatrix));
    matrix->transform = kit::Multiply(kit::RotationMatrix({1, 0, 0}, 10), kit::TranslationMatrix({4, 5, 6}));
    // Only the eye is set; the target and up vector keep their defaults, which must survive the
    // round trip as well. The same goes for the skew's axes.
    auto* lookAt = static_cast<kit::FCDTLookAt*>(node->AddTransform(kit::TransformType::kLookAt));
    lookAt->eye = {1, 1, 1};
    auto* skew = static_cast<kit::FCDTSkew*>(node->AddTransform(kit::TransformType::kSkew));
    skew->angle = 20;
    node->AddTransform(kit::TransformType::kTranslate);  // a second of its type gets a sid of its own
    kit::FCDETechnique* technique = node->GetExtra()->GetDefaultType()->AddTechnique("MAX3D");
    technique->AddParameter("amount", 0.5f);

    std::string text = document.WriteToText();
    // Loading alone would not prove the text valid, so it is held against the schema too.
    EXPECT_EQ(fixture::SchemaErrors(text), "");
    kit::FCDocument back;
    kit::FUErrorSimpleHandler handler;
    back.SetErrorHandler(&handler);
    ASSERT_TRUE(back.LoadFromText(u"", text.c_str(), text.size()));
    ASSERT_FALSE(handler.failed());
    kit::FCDSceneNode* read = back.FindSceneNode("n-node");
    ASSERT_NE(read, nullptr);
    // Has to hold before the loop, which indexes both nodes and the seven sids with one counter.
    ASSERT_EQ(read->GetTransformCount(), node->GetTransformCount());
    // In the order the transforms were added. None was given a sid above: each takes one from its
    // type, and the second translation gets the suffix 2.
    const char* sids[] = {"translate", "rotate", "scale", "matrix", "lookat", "skew", "translate2"};
    for (size_t i = 0; i < read->GetTransformCount(); ++i) {
        EXPECT_EQ(read->GetTransform(i)->GetType(), node->GetTransform(i)->GetType());
        EXPECT_EQ(read->GetTransform(i)->GetSubId(), sids[i]);
    }
    // Comparing the composed matrices checks the values and the order of all seven transforms at
    // once, since most of them give another result when swapped.
    kit::Matrix44 written = node->CalculateLocalTransform(), readBack = read->CalculateLocalTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(readBack[i], written[i], 1e-5f) << i;
    kit::FCDETechnique* extra = read->GetExtra()->GetDefaultType()->FindTechnique("MAX3D");
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(extra->FindParameter("amount"), nullptr);
    EXPECT_FLOAT_EQ(extra->FindParameter("amount")->ToFloat(), 0.5f);
}

}  // namespace
