/*
 * Creates one scene material record for each material of the document, in library order, and
 * remembers each one's index so that FindMaterialIndex can answer for it. ImportMaterial appends
 * the record and fills it from the effect's common profile; ImportTexture then fills one map slot
 * for each channel that has a texture. Problems with a texture path are reported as warnings and
 * cost only that map, while running out of memory for a record stops the import.
 */
#include <cmath>
#include <cstring>
#include <new>

#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/effect.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/image.h"
#include "collada/kit/material.h"
#include "collada/material_slots.h"
#include "scene/scene_operations.h"

// Position is meaning here: entry k is the channel of record slot maps[k], for export as well as
// import. Slot 0 is diffuse and slot 2 is bump, so reordering entries moves maps to other slots in
// both directions.
const kit::TextureChannel MapSlotChannels[kMapSlotCount] = {
    kit::TextureChannel::kDiffuse,  kit::TextureChannel::kReflection,  kit::TextureChannel::kBump,
    kit::TextureChannel::kSpecular, kit::TextureChannel::kTransparent, kit::TextureChannel::kShininess,
    kit::TextureChannel::kGlow,
};

namespace {

// One byte of the name buffer is kept back for the closing NUL.
constexpr size_t kMaterialNameBytes = sizeof(MaterialRecord::name) - 1;
// The most the host's descriptor carries of a texture path.
constexpr size_t kImagePathBytes = 256;

int32_t ShadingOf(kit::FCDEffectStandard::LightingType type) {
    switch (type) {
        case kit::FCDEffectStandard::LightingType::kConstant: return kShadingConstant;
        case kit::FCDEffectStandard::LightingType::kLambert: return kShadingLambert;
        case kit::FCDEffectStandard::LightingType::kPhong: return kShadingPhong;
        case kit::FCDEffectStandard::LightingType::kBlinn: return kShadingBlinn;
        default: return kShadingLambert;
    }
}

void CopyColour(const kit::Vector4& colour, double& red, double& green, double& blue) {
    red = colour.x;
    green = colour.y;
    blue = colour.z;
}

// 1 when the emission is bright enough to count as self-illumination.
int32_t SelfIllumination(const kit::FCDEffectStandard& profile) {
    float level = profile.GetEmissionFactor();
    const kit::Vector4& e = profile.emissionColor;
    float magnitude = (std::fabs(e.x) + std::fabs(e.y) + std::fabs(e.z)) / 3.0f;
    // The mean of the three absolute components, scaled by the emission factor, must exceed 0.1.
    // With factor 1, an emission of (0.3, 0.1, 0) has mean 0.133 and gives 1; (0.2, 0.05, 0) has
    // mean 0.083 and gives 0.
    return level * magnitude > 0.1f ? 1 : 0;
}

// The path in 8 bits, or false when it has a unit that a byte cannot hold as it stands or is
// longer than the record keeps: a changed path would name another file.
bool NarrowImagePath(const std::u16string& path, char (&out)[sizeof(TextureMapSlot::imagePath)], std::string& why) {
    // Both checks run before the first write, so a refused path leaves the buffer untouched. The
    // longest accepted path puts its NUL at index 256, so the record's buffer needs at least 257
    // bytes.
    if (path.size() > kImagePathBytes) {
        why = "is longer than " + std::to_string(kImagePathBytes) + " bytes";
        return false;
    }
    for (char16_t unit : path)
        if (unit == 0 || unit >= 0xFF) {
            // Worded to continue the caller's sentence after the image's id. A zero unit is
            // refused because it would end the stored text early.
            why = "has characters a texture path cannot hold";
            return false;
        }
    for (size_t i = 0; i < path.size(); ++i) out[i] = static_cast<char>(path[i]);
    out[path.size()] = '\0';
    return true;
}

// The first technique of the extra's default type with a direct child of that name.
const kit::FCDENode* FindTextureParameter(const kit::FCDExtra* extra, const char* name) {
    const kit::FCDEType* type = extra ? extra->GetDefaultType() : nullptr;
    if (type == nullptr) return nullptr;
    // Each name is searched for separately, so two parameters of one texture may come from
    // different techniques.
    for (size_t i = 0; i < type->GetTechniqueCount(); ++i)
        if (const kit::FCDENode* node = type->GetTechnique(i)->FindChildNode(name)) return node;
    return nullptr;
}

}  // namespace

void MaterialImporter::ImportAllMaterials() {
    kit::FCDLibrary<kit::FCDMaterial>& library = converter->document->GetMaterialLibrary();
    for (size_t k = 0; k < library.GetEntityCount(); ++k) {
        kit::FCDMaterial* material = library.GetEntity(k);
        // The index equals the record's place in the scene's list only if that list was empty when
        // the import began.
        recordIndices[material] = static_cast<int32_t>(k);
        ImportMaterial(material);
    }
}

