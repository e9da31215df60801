// The materials of the conformance suite's effect and material documents, imported as the
// records say they must be.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "material_fixture.h"

namespace {

using material_test::Parsed;

// The build has to define DAE_CORPUS_DIR as a string literal. A separating slash is added wherever
// a path is made from it.
const std::string kCorpus = DAE_CORPUS_DIR;
const std::string kEffects = "cts/StandardDataSets/collada/library_effects/effect/";
const std::string kOtherEffects = "cts/StandardDataSets/collada_other/library_effects/effect/";

// Corpus documents whose path holds `part`, from the corpus's list of documents.
std::vector<std::string> CorpusDocuments(const std::string& part) {
    // Each line of the list is one document, and its path is whatever stands before the first tab.
    std::string list = material_test::ReadFile(platform::FromUtf8(kCorpus + "/peers.tsv"));
    std::vector<std::string> files;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        // The last line may lack a newline. Its end is then the end of the text, and the step past
        // it at the bottom ends the loop.
        if (end == std::string::npos) end = list.size();
        // The search for a tab can run on into a later line or find nothing. Either result is not
        // below end, and the whole line is then taken as the path.
        std::string file = list.substr(start, list.find('\t', start) < end ? list.find('\t', start) - start : end - start);
        // The size check keeps size() - 4 from wrapping around on short lines and turns away a
        // bare ".dae".
        if (file.find(part) != std::string::npos && file.size() > 4 && file.compare(file.size() - 4, 4, ".dae") == 0)
            files.push_back(file);
        start = end + 1;
    }
    return files;
}

std::u16string CorpusPath(const std::string& file) { return platform::FromUtf8(kCorpus + "/" + file); }

// Loads a corpus document by its path relative to the corpus. The path goes along with the text
// because relative image names are expected to come out joined to the document's folder. The
// string behind c_str() is a temporary that lives until the base constructor returns.
class CorpusDocument : public Parsed {
public:
    explicit CorpusDocument(const std::string& file)
        : Parsed(material_test::ReadFile(CorpusPath(file)), CorpusPath(file).c_str()) {}
};

// Walks the record as a run of doubles from ambientRed to reflectivity. This relies on the fields
// between them all being doubles, one after another; a field of another type put there would be
// read as part of a number.
bool Finite(const MaterialRecord& m) {
    for (const double* v = &m.ambientRed; v <= &m.reflectivity; ++v)
        if (!std::isfinite(*v)) return false;
    return true;
}

TEST(MaterialCorpus, EveryEffectAndMaterialDocumentImportsItsMaterials) {
    std::vector<std::string> files = CorpusDocuments("/library_effects/");
    std::vector<std::string> materials = CorpusDocuments("/library_materials/");
    files.insert(files.end(), materials.begin(), materials.end());
    // An empty or mislaid list would let the loop below pass without testing anything.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& file : files) {
        CorpusDocument parsed(file);
        ASSERT_NE(parsed.scene(), nullptr) << file << ": " << parsed.reason();
        EXPECT_GT(parsed.materialCount(), 0) << file;
        for (int32_t i = 0; i < parsed.materialCount(); ++i) {
            const MaterialRecord& m = *parsed.material(i);
            EXPECT_TRUE(Finite(m)) << file << " " << m.name;
            EXPECT_GE(m.shading, kShadingConstant) << file;
            EXPECT_LE(m.shading, kShadingBlinn) << file;
            // Transparency has to stay within 0 and 1. Reflectivity gets no such check here, and
            // one of the cases below does expect 5/3.
            EXPECT_GE(m.transparency, 0.0) << file;
            EXPECT_LE(m.transparency, 1.0) << file;
        }
    }
}

// What one named material of one document must hold. Entries of maps left out of an initialiser
// are null, so {} means that no slot may have an image.
struct Expected {
    std::string file;
    const char* material;
    int32_t shading;
    // Same order as the record's doubles from ambientRed on, three to a colour, since the test
    // compares the two by position.
    double colours[12];  // ambient, diffuse, specular, emission
    double shininess, transparency, reflectivity;
    // Not simply set by any emission: a full green of 1 expects 1 here, while a red of 0.8 expects
    // 0.
    int32_t selfIllumination;
    // The maps, by slot: the path after the document's folder; null for none.
    const char* maps[kMapSlotCount];
};

