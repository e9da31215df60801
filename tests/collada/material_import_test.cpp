/*
 * Feeds small COLLADA documents to the importer and checks the material records that come out. The
 * helpers and constants at the top supply XML fragments, MaterialDae wraps them into a document
 * with one material, and Parsed keeps the converter so the importer can still be asked. The larger
 * tests are tables in which a row pairs a profile with the values expected from it. Texture
 * fragments refer to one another by id, so they resolve only when the sampler, the surface and the
 * image are all in the document.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "material_fixture.h"

namespace {

using material_test::Dae;
using material_test::MaterialDae;
using material_test::Parsed;

std::string Technique(const std::string& model, const std::string& extra = "") {
    return "<technique sid=\"common\">" + model + extra + "</technique>";
}

std::string Extra(const std::string& profile, const std::string& body) {
    return "<extra><technique profile=\"" + profile + "\">" + body + "</technique></extra>";
}

// Relative, so with the default document path /models/scene.dae it resolves to /models/tex/a.png.
const std::string kImage = "<image id=\"img\"><init_from>tex/a.png</init_from></image>";
// A texture names s-sampler, the sampler names s-surface and the surface names the image id img. A
// missing surface or image leaves the slot empty.
const std::string kSampler =
    "<newparam sid=\"s-surface\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
    "<newparam sid=\"s-sampler\"><sampler2D><source>s-surface</source></sampler2D></newparam>";
// The extra here sits inside the texture element, where amount, repeats and offsets are read,
// unlike the extra of a technique.
std::string Texture(const std::string& extra = "") {
    return "<texture texture=\"s-sampler\" texcoord=\"UV0\">" + extra + "</texture>";
}

struct ScalarCase {
    const char* what;
    std::string profile;
    int32_t shading;
    double transparency, selfIllumination, shininessStrength, reflectivity;
};

TEST(MaterialImport, LightingModelsAndScalars) {
    // The transparency rows follow the opaque mode. RGB_ZERO multiplies the colour by the
    // transparency: 1 * 0.25 = 0.25. A_ONE measures opacity, so the result is 1 - 1 * 0.25 = 0.75,
    // and alpha 0.5 without a transparency element gives 1 - 0.5 = 0.5. A transparency without a
    // transparent element has no effect. Reflectivity is scaled by its colour: 0.5 * 0.5 = 0.25.
    // The emission threshold lies between 0.3 and 0.4, and an emission_level of 0.5 sets the flag
    // even with a colour of 0.3.
    const ScalarCase cases[] = {
        {"blinn", Technique("<blinn/>"), 5, 0.0, 0, 1.0, 0.0},
        {"constant", Technique("<constant/>"), 2, 0.0, 0, 1.0, 0.0},
        {"lambert", Technique("<lambert/>"), 3, 0.0, 0, 1.0, 0.0},
        {"phong", Technique("<phong/>"), 4, 0.0, 0, 1.0, 0.0},
        {"no model", Technique(""), 3, 0.0, 0, 1.0, 0.0},
        {"RGB_ZERO white, 0.25",
         Technique("<phong><transparent opaque=\"RGB_ZERO\"><color>1 1 1 1</color></transparent>"
                   "<transparency><float>0.25</float></transparency></phong>"),
         4, 0.25, 0, 1.0, 0.0},
        {"A_ONE alpha 1, 0.25",
         Technique("<phong><transparent opaque=\"A_ONE\"><color>0 0 0 1</color></transparent>"
                   "<transparency><float>0.25</float></transparency></phong>"),
         4, 0.75, 0, 1.0, 0.0},
        {"absent opaque is A_ONE",
         Technique("<phong><transparent><color>1 1 1 0.5</color></transparent></phong>"), 4, 0.5, 0, 1.0, 0.0},
        {"transparency alone keeps it opaque", Technique("<phong><transparency><float>0</float></transparency></phong>"),
         4, 0.0, 0, 1.0, 0.0},
        {"emission 0.4 is self-illumination", Technique("<phong><emission><color>0.4 0.4 0.4 1</color></emission></phong>"),
         4, 0.0, 1, 1.0, 0.0},
        {"emission 0.3 is not", Technique("<phong><emission><color>0.3 0.3 0.3 1</color></emission></phong>"), 4, 0.0, 0,
         1.0, 0.0},
        {"emission level from the extra",
         Technique("<phong><emission><color>0.3 0.3 0.3 1</color></emission></phong>",
                   Extra("MAX3D", "<emission_level>0.5</emission_level>")),
         4, 0.0, 1, 1.0, 0.0},
        {"spec level in MAYA, reflectivity from the colour",
         Technique("<blinn><reflective><color>0.5 0.5 0.5 1</color></reflective>"
                   "<reflectivity><float>0.5</float></reflectivity></blinn>",
                   Extra("MAYA", "<SPEC_LEVEL><float>2.5</float></SPEC_LEVEL>")),
         5, 0.0, 0, 2.5, 0.25},
        {"other profiles of the extra are not read",
         Technique("<blinn/>", Extra("OTHER", "<spec_level>3</spec_level>")), 5, 0.0, 0, 1.0, 0.0},
    };
    for (const ScalarCase& c : cases) {
        Parsed parsed(MaterialDae(c.profile));
        ASSERT_NE(parsed.scene(), nullptr) << c.what << ": " << parsed.reason();
        const MaterialRecord* m = parsed.material(0);
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(m->shading, c.shading) << c.what;
        EXPECT_DOUBLE_EQ(m->transparency, c.transparency) << c.what;
        EXPECT_EQ(m->selfIllumination, c.selfIllumination) << c.what;
        EXPECT_DOUBLE_EQ(m->shininessStrength, c.shininessStrength) << c.what;
        EXPECT_DOUBLE_EQ(m->reflectivity, c.reflectivity) << c.what;
        // No row sets these two, so the same values are expected whatever the lighting model.
        EXPECT_EQ(m->twoSided, 1) << c.what;
        EXPECT_EQ(m->wireframe, 0) << c.what;
    }
}

TEST(MaterialImport, ColoursFromElementsParametersAndExtras) {
    // The colours arrive by different ways: ambient from a color element, diffuse through a param
    // that names the float4 green, specular and shininess from the extra, because the lambert
    // element has neither. The extra's diffuse of 9 is there to lose; if it won, diffuseRed would
    // show it.
    Parsed parsed(MaterialDae(
        "<newparam sid=\"green\"><float4>0 1 0 1</float4></newparam>" +
        Technique("<lambert><ambient><color>0.1 0.2 0.3 1</color></ambient><diffuse><param ref=\"green\"/></diffuse></lambert>",
                  Extra("FCOLLADA", "<specular><color>0.7 0.6 0.5 1</color></specular><shininess><float>12</float></shininess>"
                                    "<diffuse><color>9 9 9 1</color></diffuse>"))));
    ASSERT_NE(parsed.scene(), nullptr) << parsed.reason();
    const MaterialRecord* m = parsed.material(0);
    EXPECT_FLOAT_EQ(m->ambientRed, 0.1f);
    EXPECT_FLOAT_EQ(m->ambientGreen, 0.2f);
    EXPECT_FLOAT_EQ(m->ambientBlue, 0.3f);
    // The lighting element wins over the extra.
    EXPECT_EQ(m->diffuseRed, 0.0);
    EXPECT_EQ(m->diffuseGreen, 1.0);
    EXPECT_FLOAT_EQ(m->specularRed, 0.7f);
    EXPECT_FLOAT_EQ(m->specularBlue, 0.5f);
    EXPECT_EQ(m->shininess, 12.0);
    // Absent emission is black.
    EXPECT_EQ(m->emissionRed, 0.0);
}

// Parameters declared in the technique itself serve the technique, and hide the profile's.
TEST(MaterialImport, ParametersOfTheTechniqueResolveAndHideTheProfiles) {
    // Both levels declare red: the profile's holds blue, the technique's holds red. The sampler,
    // the surface and half exist only in the technique, so the specular texture and the
    // transparency show that its parameters are found there.
    Parsed parsed(MaterialDae(
        "<newparam sid=\"red\"><float3>0 0 1</float3></newparam>"
        "<technique sid=\"common\">" + kSampler +
            "<newparam sid=\"red\"><float3>1 0 0</float3></newparam><newparam sid=\"half\"><float>0.5</float></newparam>"
            "<blinn><diffuse><param ref=\"red\"/></diffuse><specular>" + Texture() + "</specular>"
            "<transparent opaque=\"A_ONE\"><color>1 1 1 1</color></transparent><transparency><param ref=\"half\"/></transparency>"
            "</blinn></technique>",
        kImage));
    ASSERT_NE(parsed.scene(), nullptr) << parsed.reason();
    const MaterialRecord* m = parsed.material(0);
    EXPECT_EQ(m->diffuseRed, 1.0);
    EXPECT_EQ(m->diffuseBlue, 0.0);
    // A_ONE with alpha 1 and the parameter half gives 1 - 1 * 0.5 = 0.5.
    EXPECT_DOUBLE_EQ(m->transparency, 0.5);
    EXPECT_STREQ(m->maps[3].imagePath, "/models/tex/a.png");
}

TEST(MaterialImport, LibraryOrderIdsAndDefaults) {
    // Both ids are longer than the 79 characters a record's name holds and first differ at the
    // 80th, so the two records end up with the same name.
    const std::string longA = std::string(79, 'a') + "A" + std::string(20, 'x');
    const std::string longB = std::string(79, 'a') + "B";
    // C stands before A to show that library order is kept, not sorted. The visual scene takes the
    // id unknown_object and comes after the materials, yet the id-less material becomes
    // unknown_object2, so ids from the whole document count.
    Parsed parsed(Dae("<library_effects><effect id=\"fx\"><profile_GLSL/></effect></library_effects>"
                      "<library_materials><material id=\"C\"/><material id=\"A\"><instance_effect url=\"#fx\"/></material>"
                      "<material id=\"" + longA + "\"/><material id=\"" + longB + "\"/><material/></library_materials>"
                      "<library_visual_scenes><visual_scene id=\"unknown_object\"/></library_visual_scenes>"));
    ASSERT_NE(parsed.scene(), nullptr) << parsed.reason();
    ASSERT_EQ(parsed.materialCount(), 5);
    EXPECT_STREQ(parsed.material(0)->name, "C");
    EXPECT_STREQ(parsed.material(1)->name, "A");
    EXPECT_EQ(std::strlen(parsed.material(2)->name), 79u);
    EXPECT_EQ(std::string(parsed.material(2)->name), longA.substr(0, 79));
    // An id-less material gets an id of its own, which no other element of the document has.
    EXPECT_STREQ(parsed.material(4)->name, "unknown_object2");

    // Records keep their defaults without an effect, and with an effect of no COMMON profile.
    MaterialRecord* defaults = NewMaterialRecord();
    ASSERT_NE(defaults, nullptr);
    for (int32_t i : {0, 1}) {
        MaterialRecord copy = *parsed.material(i);
        // The name and the list link differ from record to record, so both are set to the
        // defaults' values before the byte comparison. The whole name field is copied, since
        // memcmp also sees the bytes after the terminator.
        std::memcpy(copy.name, defaults->name, sizeof copy.name);
        copy.next = nullptr;
        EXPECT_EQ(std::memcmp(&copy, defaults, sizeof copy), 0) << i;
    }
    // This record was never put in a scene's list, so it is released on its own.
    std::free(defaults);

    // Each material finds its own record, also those whose ids share the record's 79 bytes.
    kit::FCDLibrary<kit::FCDMaterial>& library = parsed.document()->GetMaterialLibrary();
    // Records 2 and 3 carry the same name, so a lookup by name could not tell them apart; the
    // index has to follow the material entity.
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(parsed.importer()->FindMaterialIndex(library.GetEntity(k)), k);
    EXPECT_EQ(parsed.importer()->FindMaterialIndex(nullptr), -1);
}

TEST(MaterialImport, EmptyLibraryGivesNoMaterials) {
    Parsed parsed(Dae("<library_materials/>"));
    // materialCount() is 0 for a failed parse as well, so the scene is checked first.
    ASSERT_NE(parsed.scene(), nullptr) << parsed.reason();
    EXPECT_EQ(parsed.materialCount(), 0);
}

// With slot -1 the path and the numbers of the row are not compared.
struct SlotCase {
    const char* what;
    std::string profile;
    int32_t slot;  // -1: every slot stays empty
    const char* path;
    double amount, scaleU, scaleV, offsetU, offsetV;
};

TEST(MaterialImport, TextureSlots) {
    const std::string texturedDiffuse = "<phong><diffuse>" + Texture() + "</diffuse></phong>";
    // Rows without amount, repeat or offset expect 1 for amount and scales and 0 for offsets. The
    // repeats and offsets depend on repeatU: with it offsetV = 0.25 is read, without it repeatV =
    // 3 and offsetU = 1 both go unused. A name is searched through the techniques in order:
    // repeatU is 2 from A, not 4 from B, while repeatV is found only in B, where the empty element
    // reads as 0, not as the default 1.
    const SlotCase cases[] = {
        {"diffuse", kSampler + Technique(texturedDiffuse), 0, "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"reflective", kSampler + Technique("<phong><reflective>" + Texture() + "</reflective></phong>"), 1,
         "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"bump in the extra", kSampler + Technique("<phong/>", Extra("FCOLLADA", "<bump>" + Texture() + "</bump>")), 2,
         "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"specular", kSampler + Technique("<blinn><specular>" + Texture() + "</specular></blinn>"), 3,
         "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"transparent", kSampler + Technique("<blinn><transparent>" + Texture() + "</transparent></blinn>"), 4,
         "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"shininess without amount gets 1", kSampler + Technique("<blinn/>", Extra("MAX3D", "<shininess>" + Texture() + "</shininess>")),
         5, "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"emission", kSampler + Technique("<constant><emission>" + Texture() + "</emission></constant>"), 6,
         "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"emission level", kSampler + Technique("<constant/>", Extra("MAX3D", "<emission_level>" + Texture() + "</emission_level>")),
         6, "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"ambient fills no slot", kSampler + Technique("<phong><ambient>" + Texture() + "</ambient></phong>"), -1, "",
         0, 0, 0, 0, 0},
        {"sampler without surface",
         "<newparam sid=\"s-sampler\"><sampler2D><source>nothing</source></sampler2D></newparam>" + Technique(texturedDiffuse),
         -1, "", 0, 0, 0, 0, 0},
        {"surface without image",
         "<newparam sid=\"s-surface\"><surface type=\"2D\"><init_from>nothing</init_from></surface></newparam>"
         "<newparam sid=\"s-sampler\"><sampler2D><source>s-surface</source></sampler2D></newparam>" +
             Technique(texturedDiffuse),
         -1, "", 0, 0, 0, 0, 0},
        {"amount and repeats",
         kSampler + Technique("<phong><diffuse>" +
                              Texture(Extra("MAYA", "<amount>0.5</amount><repeatU>2</repeatU><offsetV>0.25</offsetV>")) +
                              "</diffuse></phong>"),
         0, "/models/tex/a.png", 0.5, 2.0, 1.0, 0.0, 0.25},
        {"repeatV without repeatU is ignored",
         kSampler + Technique("<phong><diffuse>" + Texture(Extra("MAYA", "<repeatV>3</repeatV><offsetU>1</offsetU>")) +
                              "</diffuse></phong>"),
         0, "/models/tex/a.png", 1.0, 1.0, 1.0, 0.0, 0.0},
        {"first technique holding the name wins",
         kSampler + Technique("<phong><diffuse>" +
                              Texture(Extra("A", "<repeatU>2</repeatU>") + Extra("B", "<repeatU>4</repeatU><repeatV></repeatV>")) +
                              "</diffuse></phong>"),
         0, "/models/tex/a.png", 1.0, 2.0, 0.0, 0.0, 0.0},
    };
    for (const SlotCase& c : cases) {
        Parsed parsed(MaterialDae(c.profile, kImage));
        ASSERT_NE(parsed.scene(), nullptr) << c.what << ": " << parsed.reason();
        const MaterialRecord* m = parsed.material(0);
        for (int32_t k = 0; k < kMapSlotCount; ++k) {
            const TextureMapSlot& slot = m->maps[k];
            if (k != c.slot) {
                EXPECT_STREQ(slot.imagePath, "") << c.what << " slot " << k;
                // The shininess slot has a default amount of 0, the others 1. The slot 5 row shows
                // that a texture there without an amount raises it to 1.
                EXPECT_EQ(slot.amount, k == kMapShininess ? 0.0 : 1.0) << c.what << " slot " << k;
                continue;
            }
            EXPECT_STREQ(slot.imagePath, c.path) << c.what;
            EXPECT_DOUBLE_EQ(slot.amount, c.amount) << c.what;
            EXPECT_DOUBLE_EQ(slot.scaleU, c.scaleU) << c.what;
            EXPECT_DOUBLE_EQ(slot.scaleV, c.scaleV) << c.what;
            EXPECT_DOUBLE_EQ(slot.offsetU, c.offsetU) << c.what;
            EXPECT_DOUBLE_EQ(slot.offsetV, c.offsetV) << c.what;
            // No row supplies an angle or flags, so one fixed value serves all the filled slots.
            EXPECT_EQ(slot.angle, 0.0) << c.what;
            EXPECT_EQ(slot.mapFlags, 16) << c.what;
        }
    }
}

TEST(MaterialImport, OnlyTheFirstTextureOfAChannelAndColourUnderATexture) {
    const std::string images = kImage + "<image id=\"img2\"><init_from>b.png</init_from></image>";
    const std::string samplers =
        kSampler +
        "<newparam sid=\"t-surface\"><surface type=\"2D\"><init_from>img2</init_from></surface></newparam>"
        "<newparam sid=\"t-sampler\"><sampler2D><source>t-surface</source></sampler2D></newparam>";
    // Two diffuse channels carry a texture: the lighting element's leads to tex/a.png, the extra's
    // goes through t-sampler to b.png. Taking the later one would give /models/b.png.
    Parsed parsed(MaterialDae(samplers + Technique("<lambert><diffuse>" + Texture() + "</diffuse></lambert>",
                                                   Extra("FCOLLADA", "<diffuse><texture texture=\"t-sampler\" texcoord=\"UV0\"/></diffuse>")),
                              images));
    ASSERT_NE(parsed.scene(), nullptr) << parsed.reason();
    const MaterialRecord* m = parsed.material(0);
    EXPECT_STREQ(m->maps[kMapDiffuse].imagePath, "/models/tex/a.png");
    // A colour given only as a texture reads as white, not black.
    EXPECT_EQ(m->diffuseRed, 1.0);
    EXPECT_EQ(m->diffuseBlue, 1.0);
}

}  // namespace
