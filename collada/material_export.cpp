/*
 * Writes the scene's material records into the document, each as a material with its own effect
 * and one common profile that holds colours, factors and textures. ExportAllMaterials walks the
 * record list and fills materialsByName, which FindExportedMaterial reads, so look-ups find
 * nothing until it has run. ExportTexture shares images between materials through imagesByPath.
 * Both maps hold plain pointers to entities created in the document's libraries.
 */
#include <cstring>
#include <new>
#include <string>

#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/effect.h"
#include "collada/kit/image.h"
#include "collada/kit/image_uri.h"
#include "collada/kit/material.h"
#include "collada/material_slots.h"

namespace {

const char kEffectSuffix[] = "-fx";
const char kTexcoordSemantic[] = "UVSET0";
const char kAmountProfile[] = "MAX3D";

// A shading value without a case of its own is written as Lambert, the same fallback ShadingOf
// uses on import.
kit::FCDEffectStandard::LightingType LightingOf(int32_t shading) {
    switch (shading) {
        case kShadingConstant: return kit::FCDEffectStandard::LightingType::kConstant;
        case kShadingPhong: return kit::FCDEffectStandard::LightingType::kPhong;
        case kShadingBlinn: return kit::FCDEffectStandard::LightingType::kBlinn;
        default: return kit::FCDEffectStandard::LightingType::kLambert;
    }
}

// A fixed buffer's text, which ends at its first NUL or at the buffer's end.
template <size_t Size>
std::string BoundedText(const char (&buffer)[Size]) {
    return std::string(buffer, strnlen(buffer, Size));
}

kit::Vector4 Colour(double red, double green, double blue, float alpha = 1.0f) {
    return kit::Vector4{static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), alpha};
}

}  // namespace

// Constructs the exporter in storage the caller supplies, which must be large enough and suitably
// aligned for a MaterialExporter. Nothing is allocated for the object itself.
MaterialExporter* InitMaterialExporter(void* memory, ColladaConverter* converter) {
    return AttachToConverter(new (memory) MaterialExporter(), converter);
}

// Clearing the maps drops only pointers; the materials and images they refer to are not deleted
// here.
void DestroyMaterialExporter(MaterialExporter* exporter) {
    exporter->materialsByName.clear();
    exporter->imagesByPath.clear();
    DetachFromConverter(exporter);
}

void MaterialExporter::ExportAllMaterials() {
    // A converter without a scene exports nothing. Records that share a name still get a material
    // each; only the look-up by name is limited to one of them.
    for (const MaterialRecord* record = converter->scene ? converter->scene->materials : nullptr; record != nullptr;
         record = record->next) {
        kit::FCDMaterial* material = ExportMaterial(record);
        materialsByName.emplace(BoundedText(record->name), material);  // the first record of a name keeps it
    }
}

kit::FCDMaterial* MaterialExporter::ExportMaterial(const MaterialRecord* record) {
    kit::FCDocument* document = converter->document;
    kit::FCDMaterial* material = document->GetMaterialLibrary().AddEntity();
    std::string name = BoundedText(record->name);
    material->SetName(WidenName(name.c_str()));
    material->SetDaeId(name);

    kit::FCDEffect* effect = document->GetEffectLibrary().AddEntity();
    effect->SetName(material->GetName());
    // The effect's id derives from the material's: a material with the id Brick gets an effect
    // with the id Brick-fx.
    effect->SetDaeId(material->GetDaeId() + kEffectSuffix);
    material->SetEffect(effect);

    kit::FCDEffectStandard* profile = effect->AddProfile(kit::ProfileType::kCommon);
    profile->lightingType = LightingOf(record->shading);
    profile->ambientColor = Colour(record->ambientRed, record->ambientGreen, record->ambientBlue);
    profile->diffuseColor = Colour(record->diffuseRed, record->diffuseGreen, record->diffuseBlue);
    profile->specularColor = Colour(record->specularRed, record->specularGreen, record->specularBlue);
    profile->translucencyColor = kit::Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    profile->shininess = static_cast<float>(record->shininess);
    profile->specularFactor = static_cast<float>(record->shininessStrength);
    profile->reflectivityFactor = static_cast<float>(record->reflectivity);
    profile->translucencyFactor = static_cast<float>(record->transparency);
    // The flag alone decides the emission: a self-illuminated material emits its diffuse colour,
    // any other emits black with alpha 0.
    profile->emissionColor = record->selfIllumination != 0
                                 ? Colour(record->diffuseRed, record->diffuseGreen, record->diffuseBlue)
                                 : kit::Vector4{0.0f, 0.0f, 0.0f, 0.0f};

    // The slot index selects the channel through MapSlotChannels, the same table the importer
    // uses, so a map returns to the slot it came from.
    for (int32_t k = 0; k < kMapSlotCount; ++k) ExportTexture(profile, MapSlotChannels[k], &record->maps[k]);
    return material;
}

void MaterialExporter::ExportTexture(kit::FCDEffectStandard* profile, kit::TextureChannel channel,
                                     const TextureMapSlot* slot) {
    // Must come before AddTexture: an unused slot would otherwise leave a texture without an image
    // in the profile.
    if (slot->imagePath[0] == '\0') return;
    std::string path = BoundedText(slot->imagePath);
    kit::FCDTexture* texture = profile->AddTexture(channel);

    // A reference into the map: a path seen for the first time inserts a null entry, which the
    // branch below fills in place. Two slots with the same path text therefore share one image,
    // and the read-back check and its warning run once per path, not once per slot.
    kit::FCDImage*& image = imagesByPath[path];
    if (image == nullptr) {
        image = converter->document->GetImageLibrary().AddEntity();
        image->SetName(WidenName(path.c_str()));
        image->SetDaeId(path);
        image->SetFilename(image->GetName());
        // Written all the same (the path is the user's), but a reopen will not take it.
        std::u16string readBack;
        std::string why;
        if (!kit::ImageReferenceToPath(kit::ImagePathToReference(image->GetFilename()), converter->document->GetBaseFolder(),
                                       readBack, why))
            converter->document->Report(kit::ErrorLevel::kWarning,
                                        "the texture path \"" + path + "\" " + why + "; it will not be read back");
    }
    texture->SetImage(image);
    texture->SetSetParameterSemantic(kTexcoordSemantic);
    // The map's strength travels as an extra parameter of the texture; the importer looks it up by
    // this same name, "amount".
    texture->GetExtra()->GetDefaultType()->AddTechnique(kAmountProfile)->AddParameter("amount", static_cast<float>(slot->amount));
}

// The key is the record's name, not the id of the document's material. A null or unknown name
// gives null, so callers must be ready for a face or object without a material.
kit::FCDMaterial* MaterialExporter::FindExportedMaterial(const char* name) const {
    if (name == nullptr) return nullptr;
    auto it = materialsByName.find(name);
    return it == materialsByName.end() ? nullptr : it->second;
}
