// The host's readers of module resources: what makes a module a DAE format module, and bytes
// that are cut short or claim more than they hold, which read as no resource.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/resource_formats.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first: i = 0 pushes bits 0 to 7 and i = 3 pushes bits 24 to 31.
void Put32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// The parameter type takes an array of exactly five chars, four and the closing zero, so a key of
// another length does not compile.
host::Property Word(const char (&key)[5], uint32_t value) {
    host::Property property{MakeFourCC(key), {}};
    Put32(property.value, value);
    return property;
}

// Passing false for nul makes a value that lacks its closing zero, as the cases of broken modules
// need.
host::Property Text(const char (&key)[5], const std::string& text, bool nul = true) {
    host::Property property{MakeFourCC(key), Bytes(text.begin(), text.end())};
    if (nul) property.value.push_back(0);
    return property;
}

// The smallest list accepted as a DAE module. The cases below address it by position, 0 kind, 1
// entry, 2 file type, 3 extension, so a new property belongs at the end.
std::vector<host::Property> DaeModule() {
    return {Word("kind", MakeFourCC("QZLF")), Text("wx86", "ENTRYPOINT1"), Word("fmTC", MakeFourCC("DAE ")),
            Word("RdEx", MakeFourCC("DAE "))};
}

TEST(ResourceFormats, AFormatModuleDeclaresItsKindTypeExtensionAndEntry) {
    struct Case {
        const char* name;
        size_t replace;  // index into DaeModule(), or past it to drop nothing
        host::Property with;
        bool drop;
        const char* problem;
    } cases[] = {
        {"as made", 99, {}, false, ""},
        {"another kind", 0, Word("kind", MakeFourCC("8BFL")), false, "the module is no format module"},
        {"no kind", 0, {}, true, "the module is no format module"},
        {"a kind too short", 0, Text("kind", "QZ", false), false, "the module is no format module"},
        {"no entry", 1, {}, true, "the module names no entry point"},
        {"an empty entry", 1, Text("wx86", ""), false, "the module names no entry point"},
        {"an entry without its end", 1, Text("wx86", "ENTRYPOINT1", false), false, "the module names no entry point"},
        {"another file type", 2, Word("fmTC", MakeFourCC("TEXT")), false, "the module does not read DAE files"},
        {"no extension", 3, {}, true, "the module does not read DAE files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no change carries over into the next.
        std::vector<host::Property> properties = DaeModule();
        // The case "as made" gives index 99, past the four properties, and so leaves the list
        // whole.
        if (c.replace < properties.size()) {
            if (c.drop) {
                properties.erase(properties.begin() + static_cast<std::ptrdiff_t>(c.replace));
            } else {
                properties[c.replace] = c.with;
            }
        }
        std::string entry, problem;
        // Success and an empty problem have to go together: a refusal must give its reason, and an
        // accepted module must give none.
        EXPECT_EQ(host::DeclaresDaeFormatModule(properties, &entry, &problem), std::string(c.problem).empty());
        EXPECT_EQ(problem, c.problem);
        if (problem.empty()) {
            EXPECT_EQ(entry, "ENTRYPOINT1");
        }
    }
}

// A property list of two properties, a layout of one control and a terminology of one property.
Bytes PropertyList() {
    // By offset: a zero half at 0, the count at 2, then a key at 6, its length at 10 and its value
    // at 14, and the second key at 18, its length at 22 and its value at 26, 30 bytes in all. A
    // later test patches single bytes by these offsets, so a change here moves them.
    Bytes bytes;
    Put16(bytes, 0);
    Put32(bytes, 2);
    Put32(bytes, MakeFourCC("kind"));
    Put32(bytes, 4);
    Put32(bytes, MakeFourCC("QZLF"));
    Put32(bytes, MakeFourCC("name"));
    // The length is the true one, 3, while four bytes follow; the reader has to step over the
    // padding but leave it out of the value.
    Put32(bytes, 3);
    bytes.insert(bytes.end(), {'D', 'A', 0, 0});  // padded to 4
    return bytes;
}

Bytes Layout() {
    // By offset: the tag at 0, five halves from 4, the title's length at 14 and its one letter at
    // 16, the control's id at 17, its kind at 19 and one more byte at 20, then five halves from
    // 21, which makes 31 bytes.
    Bytes bytes = {'L', 'A', 'Y', 'T'};
    for (uint16_t v : {1, 0, 100, 50, 1}) Put16(bytes, v);
    Put16(bytes, 1);
    bytes.push_back('T');
    for (uint16_t v : {20001}) Put16(bytes, v);
    // This is the kind, and 2 has to read back as an edit field.
    bytes.push_back(2);
    bytes.push_back(1);
    for (uint16_t v : {1, 2, 30, 12, 0}) Put16(bytes, v);
    return bytes;
}

Bytes Terminology() {
    Bytes bytes;
    Put16(bytes, 1);
    Put32(bytes, MakeFourCC("DAEF"));
    Put16(bytes, 1);
    Put32(bytes, MakeFourCC("FlpV"));
    Put32(bytes, MakeFourCC("bool"));
    // The name runs up to its zero and has no length in front, so a cut of a single byte already
    // leaves it without an end.
    bytes.insert(bytes.end(), {'f', 'l', 'i', 'p', 0});
    return bytes;
}

TEST(ResourceFormats, WholeResourcesReadAndEveryShorterOneReadsAsNone) {
    std::vector<host::Property> properties;
    host::DialogLayout layout;
    host::Terminology terminology;
    std::string extension;
    const Bytes list = PropertyList(), dialog = Layout(), terms = Terminology(), extensions = {3, 0, 'D', 'A', 'E', 0};
    ASSERT_TRUE(host::ReadPropertyList(list.data(), static_cast<uint32_t>(list.size()), &properties));
    ASSERT_EQ(properties.size(), 2u);
    // Three bytes come back and not four, so the padding was dropped.
    EXPECT_EQ(properties[1].value, (Bytes{'D', 'A', 0}));
    ASSERT_TRUE(host::ReadDialogLayout(dialog.data(), static_cast<uint32_t>(dialog.size()), &layout));
    ASSERT_EQ(layout.controls.size(), 1u);
    EXPECT_EQ(layout.controls[0].id, 20001);
    EXPECT_EQ(layout.controls[0].kind, host::ControlKind::kEdit);
    ASSERT_TRUE(host::ReadTerminology(terms.data(), static_cast<uint32_t>(terms.size()), &terminology));
    EXPECT_EQ(terminology.properties[0].name, "flip");
    ASSERT_TRUE(host::ReadExtensionList(extensions.data(), static_cast<uint32_t>(extensions.size()), &extension));

    // Each reader reads only inside the bytes it is given: cut anywhere, a resource is none.
    for (uint32_t size = 0; size < list.size(); ++size)
        EXPECT_FALSE(host::ReadPropertyList(list.data(), size, &properties)) << size;
    // The bytes behind the cut are still there in memory, so a reader that trusted the counts in
    // the data over the size it was given would succeed. That wrong success is what these loops
    // would catch; size 0 is among the cuts.
    for (uint32_t size = 0; size < dialog.size(); ++size)
        EXPECT_FALSE(host::ReadDialogLayout(dialog.data(), size, &layout)) << size;
    for (uint32_t size = 0; size < terms.size(); ++size)
        EXPECT_FALSE(host::ReadTerminology(terms.data(), size, &terminology)) << size;
    for (uint32_t size = 0; size < extensions.size(); ++size)
        EXPECT_FALSE(host::ReadExtensionList(extensions.data(), size, &extension)) << size;
    // A null pointer is refused even when the size says there are bytes behind it.
    EXPECT_FALSE(host::ReadPropertyList(nullptr, 100, &properties));
}

TEST(ResourceFormats, CountsAndLengthsBeyondTheBytesAreRefused) {
    std::vector<host::Property> properties;
    Bytes list = PropertyList();
    // Offset 2 is the lowest byte of the count, so 2 becomes 255 while the bytes of two properties
    // follow.
    list[2] = 0xFF;  // a count of 255 properties in two
    EXPECT_FALSE(host::ReadPropertyList(list.data(), static_cast<uint32_t>(list.size()), &properties));
    list = PropertyList();
    list[10] = 0xF0;  // the first property claims 4 GiB
    // Bytes 10 to 13 now read F0 00 00 FF, a length of 0xFF0000F0. The reader has to hold it
    // against the 16 bytes that remain after offset 14.
    list[13] = 0xFF;
    EXPECT_FALSE(host::ReadPropertyList(list.data(), static_cast<uint32_t>(list.size()), &properties));
    EXPECT_TRUE(properties.empty());
    Bytes dialog = Layout();
    // Offset 19 is the kind: 4 for the tag, 10 for five halves, 2 for the title's length, 1 for
    // its letter and 2 for the id.
    dialog[19] = 7;  // a kind of control no layout has
    host::DialogLayout layout;
    EXPECT_FALSE(host::ReadDialogLayout(dialog.data(), static_cast<uint32_t>(dialog.size()), &layout));
    Bytes extra = PropertyList();
    // The list is now 31 bytes and the last property ends at 30; a list has to end exactly where
    // its bytes do.
    extra.push_back(0);  // bytes after the last property
    EXPECT_FALSE(host::ReadPropertyList(extra.data(), static_cast<uint32_t>(extra.size()), &properties));
}

TEST(ResourceFormats, LocalisationKeysShowTheirDefaultText) {
    // For a text that starts with "$$$" the part after the equals sign is shown, and nothing if
    // there is no such sign. Other texts pass unchanged, so the "=" in "a=b" cuts nothing.
    EXPECT_EQ(host::DisplayText("$$$/ZorvanePlugin/DAE/Width=Width:"), "Width:");
    EXPECT_EQ(host::DisplayText("$$$/ZorvanePlugin/DAE/Empty="), "");
    EXPECT_EQ(host::DisplayText("$$$/NoDefault"), "");
    EXPECT_EQ(host::DisplayText("About Collada File Format"), "About Collada File Format");
    EXPECT_EQ(host::DisplayText("a=b"), "a=b");
}

}  // namespace
