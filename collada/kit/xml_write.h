// Writing helpers over libxml2 trees, and the number formats of every written document:
// floats as the shortest text that reads back to the same float, in the C locale.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
namespace xml {

// Text and attribute values are written as XML 1.0 can hold them: a character it cannot (a
// control character) becomes '_', counted by the StreamedTree the element belongs to.
xmlNode* AddChild(xmlNode* parent, const char* name);
xmlNode* AddChild(xmlNode* parent, const char* name, const std::string& text);
void SetAttribute(xmlNode* element, const char* name, const std::string& value);
void SetText(xmlNode* element, const std::string& text);
// The "name" attribute, written only when the name is an NCName, as the schema asks.
void SetName(xmlNode* element, const std::u16string& name);

// The text of one number at `out`, which has room for kFloatTextRoom (kUIntTextRoom) characters;
// answers its end.
constexpr size_t kFloatTextRoom = 32;
constexpr size_t kUIntTextRoom = 16;
char* PutFloat(char* out, float value);
char* PutUInt(char* out, uint32_t value);

std::string FormatFloat(float value);
std::string FormatFloats(const float* values, size_t count);
inline std::string FormatFloats(const std::vector<float>& values) { return FormatFloats(values.data(), values.size()); }
std::string FormatUInts(const uint32_t* values, size_t count);
inline std::string FormatUInts(const std::vector<uint32_t>& values) { return FormatUInts(values.data(), values.size()); }
std::string FormatInt(int64_t value);

// `id` as a local reference: "#id".
std::string LocalUrl(const std::string& id);

}  // namespace xml

bool IsNcName(const std::u16string& name);

}  // namespace kit
