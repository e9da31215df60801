/*
 * Builds scene records in memory, writes them with the COLLADA converter and checks the text, the
 * warnings and the exporter's name lookup. Small helpers fill a scene that a unique_ptr owns; the
 * write only borrows it. A case that needs just the text goes through WriteScene, while one that
 * asks the exporter or the document afterwards keeps a Written alive, since those pointers come
 * from its converter. The round trip parses the text again and compares records, so it depends on
 * the importer too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/material.h"
#include "material_fixture.h"

namespace {

using material_test::Parsed;
using material_test::SchemaErrors;
using material_test::SchemaErrorsOfNodelessScene;
using material_test::WriteScene;

struct SceneFree {
    void operator()(SceneRecord* scene) const { FreeScene(scene); }
};
using Scene = std::unique_ptr<SceneRecord, SceneFree>;

// The record is raw memory from CheckedAlloc, so no constructor runs and SetSceneImportDefaults
// has to fill it before anything reads it.
Scene NewScene() {
    auto* scene = static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)));
    return Scene(SetSceneImportDefaults(scene));
}

// Records are appended, so the order of the calls is the index used later with ListItemAt and the
// material library. strncpy stops one byte short of the field and adds no terminator to a name
// that fills it, so the last byte stays as NewMaterialRecord left it.
MaterialRecord* AddMaterial(SceneRecord* scene, const char* name, int32_t shading) {
    MaterialRecord* m = NewMaterialRecord();
    std::strncpy(m->name, name, sizeof m->name - 1);
    m->shading = shading;
    AppendToList(&scene->materials, m);
    return m;
}

void SetSlot(MaterialRecord* m, int32_t slot, const char* path, double amount) {
    std::strncpy(m->maps[slot].imagePath, path, sizeof m->maps[slot].imagePath - 1);
    m->maps[slot].amount = amount;
}

// Gives the nine channels different values, so a swapped channel shows up in a comparison. A base
// of 0.1 gives ambient 0.1, 0.11, 0.12, diffuse 0.4, 0.41, 0.42 and specular 0.6, 0.61, 0.62.
void SetColours(MaterialRecord* m, double base) {
    m->ambientRed = base, m->ambientGreen = base + 0.01, m->ambientBlue = base + 0.02;
    m->diffuseRed = base + 0.3, m->diffuseGreen = base + 0.31, m->diffuseBlue = base + 0.32;
    m->specularRed = base + 0.5, m->specularGreen = base + 0.51, m->specularBlue = base + 0.52;
}

// Occurrences of `what` in `text`.
size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A write whose converter stays, so the exporter can be asked afterwards.
class Written {
public:
    // The file is read and removed at once; text() serves from memory, and the converter stays
    // initialised until the destructor.
    explicit Written(SceneRecord* scene) : path_(material_test::TestFile(".dae")) {
        InitColladaConverter(&converter_);
        written_ = WriteColladaFile(&converter_, path_.c_str(), scene, &reason_);
        text_ = material_test::ReadFile(path_);
        platform::RemoveFile(path_.c_str());
    }
    ~Written() { DestroyColladaConverter(&converter_); }
    bool written() const { return written_; }
    const std::string& text() const { return text_; }
    const std::string& reason() const { return reason_; }
    MaterialExporter* exporter() const { return converter_.materialExporter; }
    kit::FCDocument* document() const { return converter_.document; }

private:
    std::u16string path_;
    ColladaConverter converter_;
    bool written_ = false;
    std::string text_, reason_;
};

TEST(MaterialExport, RoundTripKeepsColoursScalarsShadingAndSlots) {
    Scene scene = NewScene();
    const int32_t shadings[] = {kShadingBlinn, kShadingConstant, kShadingLambert, kShadingPhong};
    const char* names[] = {"Stone", "Metal", "Cloth", "Glass"};
    for (int i = 0; i < 4; ++i) {
        MaterialRecord* m = AddMaterial(scene.get(), names[i], shadings[i]);
        SetColours(m, 0.1 * (i + 1));
        m->shininess = 10.0 + i;
        m->shininessStrength = 0.5 + i;
        m->transparency = 0.25 * i;
        m->reflectivity = 0.1 * i;
        m->selfIllumination = i % 2;
        for (int32_t k = 0; k < kMapSlotCount; ++k) {
            // Shared, spaced, Latin-1 and relative paths; every slot of every model.
            std::string path = k % 3 == 0 ? "C:\\tex\\shared map.png"
                                          : "C:\\tex\\" + std::string(names[i]) + "\xE9" + std::to_string(k) + ".png";
            if (i == 3 && k == 0) path = "textures/rel.png";
            SetSlot(m, k, path.c_str(), 0.125 * k);
        }
    }
    std::string text = WriteScene(scene.get());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(SchemaErrorsOfNodelessScene(text), "");
    // Slots 1, 2, 4 and 5 have a path of their own in each of the four materials, which gives 16.
    // The shared path adds one, and the relative path in slot 0 of Glass adds one: 18.
    EXPECT_EQ(Count(text, "<image "), 1u + 4u * 4u + 1u) << "one image per distinct path";

    Parsed parsed(text, u"/out/scene.dae");
    ASSERT_NE(parsed.scene(), nullptr) << parsed.reason();
    ASSERT_EQ(parsed.materialCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const MaterialRecord* in = ListItemAt(scene.get(), i);
        const MaterialRecord* out = parsed.material(i);
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(out->name, in->name);
        EXPECT_EQ(out->shading, in->shading);
        // Reads nine consecutive doubles from ambientRed on, so it depends on the colour fields
        // lying side by side in the record. The expected value is rounded through float because
        // colours do not keep double precision on the way: 0.1 comes back as the float nearest to
        // it.
        const double* a = &in->ambientRed;
        const double* b = &out->ambientRed;
        for (int c = 0; c < 9; ++c) EXPECT_EQ(b[c], static_cast<double>(static_cast<float>(a[c]))) << "colour " << c;
        EXPECT_EQ(out->shininess, in->shininess);
        EXPECT_EQ(out->shininessStrength, in->shininessStrength);
        EXPECT_FLOAT_EQ(out->transparency, in->transparency);
        EXPECT_FLOAT_EQ(out->reflectivity, in->reflectivity);
        EXPECT_EQ(out->selfIllumination, in->selfIllumination);
        for (int32_t k = 0; k < kMapSlotCount; ++k) {
            std::string expected = in->maps[k].imagePath;
            // Only the relative path does not start with 'C'. It resolves against the folder of
            // the parsed document, so textures/rel.png becomes /out/textures/rel.png.
            if (expected[0] != 'C') expected = "/out/" + expected;
            EXPECT_EQ(std::string(out->maps[k].imagePath), expected) << "slot " << k;
            EXPECT_EQ(out->maps[k].amount, in->maps[k].amount) << "slot " << k;
        }
    }
}

TEST(MaterialExport, NamesIdsModelsAndImages) {
    Scene scene = NewScene();
    // Neither 0 nor 7 is a shading with a model of its own; both are written as lambert, hence the
    // two lambert elements expected below.
    AddMaterial(scene.get(), "N", 0);
    AddMaterial(scene.get(), "N", 7);
    MaterialRecord* lit = AddMaterial(scene.get(), "Lit Stone", kShadingPhong);
    lit->selfIllumination = 1;
    lit->diffuseRed = 0.5, lit->diffuseGreen = 0.2, lit->diffuseBlue = 0.1;
    lit->emissionRed = 0.9;
    // Names whose CRC-32 is the same stay apart.
    AddMaterial(scene.get(), "plumless", kShadingPhong);
    MaterialRecord* collides = AddMaterial(scene.get(), "buckeroo", kShadingPhong);
    SetSlot(lit, kMapDiffuse, "C:\\a.png", 1.0);
    SetSlot(collides, kMapBump, "C:\\A.png", 1.0);
    SetSlot(collides, kMapReflection, "", 0.5);
    SetSlot(collides, kMapShininess, "C:\\a.png", 0.0);

    Written written(scene.get());
    ASSERT_TRUE(written.written()) << written.reason();
    const std::string& text = written.text();
    EXPECT_EQ(SchemaErrorsOfNodelessScene(text), "");
    // Shows that the empty result above means something: the same document with one bad attribute
    // value must fail validation.
    std::string broken = text;
    broken.replace(broken.find("RGB_ZERO"), 8, "ZERO_RGB");
    EXPECT_NE(SchemaErrorsOfNodelessScene(broken), "") << "the validation sees a wrong opaque mode";
    EXPECT_NE(text.find("<material id=\"N\" name=\"N\">"), std::string::npos);
    EXPECT_NE(text.find("<material id=\"N2\" name=\"N\">"), std::string::npos);
    EXPECT_NE(text.find("<effect id=\"N2-fx\" name=\"N\">"), std::string::npos);
    EXPECT_NE(text.find("<material id=\"Lit_Stone\">"), std::string::npos);
    EXPECT_EQ(Count(text, "<lambert>"), 2u);
    // Self-illumination writes the diffuse colour as the emission, so the emissionRed of 0.9 does
    // not appear there.
    EXPECT_NE(text.find("<emission>\n              <color>0.5 0.2 0.1 1</color>"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "<color>0 0 0 0</color>"), 4u);
    EXPECT_EQ(Count(text, "opaque=\"RGB_ZERO\""), 5u);
    // Paths that differ in case are two images; a slot without a path writes nothing.
    EXPECT_EQ(Count(text, "<image "), 2u);
    // Three of the four slots set above carry a path; the reflection slot has an amount but an
    // empty path. The shininess slot keeps its texture although its amount is 0.
    EXPECT_EQ(Count(text, "<texture "), 3u);
    EXPECT_NE(text.find("<amount>0</amount>"), std::string::npos);

    MaterialExporter* exporter = written.exporter();
    kit::FCDLibrary<kit::FCDMaterial>& library = written.document()->GetMaterialLibrary();
    // Two materials are named N; the lookup answers the first one in the library.
    EXPECT_EQ(exporter->FindExportedMaterial("N"), library.GetEntity(0));
    EXPECT_EQ(exporter->FindExportedMaterial("plumless"), library.GetEntity(3));
    EXPECT_EQ(exporter->FindExportedMaterial("buckeroo"), library.GetEntity(4));
    EXPECT_EQ(exporter->FindExportedMaterial("other"), nullptr);
    EXPECT_EQ(exporter->FindExportedMaterial(nullptr), nullptr);
}

// A texture the import would refuse (a network share) is written as the user set it, with a
// warning that a reopen will not read it.
TEST(MaterialExport, TexturesThatWillNotReadBackAreWrittenWithAWarning) {
    Scene scene = NewScene();
    MaterialRecord* m = AddMaterial(scene.get(), "M", kShadingPhong);
    SetSlot(m, kMapDiffuse, "\\\\server\\share\\wood.png", 1.0);
    SetSlot(m, kMapBump, "C:\\local\\bump.png", 1.0);
    ColladaConverter converter;
    InitColladaConverter(&converter);
    kit::FUErrorSimpleHandler handler;
    // The converter is assembled by hand, so the error handler is on the document before the
    // export runs and can collect its messages.
    converter.scene = scene.get();
    converter.document = new kit::FCDocument();
    converter.document->SetErrorHandler(&handler);
    converter.materialExporter = new MaterialExporter();
    AttachToConverter(converter.materialExporter, &converter);
    converter.materialExporter->ExportAllMaterials();
    std::string text = converter.document->WriteToText();
    converter.document->SetErrorHandler(nullptr);
    DestroyMaterialExporter(converter.materialExporter);
    delete converter.materialExporter;
    converter.materialExporter = nullptr;
    // The unique_ptr still owns the scene, so the converter drops its pointer before it is
    // cleared. The exporter pointer was nulled above because the exporter is already deleted.
    converter.scene = nullptr;
    ClearColladaConverter(&converter);
    EXPECT_NE(text.find("server/share/wood.png"), std::string::npos) << text;
    // One message for two textures: the local bump path gives none.
    ASSERT_EQ(handler.messages().size(), 1u);
    EXPECT_EQ(handler.messages()[0].level, kit::ErrorLevel::kWarning);
    EXPECT_NE(handler.messages()[0].text.find("wood.png"), std::string::npos);
}

TEST(MaterialExport, EmptyListWritesNoMaterial) {
    Scene scene = NewScene();
    Written written(scene.get());
    ASSERT_TRUE(written.written()) << written.reason();
    EXPECT_EQ(written.text().find("library_materials"), std::string::npos);
    EXPECT_EQ(written.text().find("library_effects"), std::string::npos);
    EXPECT_EQ(written.exporter()->FindExportedMaterial(""), nullptr);
}

}  // namespace
