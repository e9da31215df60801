// Light settings compared, and the names of the light schemes and render modes.
#pragma once

#include <cstdint>

#include "view3d/view_records.h"

constexpr uint32_t kLightSchemeCount = 12;
constexpr uint32_t kRenderModeCount = 16;

extern const int32_t kLightModeTable[kLightSchemeCount];
extern const int16_t kRenderModeTable[kRenderModeCount];

// True when a compared field differs: the ten doubles (NaN never equals) and the five small fields.
bool LightSettingsDiffer(const LightSettings& a, const LightSettings& b);

// A malloc'd array of malloc'd copies of the names, in index order, freed by the caller with
// free(). Answers the count, or 0 (and null) when memory ran out.
uint16_t ListLightSchemeNames(char16_t*** names);
uint16_t ListRenderModeNames(char16_t*** names);
// Frees such a list; null is accepted.
void FreeNameList(char16_t** names, uint16_t count);