TEST(MaterialCorpus, CommonProfileValues) {
    // The shading numbers follow the technique in the path: constant 2, lambert 3, phong 4, blinn
    // 5. The textures show the slots: diffuse goes to 0, specular to 3 and transparent to 4.
    const Expected cases[] = {
        {kEffects + "profile_COMMON/technique/blinn/diffuse/effect_blinn_diffuse_texture/effect_blinn_diffuse_texture.dae",
         "blinn1", 5, {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, {"fullGreen.png"}},
        {kEffects + "profile_COMMON/technique/blinn/diffuse/effect_blinn_diffuse_param/effect_blinn_diffuse_param.dae",
         "blinn1", 5, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, {}},
        {kEffects + "profile_COMMON/technique/blinn/emission/effect_blinn_emission_color/effect_blinn_emission_color.dae",
         "blinn1", 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 0, 0, 0, 1, {}},
        {kEffects + "profile_COMMON/technique/blinn/transparency/effect_blinn_transparency_param/effect_blinn_transparency_param.dae",
         "blinn1", 5, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 0.6, 0, 0, {}},
        {kEffects + "profile_COMMON/technique/constant/transparent/_ref_const_trans_aone_black/_ref_const_trans_aone_black.dae",
         "constant1", 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 0, 0.5, 0, 1, {}},
        {kEffects + "profile_COMMON/technique/lambert/ambient/effect_lambert_ambient_color/effect_lambert_ambient_color.dae",
         "lambert1", 3, {0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, {}},
        {kEffects + "profile_COMMON/technique/phong/specular/effect_phong_specular_texture/effect_phong_specular_texture.dae",
         "phong1", 4, {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0}, 0.5, 0, 0, 0, {nullptr, nullptr, nullptr, "fullRed.png"}},
        {kEffects + "profile_COMMON/technique/phong/transparent/effect_phong_transparent_texture_rgbzero/"
                    "effect_phong_transparent_texture_rgbzero.dae",
         "phong1", 4, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}, 0, 1, 0, 0, {nullptr, nullptr, nullptr, nullptr, "halfWhite.png"}},
        {kEffects + "profile_COMMON/newparam/float4/one_to_one/one_to_one.dae", "lambert1", 3,
         {0, 0.5, 0, 0, 0, 1, 0, 0, 0, 0.8, 0, 0}, 0, 0, 0, 0, {}},
        {kEffects + "profile_COMMON/image/twoImagesDiffDir/twoImagesDiffDir.dae", "lambert1", 3,
         {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0, 0.5, 0, 0, {"Texture/collada.png", nullptr, nullptr, nullptr, "Texture/checkerboard.png"}},
        {kEffects + "profile_COMMON/newparam/surface/fx_surface_init_common/init_from/image_in_effect/image_in_effect.dae",
         "lambert1", 3, {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, {"checkerboard.png"}},
        {kOtherEffects + "profile_COMMON/technique/blinn/reflective/effect_blinn_reflective_color/effect_blinn_reflective_color.dae",
         "blinn1", 5, {0, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0, 0, 0, 0}, 0, 0, 5.0 / 3.0, 0, {}},
    };
    for (const Expected& c : cases) {
        CorpusDocument parsed(c.file);
        ASSERT_NE(parsed.scene(), nullptr) << c.file << ": " << parsed.reason();
        const MaterialRecord* m = nullptr;
        // Found by name, so a case does not depend on the order or number of the document's
        // materials.
        for (int32_t i = 0; i < parsed.materialCount(); ++i)
            if (std::string(parsed.material(i)->name) == c.material) m = parsed.material(i);
        ASSERT_NE(m, nullptr) << c.file;
        SCOPED_TRACE(c.file);
        EXPECT_EQ(m->shading, c.shading);
        const double* colours = &m->ambientRed;
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(colours[i], c.colours[i], 1e-6) << "colour " << i;
        EXPECT_NEAR(m->shininess, c.shininess, 1e-6);
        EXPECT_NEAR(m->transparency, c.transparency, 1e-6);
        EXPECT_NEAR(m->reflectivity, c.reflectivity, 1e-6);
        EXPECT_EQ(m->selfIllumination, c.selfIllumination);
        // Cuts after the last slash and keeps it, so "a/b/c.dae" gives "a/b/" and the map's
        // relative path can be appended directly.
        std::string folder = kCorpus + "/" + c.file.substr(0, c.file.rfind('/') + 1);
        // Every slot is compared, the unused ones with an empty path, so an image put in the wrong
        // slot fails twice.
        for (int32_t k = 0; k < kMapSlotCount; ++k)
            EXPECT_EQ(std::string(m->maps[k].imagePath), c.maps[k] ? folder + c.maps[k] : std::string()) << "slot " << k;
    }
}

}  // namespace

namespace {

// Imported records written and read again stay what they were, in valid documents.
TEST(MaterialCorpus, ImportedMaterialsSurviveAWriteAndARead) {
    // This part matches both effect folders named at the top, but only their common-profile
    // documents.
    std::vector<std::string> files = CorpusDocuments("/library_effects/effect/profile_COMMON/");
    ASSERT_GT(files.size(), 50u);
    for (const std::string& file : files) {
        CorpusDocument first(file);
        ASSERT_NE(first.scene(), nullptr) << file << ": " << first.reason();
        std::string text = material_test::WriteScene(first.scene());
        ASSERT_EQ(material_test::SchemaErrors(text), "") << file;
        // Read without a path, unlike the first document. The image paths must therefore come back
        // the same from the written text alone.
        Parsed second(text);
        ASSERT_NE(second.scene(), nullptr) << file << ": " << second.reason();
        // Materials are paired by index below, so their number and their order both have to
        // survive.
        ASSERT_EQ(second.materialCount(), first.materialCount()) << file;
        for (int32_t i = 0; i < first.materialCount(); ++i) {
            const MaterialRecord& a = *first.material(i);
            const MaterialRecord& b = *second.material(i);
            SCOPED_TRACE(file + " " + a.name);
            EXPECT_STREQ(b.name, a.name);
            EXPECT_EQ(b.shading, a.shading);
            // Covers the nine values of ambient, diffuse and specular, and demands exact equality.
            // The three emission values that follow are not compared, so a change in them would
            // not show up here.
            for (int c = 0; c < 9; ++c) EXPECT_EQ((&b.ambientRed)[c], (&a.ambientRed)[c]) << "colour " << c;
            EXPECT_EQ(b.shininess, a.shininess);
            EXPECT_EQ(b.shininessStrength, a.shininessStrength);
            // Transparency and reflectivity may move by a rounding error, while the shininess
            // values above must match to the last bit.
            EXPECT_NEAR(b.transparency, a.transparency, 1e-6);
            EXPECT_NEAR(b.reflectivity, a.reflectivity, 1e-6);
            for (int32_t k = 0; k < kMapSlotCount; ++k) {
                EXPECT_STREQ(b.maps[k].imagePath, a.maps[k].imagePath) << "slot " << k;
                EXPECT_EQ(b.maps[k].amount, a.maps[k].amount) << "slot " << k;
            }
        }
    }
}

}  // namespace
