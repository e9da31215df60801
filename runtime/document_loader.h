// Scenes from document bytes, as opposed to records in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/render_model.h"

namespace rt {

// Builds `model` from a document's bytes; `name` is the document's path. False for anything it
// cannot read.
bool LoadDocument(const std::vector<uint8_t>& bytes, const std::u16string& name, Model& model);

}  // namespace rt
