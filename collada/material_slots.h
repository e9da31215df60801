// The kit texture channel of each material map slot, in slot order: diffuse, reflection, bump,
// specular, transparency, shininess, glow. Import and export share it.
#pragma once

#include "collada/kit/kit_types.h"
#include "scene/scene_records.h"

extern const kit::TextureChannel MapSlotChannels[kMapSlotCount];
