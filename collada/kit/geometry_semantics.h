// Input semantics as COLLADA spells them.
#pragma once

#include <string>

#include "collada/kit/kit_types.h"

namespace kit {

// kUnknown for a name the kit does not know.
InputSemantic SemanticFromName(const std::string& name);
// The name of a known semantic; "" for kUnknown.
const char* SemanticName(InputSemantic semantic);

}  // namespace kit
