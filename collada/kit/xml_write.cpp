#include "collada/kit/xml_write.h"

#include "collada/kit/xml_stream.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "collada/kit/xml_read.h"

namespace kit {
namespace xml {

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// XML 1.0 holds no control character but tab, line feed and carriage return; in UTF-8 those
// are single bytes, never part of a longer sequence.
bool IsHeld(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

// `text` with every character XML cannot hold made '_', counted in the document's tally.
std::string Holdable(xmlNode* element, const std::string& text) {
    size_t bad = 0;
    for (unsigned char c : text) bad += !IsHeld(c);
    if (bad == 0) return text;
    NoteUnholdable(element, bad);
    std::string held = text;
    for (char& c : held)
        if (!IsHeld(static_cast<unsigned char>(c))) c = '_';
    return held;
}

// Letters of ASCII and Latin-1, and everything above Latin-1 (names reach here widened from
// 8 bits, so only the first two matter).
bool IsNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameChar(char16_t c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

}  // namespace

xmlNode* AddChild(xmlNode* parent, const char* name) { return xmlNewChild(parent, nullptr, X(name), nullptr); }

xmlNode* AddChild(xmlNode* parent, const char* name, const std::string& text) {
    xmlNode* child = AddChild(parent, name);
    SetText(child, text);
    return child;
}

void SetAttribute(xmlNode* element, const char* name, const std::string& value) {
    NoteValue(element, value);
    xmlSetProp(element, X(name), X(Holdable(element, value).c_str()));
}

void SetText(xmlNode* element, const std::string& text) {
    NoteValue(element, text);
    // Escapes as it adds, unlike xmlNodeSetContent.
    std::string held = Holdable(element, text);
    xmlNodeAddContentLen(element, X(held.c_str()), static_cast<int>(held.size()));
}

void SetName(xmlNode* element, const std::u16string& name) {
    if (IsNcName(name)) SetAttribute(element, "name", ToUtf8(name));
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

bool IsNcName(const std::u16string& name) {
    if (name.empty() || !xml::IsNameStart(name[0])) return false;
    for (char16_t c : name)
        if (!xml::IsNameChar(c)) return false;
    return true;
}

}  // namespace kit
