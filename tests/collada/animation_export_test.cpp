// Key-frame sets exported as curves on node transforms and camera fields of view, written,
// checked against the schema and imported again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "animation_test_support.h"
#include "collada_fixture.h"
#include "collada/kit/animation.h"
#include "collada/kit/camera.h"
#include "collada/kit/light.h"
#include "collada/kit/transform.h"

namespace {

using animation_test::Converter;

// Short form for a key in brace lists: {15, 4, 5, 6, 0, 0.5} is frame 15, vector (4, 5, 6), angle
// or value 0 and tension 0.5.
struct Key {
    double frame;
    double x, y, z;  // vector, or for rotations the axis
    // One slot for two uses: the angle in radians on a rotation track, or the value on a
    // field-of-view track. The flags given to Track choose which.
    double angleOrValue = 0;
    double tension = 0, continuity = 0, bias = 0;
};

// With neither flag set, angleOrValue is not copied, so position and scale keys may leave it at 0.
KeyTrack* Track(const std::vector<Key>& keys, bool rotation = false, bool fov = false) {
    KeyTrack* track = NewKeyTrack(0, static_cast<int32_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyFrame& k = track->keys[i];
        k.frame = keys[i].frame;
        k.vectorX = keys[i].x, k.vectorY = keys[i].y, k.vectorZ = keys[i].z;
        if (rotation) k.angle = keys[i].angleOrValue;
        if (fov) k.value = keys[i].angleOrValue;
        k.tension = keys[i].tension, k.continuity = keys[i].continuity, k.bias = keys[i].bias;
    }
    return track;
}

// A scene export of lights and cameras as the scene export leaves it: nodes under DefaultScene
// with one placement each, and the record of what became of each name.
class Exported : public Converter {
public:
    // The visual scene must exist before a light or camera is added, since AddNode hangs each node
    // under it.
    Exported() {
        root = document().AddVisualScene();
        root->SetDaeId("DefaultScene");
    }
    kit::FCDSceneNode* AddLight(const char* name, const kit::Matrix44* placement) {
        kit::FCDLight* light = document().GetLightLibrary().AddEntity();
        // The object and its node get different ids, "-object" here and "-node" in AddNode, so a
        // channel target shows which of the two is animated.
        light->SetDaeId(std::string(name) + "-object");
        return AddNode(name, light, placement);
    }
    kit::FCDSceneNode* AddCamera(const char* name, const kit::Matrix44* placement) {
        kit::FCDCamera* camera = document().GetCameraLibrary().AddEntity();
        camera->SetDaeId(std::string(name) + "-object");
        camera->SetFovY(45);
        return AddNode(name, camera, placement);
    }
    // Both name fields get the same text, so these tests do not tell which of them a lookup uses.
    // The returned set has no tracks until the test appends some.
    KeyFrameSet* AddSet(const char* name, int32_t kind) {
        KeyFrameSet* set = NewKeyFrameSet();
        std::strncpy(set->name, name, 79);
        std::strncpy(set->instanceName, name, 79);
        set->kind = kind;
        AppendToList(&scene()->keyFrameSets, set);
        return set;
    }
    void ExportAll() {
        // Results are kept in the order of the sets, so the tests can match animations[i] to the
        // set added at place i.
        for (KeyFrameSet* set : Sets()) animations.push_back(exporter().ExportKeyFrameSet(set));
    }
    std::string Text() { return document().WriteToText(); }

