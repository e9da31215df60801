#include "collada/kit/xml_write.h"

#include "collada/kit/xml_stream.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace kit {
namespace xml {

namespace {
const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
}  // namespace

xmlNode* AddChild(xmlNode* parent, const char* name) { return xmlNewChild(parent, nullptr, X(name), nullptr); }

xmlNode* AddChild(xmlNode* parent, const char* name, const std::string& text) {
    xmlNode* child = AddChild(parent, name);
    SetText(child, text);
    return child;
}

void SetAttribute(xmlNode* element, const char* name, const std::string& value) {
    NoteValue(element, value);
    xmlSetProp(element, X(name), X(value.c_str()));
}

void SetText(xmlNode* element, const std::string& text) {
    NoteValue(element, text);
    // Escapes as it adds, unlike xmlNodeSetContent.
    xmlNodeAddContentLen(element, X(text.c_str()), static_cast<int>(text.size()));
}

char* PutFloat(char* out, float value) {
    auto put = [out](const char* text) {
        size_t n = std::strlen(text);
        std::memcpy(out, text, n);
        return out + n;
    };
    if (value != value) return put("0");  // no NaN in a written document
    if (value == 0.0f) return put("0");   // and no "-0"
    if (value == std::numeric_limits<float>::infinity()) return put("INF");
    if (value == -std::numeric_limits<float>::infinity()) return put("-INF");
    auto [end, error] = std::to_chars(out, out + kFloatTextRoom, value);
    return error == std::errc() ? end : put("0");
}

char* PutUInt(char* out, uint32_t value) { return std::to_chars(out, out + kUIntTextRoom, value).ptr; }

std::string FormatFloat(float value) {
    char buffer[kFloatTextRoom];
    return std::string(buffer, PutFloat(buffer, value));
}

std::string FormatFloats(const float* values, size_t count) {
    std::string text;
    char buffer[kFloatTextRoom];
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ' ';
        text.append(buffer, PutFloat(buffer, values[i]));
    }
    return text;
}

std::string FormatUInts(const uint32_t* values, size_t count) {
    std::string text;
    char buffer[kUIntTextRoom];
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ' ';
        text.append(buffer, PutUInt(buffer, values[i]));
    }
    return text;
}

std::string FormatInt(int64_t value) { return std::to_string(value); }

std::string LocalUrl(const std::string& id) { return "#" + id; }

}  // namespace xml
}  // namespace kit
