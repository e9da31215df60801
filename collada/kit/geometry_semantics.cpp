/*
 * Translates input semantics to their COLLADA names and back by searching one table, so both
 * directions agree.
 */
#include "collada/kit/geometry_semantics.h"

namespace kit {

namespace {

struct SemanticEntry {
    InputSemantic semantic;
    const char* name;
};
// Each semantic and each name stands here once. One without a row reads as kUnknown and is written
// as an empty name.
constexpr SemanticEntry kSemantics[] = {
    {InputSemantic::kPosition, "POSITION"},     {InputSemantic::kVertex, "VERTEX"},
    {InputSemantic::kNormal, "NORMAL"},         {InputSemantic::kTangent, "TANGENT"},
    {InputSemantic::kBinormal, "BINORMAL"},     {InputSemantic::kTexcoord, "TEXCOORD"},
    {InputSemantic::kTexTangent, "TEXTANGENT"}, {InputSemantic::kTexBinormal, "TEXBINORMAL"},
    {InputSemantic::kUv, "UV"},                 {InputSemantic::kColor, "COLOR"},
    {InputSemantic::kExtra, "EXTRA"},
};

}  // namespace

// The match is exact, including case: "normal" gives kUnknown.
InputSemantic SemanticFromName(const std::string& name) {
    for (const SemanticEntry& entry : kSemantics)
        if (name == entry.name) return entry.semantic;
    return InputSemantic::kUnknown;
}

const char* SemanticName(InputSemantic semantic) {
    for (const SemanticEntry& entry : kSemantics)
        if (semantic == entry.semantic) return entry.name;
    return "";
}

}  // namespace kit