    kit::FCDSceneNode* root;
    std::vector<kit::FCDAnimation*> animations;

private:
    kit::FCDSceneNode* AddNode(const char* name, kit::FCDEntity* entity, const kit::Matrix44* placement) {
        kit::FCDSceneNode* node = root->AddChildNode();
        node->SetDaeId(std::string(name) + "-node");
        // A null placement adds no transform at all, which is a different case from a matrix
        // holding the identity.
        if (placement) static_cast<kit::FCDTMatrix*>(node->AddTransform(kit::TransformType::kMatrix))->transform = *placement;
        node->AddInstance(entity);
        // Filled by hand, since no scene export runs for these documents.
        sceneExporter().exported.push_back({nullptr, name, node, entity});
        return node;
    }
};

// The group is a child animation, such as position or rotation, and the channel a component within
// it: 0 to 2 for x, y and z, and 3 for a rotation's angle. A missing step gives null, so a test
// can assert on the result instead of crashing.
kit::FCDAnimationCurve* CurveOf(kit::FCDAnimation* animation, size_t group, size_t channel) {
    kit::FCDAnimation* child = animation ? animation->GetChild(group) : nullptr;
    kit::FCDAnimationChannel* c = child ? child->GetChannel(channel) : nullptr;
    return c ? c->GetCurve(0) : nullptr;
}

kit::Matrix44 Moved(float x, float y, float z) { return kit::TranslationMatrix({x, y, z}); }

// Sets without any tracks still change their nodes: the single matrix, or the absence of one, must
// become a translate, a scale and a rotate in that order.
TEST(AnimationExport, StaticPlacementBecomesTranslateScaleRotate) {
    kit::Matrix44 moved = Moved(1, 2, 3);
    // The scale is the same on all axes, so turning and scaling give the same matrix in either
    // order.
    kit::Matrix44 turned = kit::Multiply(kit::RotationMatrix({0, 0, 1}, 90), kit::ScaleMatrix({2, 2, 2}));
    Exported e;
    kit::FCDSceneNode* a = e.AddLight("a", &moved);
    kit::FCDSceneNode* b = e.AddLight("b", &turned);
    kit::FCDSceneNode* c = e.AddLight("c", nullptr);  // no transform: the identity
    for (const char* name : {"a", "b", "c"}) e.AddSet(name, kKeyFrameSetNode);
    e.ExportAll();
    // Nodes a and c are not turned; for them the expected axis is z with an angle of 0.
    const struct {
        kit::FCDSceneNode* node;
        kit::Vector3 translation, scale, axis;
        float angle;
    } cases[] = {
        {a, {1, 2, 3}, {1, 1, 1}, {0, 0, 1}, 0},
        {b, {0, 0, 0}, {2, 2, 2}, {0, 0, 1}, 90},
        {c, {0, 0, 0}, {1, 1, 1}, {0, 0, 1}, 0},
    };
    for (const auto& k : cases) {
        // Exactly three means the matrix was replaced and not kept beside its parts. The count is
        // asserted first because the lines below fetch transforms by index.
        ASSERT_EQ(k.node->GetTransformCount(), 3u);
        auto* t = static_cast<kit::FCDTTranslation*>(k.node->GetTransform(0));
        auto* s = static_cast<kit::FCDTScale*>(k.node->GetTransform(1));
        auto* r = static_cast<kit::FCDTRotation*>(k.node->GetTransform(2));
        // The static casts above check nothing, so the types are asserted before any member of the
        // cast objects is read.
        ASSERT_EQ(t->GetType(), kit::TransformType::kTranslate);
        ASSERT_EQ(s->GetType(), kit::TransformType::kScale);
        ASSERT_EQ(r->GetType(), kit::TransformType::kRotate);
        EXPECT_TRUE(kit::IsEquivalent(t->translation, k.translation));
        EXPECT_TRUE(kit::IsEquivalent(s->scale, k.scale));
        EXPECT_TRUE(kit::IsEquivalent(r->axis, k.axis));
        EXPECT_NEAR(r->angle, k.angle, 1e-4f);
    }
    // With no tracks to turn into curves, the animations stay without children.
    for (kit::FCDAnimation* animation : e.animations) EXPECT_EQ(animation->GetChildrenCount(), 0u);
}

// Frames 0, 15 and 30 must become 0, 0.5 and 1 second. The tracks also cover mixed interpolation,
// a second track that is ignored and rotation keys with no axis.
TEST(AnimationExport, KeysBecomeCurvesAtThirtyFramesPerSecond) {
    kit::Matrix44 moved = Moved(1, 2, 3);
    Exported e;
    e.AddLight("a", &moved);
    KeyFrameSet* set = e.AddSet("a", kKeyFrameSetNode);
    // Only the middle key has a tension, and that alone makes it Bezier; the keys at 0 and 30 stay
    // linear.
    AppendToList(&set->positionTracks, Track({{0, 1, 2, 3}, {15, 4, 5, 6, 0, 0.5}, {30, 7, 8, 9}}));
    AppendToList(&set->positionTracks, Track({{0, 0, 0, 0}, {99, 9, 9, 9}}));  // only the first track counts
    // The middle angle of 1.5707963 radians is a quarter turn, expected below as 90 degrees. The
    // outer keys have a zero axis.
    AppendToList(&set->rotationTracks, Track({{0, 0, 0, 0, 0}, {15, 0, 0, 1, 1.5707963}, {30, 0, 0, 0, 0}}, true));
    e.ExportAll();
    kit::FCDAnimation* animation = e.animations[0];
    ASSERT_EQ(animation->GetChildrenCount(), 2u);  // position and rotation; no scale track
    kit::FCDAnimationCurve* x = CurveOf(animation, 0, 0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->keyTimes, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(x->keyValues, (std::vector<float>{1, 4, 7}));
    EXPECT_EQ(x->interpolations, (std::vector<kit::Interpolation>{kit::Interpolation::kLinear, kit::Interpolation::kBezier,
                                                                   kit::Interpolation::kLinear}));
    // With one Bezier key every key gets tangents; the linear ones the thirds of their chords.
    ASSERT_TRUE(x->HasTangents());
    // The first chord runs from 1 at 0 s to 4 at 0.5 s. A third of it is 0.5 / 3 s in time and 1
    // in value, so the out tangent lies at value 1 + 1 = 2.
    EXPECT_NEAR(x->outTangents[0].x, 0.5f / 3, 1e-6f);
    EXPECT_NEAR(x->outTangents[0].y, 2, 1e-5f);
    // Halfway between 1 and 4 is 2.5: the first stretch must still run as a line although its keys
    // now have tangents.
    EXPECT_NEAR(x->Evaluate(0.25f), 2.5f, 0.05f);
    // Three axis channels and one angle channel.
    ASSERT_EQ(animation->GetChild(1)->GetChannelCount(), 4u);
    kit::FCDAnimationCurve* angle = CurveOf(animation, 1, 3);
    EXPECT_NEAR(angle->keyValues[1], 90, 1e-4f);
    kit::FCDAnimationCurve* axisZ = CurveOf(animation, 1, 2);
    EXPECT_EQ(axisZ->keyValues, (std::vector<float>{1, 1, 1}));  // zero axes take the nearest one
    EXPECT_EQ(set->rotationTracks->keys[0].vectorZ, 0);        // on a copy: the records stay
    EXPECT_EQ(e.Text().find("library_animations") != std::string::npos, true);
}

// The expected degrees fit 2 * atan(5 / value): 5 gives 2 * atan(1) = 90, 50 gives 2 * atan(0.1) =
// 11.421185, and 0 gives the limit of 180.
TEST(AnimationExport, FieldOfViewKeysAreBezierDegrees) {
    Exported e;
    e.AddCamera("cam", nullptr);
    KeyFrameSet* set = e.AddSet("cam", kKeyFrameSetCameraFov);
    AppendToList(&set->fovTracks, Track({{0, 0, 0, 0, 5}, {30, 0, 0, 0, 50}, {60, 0, 0, 0, 0}}, false, true));
    e.ExportAll();
    kit::FCDAnimationCurve* curve = CurveOf(e.animations[0], 0, 0);
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(curve->keyValues[0], 90, 1e-4f);
    EXPECT_NEAR(curve->keyValues[1], 11.421185f, 1e-4f);
    EXPECT_NEAR(curve->keyValues[2], 180, 1e-4f);
    // These keys have no tension, continuity or bias, yet all are Bezier, unlike plain position
    // keys, which stay linear.
    for (kit::Interpolation interpolation : curve->interpolations) EXPECT_EQ(interpolation, kit::Interpolation::kBezier);
    EXPECT_TRUE(curve->HasTangents());
    // The channel aims at the camera object and not at the node that places it.
    EXPECT_NE(e.Text().find("target=\"cam-object/yfov\""), std::string::npos);
}

// Five sets of which only the first can be exported. The others have another kind, an unknown
// name, a light where a camera is needed, and a node that an earlier set has already animated.
TEST(AnimationExport, SetsFindWhatWasExportedOrNothing) {
    kit::Matrix44 moved = Moved(1, 2, 3);
    Exported e;
    kit::FCDSceneNode* spaced = e.AddLight("My Lamp", &moved);  // its node id became My_Lamp-node
    kit::FCDSceneNode* other = e.AddLight("other", &moved);
    KeyFrameSet* set = e.AddSet("My Lamp", kKeyFrameSetNode);
    AppendToList(&set->positionTracks, Track({{0, 0, 0, 0}, {30, 1, 1, 1}}));
    e.AddSet("other", 3);       // another kind: an empty animation, the node untouched
    e.AddSet("nobody", kKeyFrameSetNode);
    e.AddSet("other", kKeyFrameSetCameraFov);  // not a camera
    KeyFrameSet* again = e.AddSet("My Lamp", kKeyFrameSetNode);  // the node is animated already
    AppendToList(&again->positionTracks, Track({{0, 5, 5, 5}, {30, 6, 6, 6}}));
    e.ExportAll();
    // A set that finds nothing still gives an animation, so the count matches the sets and the
    // indices below stay in step.
    ASSERT_EQ(e.animations.size(), 5u);
    EXPECT_EQ(spaced->GetDaeId(), "My_Lamp-node");
    EXPECT_EQ(e.animations[0]->GetChildrenCount(), 1u);
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(e.animations[i]->GetChildrenCount(), 0u) << i;
    // The placed matrix was split into three transforms here, while the node no set could animate
    // keeps its one matrix.
    EXPECT_EQ(spaced->GetTransformCount(), 3u);
    EXPECT_EQ(other->GetTransformCount(), 1u);
    std::string text = e.Text();
    EXPECT_NE(text.find("target=\"My_Lamp-node/translate.X\""), std::string::npos);
    if (animation_test::HaveSchema()) EXPECT_EQ(animation_test::SchemaComplaint(text), "");  // empty animations are not written
}

// Takes node and field-of-view sets through text and a second converter, then compares kinds, key
// counts, frames and values with the originals.
TEST(AnimationExport, WrittenSceneValidatesAndImportsAgainWithItsKeys) {
    kit::Matrix44 placed = kit::Multiply(kit::RotationMatrix({1, 0, 0}, 30), Moved(4, 5, 6));
    Exported e;
    e.AddLight("lamp", &placed);
    e.AddCamera("cam", &placed);
    KeyFrameSet* lamp = e.AddSet("lamp", kKeyFrameSetNode);
    // Frames 7 and 1927 are 0.2333... and 64.2333... seconds, which have no exact float form, so
    // the import has to get back to whole frames from rounded times. The second key also carries
    // tension, continuity and bias.
    AppendToList(&lamp->positionTracks, Track({{0, 1, 2, 3}, {7, 1.5, 2.5, 3.5, 0, 0.5, 0.2, 0.1}, {21, -1, 0.1, 7}, {1927, 0, 0, 0}}));
    AppendToList(&lamp->scaleTracks, Track({{0, 1, 1, 1}, {7, 2, 2, 2}, {21, 1, 3, 1}, {1927, 1, 1, 1}}));
    // The first key has no axis and no angle, so its axis has to be supplied by the export.
    AppendToList(&lamp->rotationTracks,
                 Track({{0, 0, 0, 0, 0}, {7, 0, 0.6, 0.8, 1.25}, {21, 1, 0, 0, 0.5, 0.5}, {1927, 0, 1, 0, 3}}, true));
    KeyFrameSet* cam = e.AddSet("cam", kKeyFrameSetNode);
    AppendToList(&cam->positionTracks, Track({{3, 0, 0, 0}, {9, 0, 1, 0}}));
    KeyFrameSet* fov = e.AddSet("cam", kKeyFrameSetCameraFov);
    AppendToList(&fov->fovTracks, Track({{0, 0, 0, 0, 5}, {10, 0, 0, 0, 8.660254, 0.5}, {31, 0, 0, 0, 20, 0, 0.5}, {40, 0, 0, 0, 30}},
                                        false, true));
    e.ExportAll();
    std::string text = e.Text();
    // A document the schema rejects ends the test here, with its text in the message, before
    // anything is imported.
    if (animation_test::HaveSchema()) ASSERT_EQ(animation_test::SchemaComplaint(text), "") << text;

    // A converter of its own, so what comes back can only have come from the text.
    Converter back;
    ASSERT_TRUE(back.Load(text));
    back.ImportAll();
    std::vector<KeyFrameSet*> sets = back.Sets();
    ASSERT_EQ(sets.size(), 3u);
    // In the order the sets were added; the import must return them in that order for the
    // comparison by index to hold.
    const KeyFrameSet* originals[] = {lamp, cam, fov};
    for (size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(sets[s]->kind, originals[s]->kind);
        // Rotation tracks are left out here because the axis of their first key is meant to differ
        // from the original; they are compared on their own below.
        KeyTrack* const before[] = {originals[s]->positionTracks, originals[s]->scaleTracks, originals[s]->fovTracks};
        KeyTrack* const after[] = {sets[s]->positionTracks, sets[s]->scaleTracks, sets[s]->fovTracks};
        for (int t = 0; t < 3; ++t) {
            // Only tracks the original has are compared: the camera's node set, for one, has no
            // scale track.
            if (before[t] == nullptr) continue;
            ASSERT_NE(after[t], nullptr);
            ASSERT_EQ(after[t]->keyCount, before[t]->keyCount);
            for (int32_t k = 0; k < before[t]->keyCount; ++k) {
                const KeyFrame& b = before[t]->keys[k];
                const KeyFrame& a = after[t]->keys[k];
                // Frames must match exactly, while the values below get a tolerance.
                EXPECT_EQ(a.frame, b.frame) << t << " " << k;
                // The tolerance grows with the largest number in the key: for a value of 30 it is
                // 4e-6 * 30 = 1.2e-4, and for numbers up to 1 it stays at 4e-6.
                double scale = std::max({1.0, std::fabs(b.vectorX), std::fabs(b.vectorY), std::fabs(b.vectorZ), std::fabs(b.value)});
                EXPECT_NEAR(a.vectorX, b.vectorX, 4e-6 * scale) << t << " " << k;
                EXPECT_NEAR(a.vectorY, b.vectorY, 4e-6 * scale) << t << " " << k;
                EXPECT_NEAR(a.vectorZ, b.vectorZ, 4e-6 * scale) << t << " " << k;
                EXPECT_NEAR(a.value, b.value, 4e-6 * scale) << t << " " << k;
            }
        }
    }
    // Rotations come back as the same turns; the zero-angle first key takes the next axis.
    const KeyTrack* rotations = sets[0]->rotationTracks;
    ASSERT_NE(rotations, nullptr);
    ASSERT_EQ(rotations->keyCount, 4);
    // The first row repeats the second, (0, 0.6, 0.8), because the first key had no axis of its
    // own.
    const double axes[][3] = {{0, 0.6, 0.8}, {0, 0.6, 0.8}, {1, 0, 0}, {0, 1, 0}};
    const double angles[] = {0, 1.25, 0.5, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(rotations->keys[k].angle, angles[k], 1e-5) << k;
        EXPECT_NEAR(rotations->keys[k].vectorX, axes[k][0], 1e-5) << k;
        EXPECT_NEAR(rotations->keys[k].vectorY, axes[k][1], 1e-5) << k;
        EXPECT_NEAR(rotations->keys[k].vectorZ, axes[k][2], 1e-5) << k;
    }
    // Tension and continuity of inner keys survive the field-of-view curve's tangents.
    EXPECT_NEAR(sets[2]->fovTracks->keys[1].tension, 0.5, 1e-4);
    EXPECT_NEAR(sets[2]->fovTracks->keys[2].continuity, 0.5, 1e-4);
}

// Holds what the converter test must give back. The destructor also runs when a failed ASSERT
// leaves the test early, so both scenes, the converter and the written file are cleaned up on that
// way out too.
struct ConverterRun {
    ColladaConverter converter;
    SceneRecord* scene = SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))));
    SceneRecord* back = nullptr;
    // Named after the running test, so tests using this struct do not write to the same file.
    std::string file = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".dae";
    ConverterRun() { InitColladaConverter(&converter); }
    ~ConverterRun() {
        FreeScene(back);
        FreeScene(scene);
        ClearColladaConverter(&converter);
        std::remove(file.c_str());
    }
};