std::string MaterialImporter::ImportMaterial(kit::FCDMaterial* material) {
    // Material k must be record k, or faces would bind to the wrong ones.
    MaterialRecord* record = NewMaterialRecord();
    if (record == nullptr) throw std::bad_alloc();
    // Appended before anything that can return early, so a material without a usable effect still
    // takes up its place in the list.
    AppendAtTail(&converter->scene->materials, &converter->tails.materials, record);
    const std::string& id = material->GetDaeId();
    // A longer id is cut to fit, and strncpy then writes no NUL, hence the next line. Ids that
    // differ only past the cut get equal record names, but their indices still tell them apart;
    // the returned id is never cut.
    std::strncpy(record->name, id.c_str(), kMaterialNameBytes);
    record->name[kMaterialNameBytes] = '\0';

    kit::FCDEffect* effect = material->GetEffect();
    kit::FCDEffectStandard* profile = effect ? effect->FindProfile(kit::ProfileType::kCommon) : nullptr;
    // Without a common profile the record has its name, and the rest stays as NewMaterialRecord
    // made it.
    if (profile == nullptr) return id;

    CopyColour(profile->ambientColor, record->ambientRed, record->ambientGreen, record->ambientBlue);
    CopyColour(profile->diffuseColor, record->diffuseRed, record->diffuseGreen, record->diffuseBlue);
    CopyColour(profile->specularColor, record->specularRed, record->specularGreen, record->specularBlue);
    CopyColour(profile->emissionColor, record->emissionRed, record->emissionGreen, record->emissionBlue);
    record->shininess = profile->shininess;
    record->shininessStrength = profile->specularFactor;
    // Opacity and transparency are complements: an opacity of 0.75 is stored as 0.25.
    record->transparency = 1.0 - static_cast<double>(profile->GetOpacity());
    record->reflectivity = profile->GetReflectivity();
    record->selfIllumination = SelfIllumination(*profile);
    record->shading = ShadingOf(profile->lightingType);
    record->twoSided = 1;
    record->wireframe = 0;

    // A slot holds one map, so only the first texture of a channel is taken.
    for (int32_t k = 0; k < kMapSlotCount; ++k)
        if (profile->GetTextureCount(MapSlotChannels[k]) != 0)
            ImportTexture(profile->GetTexture(MapSlotChannels[k], 0), &record->maps[k]);
    return id;
}

void MaterialImporter::ImportTexture(kit::FCDTexture* texture, TextureMapSlot* slot) {
    kit::FCDImage* image = texture->GetImage();
    // Leaves the slot as it was in the new record, since there is no file to name.
    if (image == nullptr || image->GetFilename().empty()) return;
    std::string why;
    if (!NarrowImagePath(image->GetFilename(), slot->imagePath, why)) {
        converter->document->Report(kit::ErrorLevel::kWarning, "the texture path of image \"" + image->GetDaeId() + "\" " +
                                                                   why + ": the map is left out");
        return;
    }
    // Neutral placement is set first, so that a parameter missing from the extra keeps a usable
    // value. The angle is not read from the document and stays 0.
    slot->scaleU = slot->scaleV = 1.0;
    slot->offsetU = slot->offsetV = slot->angle = 0.0;

    const kit::FCDExtra* extra = texture->GetExtra();
    const kit::FCDENode* amount = FindTextureParameter(extra, "amount");
    slot->amount = amount ? amount->ToFloat() : 1.0;
    const kit::FCDENode* repeatU = FindTextureParameter(extra, "repeatU");
    // repeatU decides whether placement is read at all. Without it scales stay 1 and offsets 0,
    // even if the others are present; with it, each of the other three is optional.
    if (repeatU == nullptr) return;
    slot->scaleU = repeatU->ToFloat();
    if (const kit::FCDENode* node = FindTextureParameter(extra, "repeatV")) slot->scaleV = node->ToFloat();
    if (const kit::FCDENode* node = FindTextureParameter(extra, "offsetU")) slot->offsetU = node->ToFloat();
    if (const kit::FCDENode* node = FindTextureParameter(extra, "offsetV")) slot->offsetV = node->ToFloat();
}

// Answers -1 for a material that ImportAllMaterials has not recorded, a null pointer included, so
// check the result before using it as an index.
int32_t MaterialImporter::FindMaterialIndex(const kit::FCDMaterial* material) const {
    auto it = recordIndices.find(material);
    return it == recordIndices.end() ? -1 : it->second;
}
