// Readers of the module resources the host relies on: the property list that tells the host
// what a module is and how to call it, the extension list, the dialog layouts and the
// scripting terminology. Every reader checks its bounds; a malformed resource reads as none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_interface/host_services.h"

namespace host {

// Resource ids and type names, as modules carry them.
constexpr char16_t kPropertyListType[] = u"PIPL";
constexpr uint16_t kPropertyListId = 16000;
constexpr char16_t kExtensionListType[] = u"_QZLF";
constexpr uint16_t kExtensionListId = 1;
constexpr char16_t kTerminologyType[] = u"TERM";

struct Property {
    FourCC key = 0;
    std::vector<uint8_t> value;
};

// The properties in their stored order; false when the bytes are not a property list.
bool ReadPropertyList(const uint8_t* data, uint32_t size, std::vector<Property>* properties);
const Property* FindProperty(const std::vector<Property>& properties, FourCC key);
// A property's value as a 32-bit number, a four-character code at `offset`, or text up to its NUL.
bool PropertyWord(const Property& property, size_t offset, uint32_t* value);
bool PropertyText(const Property& property, std::string* text);

// Whether the properties declare a format module (kind 'QZLF') that reads and types files as
// "DAE " and names its entry point; the entry's name, or what is missing in *problem.
bool DeclaresDaeFormatModule(const std::vector<Property>& properties, std::string* entryName, std::string* problem);

// The extension list: a count of characters, then the extension itself.
bool ReadExtensionList(const uint8_t* data, uint32_t size, std::string* extension);

enum class ControlKind : uint8_t { kStatic = 1, kEdit = 2, kButton = 3, kDefaultButton = 4 };
constexpr uint8_t kControlTabStop = 1;
constexpr uint16_t kLayoutCentred = 1;

struct LayoutControl {
    int16_t id = 0;
    ControlKind kind = ControlKind::kStatic;
    uint8_t flags = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    std::string text;
};

struct DialogLayout {
    uint16_t flags = 0;
    int16_t width = 0, height = 0;
    std::string title;
    std::vector<LayoutControl> controls;
};

bool ReadDialogLayout(const uint8_t* data, uint32_t size, DialogLayout* layout);

// What the user sees of a text: the default text of a "$$$/key=Default" localisation key, any
// other text as it stands.
std::string DisplayText(const std::string& text);

struct TerminologyProperty {
    FourCC key = 0;
    FourCC type = 0;
    std::string name;
};

struct Terminology {
    FourCC classId = 0;
    std::vector<TerminologyProperty> properties;
};

bool ReadTerminology(const uint8_t* data, uint32_t size, Terminology* terminology);

}  // namespace host
