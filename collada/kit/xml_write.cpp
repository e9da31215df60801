#include "collada/kit/xml_write.h"

#include <charconv>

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
    xmlSetProp(element, X(name), X(value.c_str()));
}

void SetText(xmlNode* element, const std::string& text) {
    // Escapes as it adds, unlike xmlNodeSetContent.
    xmlNodeAddContentLen(element, X(text.c_str()), static_cast<int>(text.size()));
}

std::string FormatFloat(float value) {
    if (value != value) return "0";  // no NaN in a written document
    if (value == 0.0f) return "0";   // and no "-0"
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    if (text == "inf") return "INF";
    if (text == "-inf") return "-INF";
    return text;
}

std::string FormatFloats(const float* values, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += FormatFloat(values[i]);
    }
    return text;
}

std::string FormatUInts(const uint32_t* values, size_t count) {
    std::string text;
    char buffer[16];
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ' ';
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, values[i]);
        (void)error;
        text.append(buffer, end);
    }
    return text;
}

std::string FormatInt(int64_t value) { return std::to_string(value); }

std::string LocalUrl(const std::string& id) { return "#" + id; }

}  // namespace xml
}  // namespace kit
