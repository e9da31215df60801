#include "collada/kit/material_xml.h"

#include "collada/kit/entity.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

// Letters of ASCII and Latin-1, and everything above Latin-1 (names reach here widened from
// 8 bits, so only the first two matter).
bool IsNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameChar(char16_t c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

}  // namespace

bool IsNcName(const std::u16string& name) {
    if (name.empty() || !IsNameStart(name[0])) return false;
    for (char16_t c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

void WriteIdAndName(const FCDEntity& entity, xmlNode* element) {
    xml::SetAttribute(element, "id", entity.GetDaeId());
    if (IsNcName(entity.GetName())) xml::SetAttribute(element, "name", xml::ToUtf8(entity.GetName()));
}

}  // namespace kit