// The whole way through the converter: records to a file and back. It needs the scene export
// and the visual-scene walk, and skips while the written document has no nodes.
TEST(AnimationExport, SceneWithAnimationsSurvivesTheConverter) {
    ConverterRun run;
    SceneRecord* scene = run.scene;
    LightRecord* light = NewLightRecord(scene);
    std::strcpy(light->name, "lamp");
    light->type = kLightPoint;
    light->positionX = 1, light->positionY = 2, light->positionZ = 3;
    light->colorRed = light->colorGreen = light->colorBlue = 1;
    light->multiplier = 1;
    CameraRecord* camera = NewCameraRecord(scene);
    std::strcpy(camera->name, "cam");
    camera->positionZ = 10;
    camera->lens = 45;
    camera->aspectRatio = 1;
    // Returns the new set so that a track can be appended to it in the same statement.
    auto addSet = [&](const char* name, int32_t kind) {
        KeyFrameSet* set = NewKeyFrameSet();
        std::strcpy(set->name, name);
        std::strcpy(set->instanceName, name);
        set->kind = kind;
        AppendToList(&scene->keyFrameSets, set);
        return set;
    };
    // The first key equals the light's placement (1, 2, 3), and the camera's first key equals its
    // placement (0, 0, 10).
    AppendToList(&addSet("lamp", kKeyFrameSetNode)->positionTracks, Track({{0, 1, 2, 3}, {13, 4, 5, 6}, {21, 7, 8, 9}}));
    AppendToList(&addSet("cam", kKeyFrameSetNode)->positionTracks, Track({{0, 0, 0, 10}, {45, 0, 1, 10}}));
    AppendToList(&addSet("cam", kKeyFrameSetCameraFov)->fovTracks, Track({{0, 0, 0, 0, 5}, {45, 0, 0, 0, 12}}, false, true));

    // Widens the name byte by byte, which is right only for ASCII; the name comes from the test's
    // identifier.
    std::u16string path(run.file.begin(), run.file.end());
    ASSERT_TRUE(WriteColladaFile(&run.converter, path.c_str(), scene));
    std::ifstream in(run.file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("<node"), std::string::npos);
    if (animation_test::HaveSchema()) EXPECT_EQ(animation_test::SchemaComplaint(text), "");
    // Stored in the run at once, so it is freed even when an assertion below ends the test.
    run.back = ParseColladaBuffer(&run.converter, path.c_str(), text.data(), static_cast<uint32_t>(text.size()));
    SceneRecord* back = run.back;
    ASSERT_NE(back, nullptr);
    const KeyFrameSet* before = scene->keyFrameSets;
    const KeyFrameSet* after = back->keyFrameSets;
    // Both lists are walked in step. The null check inside finds a list that came back too short,
    // and the check after the loop one that came back too long.
    for (; before != nullptr; before = before->next, after = after->next) {
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->kind, before->kind);
        // The kind decides which track a set is compared by: positions for a node, field of view
        // for a camera.
        const KeyTrack* b = before->kind == kKeyFrameSetNode ? before->positionTracks : before->fovTracks;
        const KeyTrack* a = after->kind == kKeyFrameSetNode ? after->positionTracks : after->fovTracks;
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->keyCount, b->keyCount);
        for (int32_t k = 0; k < b->keyCount; ++k) {
            EXPECT_EQ(a->keys[k].frame, b->keys[k].frame);
            EXPECT_NEAR(a->keys[k].vectorX, b->keys[k].vectorX, 1e-5);
            EXPECT_NEAR(a->keys[k].vectorY, b->keys[k].vectorY, 1e-5);
            EXPECT_NEAR(a->keys[k].vectorZ, b->keys[k].vectorZ, 1e-5);
            EXPECT_NEAR(a->keys[k].value, b->keys[k].value, 1e-5);
        }
    }
    EXPECT_EQ(after, nullptr);
}

// The end handles of a field-of-view curve: the first key's out point and the last key's in
// point, in seconds after and before their keys.
std::pair<float, float> EndHandles(const std::string& text) {
    kit::FCDocument document;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(document.LoadFromText(u"", text.c_str(), text.size()));
    const kit::FCDCamera* camera = document.GetCameraLibrary().GetEntity(0);
    const kit::FCDAnimated* fov = camera ? camera->GetFovYAnimated() : nullptr;
    const kit::FCDAnimationCurve* curve = fov ? fov->GetFirstCurve(0) : nullptr;
    // A missing curve gives zero handles, which fail the caller's checks of 0.1667 and 0.25
    // instead of crashing.
    if (curve == nullptr || !curve->HasTangents() || curve->GetKeyCount() < 2) return {0.0f, 0.0f};
    size_t last = curve->GetKeyCount() - 1;
    // Both lengths come out positive. With keys at 0 and 2 s, an out point at 0.1667 gives 0.1667
    // and an in point at 1.75 gives 2 - 1.75 = 0.25.
    return {curve->outTangents[0].x - curve->keyTimes[0], curve->keyTimes[last] - curve->inTangents[last].x};
}

TEST(AnimationExport, FieldOfViewEndHandlesSurviveEverySave) {
    // Builds a source for three keys: stride 1 holds one number per key, and stride 2 a time and
    // value pair, as the tangents need, so the array count is 3 or 6.
    auto source = [](const std::string& id, const std::string& values, int stride) {
        return "<source id=\"" + id + "\"><float_array id=\"" + id + "a\" count=\"" + std::to_string(3 * stride) + "\">" + values +
               "</float_array><technique_common><accessor source=\"#" + id + "a\" count=\"3\" stride=\"" + std::to_string(stride) +
               "\"/></technique_common></source>";
    };
    // A camera with three Bezier keys at 0, 1 and 2 s. The two outer handles have different
    // lengths, 0.1667 and 0.25 s, so a mix-up of the ends, or a fixed length put in their place,
    // would show.
    std::string text = R"(<?xml version="1.0"?><COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
      <library_cameras><camera id="cam"><optics><technique_common><perspective><yfov sid="yfov">30</yfov>
        <znear>1</znear><zfar>100</zfar></perspective></technique_common></optics></camera></library_cameras>
      <library_animations><animation>)" + source("i", "0 1 2", 1) + source("o", "30 60 40", 1) +
                       R"(<source id="p"><Name_array id="pa" count="3">BEZIER BEZIER BEZIER</Name_array><technique_common>
        <accessor source="#pa" count="3"/></technique_common></source>)" +
                       source("it", "-0.1667 30 0.75 55 1.75 42", 2) + source("ot", "0.1667 35 1.25 62 2.25 38", 2) +
                       R"(<sampler id="s"><input semantic="INPUT" source="#i"/><input semantic="OUTPUT" source="#o"/>
        <input semantic="INTERPOLATION" source="#p"/><input semantic="IN_TANGENT" source="#it"/>
        <input semantic="OUT_TANGENT" source="#ot"/></sampler><channel source="#s" target="cam/yfov"/></animation></library_animations>
      <library_visual_scenes><visual_scene id="S"><node id="n"><instance_camera url="#cam"/></node></visual_scene></library_visual_scenes>
      <scene><instance_visual_scene url="#S"/></scene></COLLADA>)";
    // Each round parses what the round before wrote, because ReadFile replaces the text. A small
    // loss per save would therefore add up over the four rounds, where a single one might stay
    // within the tolerance.
    for (int save = 1; save <= 4; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        fixture::Scene scene = fixture::Parse(text);
        ASSERT_NE(scene, nullptr);
        std::u16string path = fixture::TestFile(u".dae");
        ASSERT_TRUE(fixture::Write(scene.get(), path));
        ASSERT_TRUE(fixture::ReadFile(path, text));
        // Removed before the handles are checked, as the text is already in memory.
        platform::RemoveFile(path.c_str());
        std::pair<float, float> handles = EndHandles(text);
        EXPECT_NEAR(handles.first, 0.1667f, 1e-4f);
        EXPECT_NEAR(handles.second, 0.25f, 1e-4f);
    }
}

}  // namespace
