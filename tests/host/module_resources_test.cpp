// The resources of the module as the host finds them: read from the loaded module (the DLL's
// resource section under Wine, the Linux module's table) and checked against the values a host
// relies on, so both builds give the same answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/loaded_module.h"
#include "host/resource_formats.h"
#include "platform/resource_table.h"
#include "tests/test_files.h"

namespace {

// Lowest byte first, as the resources store their numbers: 0x00010000 becomes 00 00 01 00.
std::vector<uint8_t> Word(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// The value goes through uint16_t before the shift, so a negative one gives its plain two's
// complement bytes. 30000 is 0x7530 and becomes 30 75.
std::vector<uint8_t> Half(int16_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8)};
}

// The closing zero belongs to the value and counts in its length, so "Collada" is expected as
// eight bytes.
std::vector<uint8_t> Text(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Puts the parts end to end with no padding between them, so a compound value is written as its
// fields in order.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each test gets a freshly loaded module. A fatal failure in SetUp keeps the test body from
// running, so the bodies may take module_ as loaded.
class ModuleResources : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module_.Load()) << module_.error(); }

    // Copies the bytes out of the module. A resource that is not found gives an empty vector,
    // which then fails the caller's read or comparison instead of leaving it with a null pointer.
    std::vector<uint8_t> Resource(platform::ResourceType type, uint16_t id) {
        const unsigned char* data = nullptr;
        uint32_t size = 0;
        if (!platform::FindModuleResource(module_.instance(), type, id, &data, &size)) return {};
        return std::vector<uint8_t>(data, data + size);
    }

    LoadedModule module_;
};

TEST_F(ModuleResources, ThePropertyListDeclaresTheFormatInItsOrder) {
    // The order of the rows is part of the check. Values stand here without the padding the stored
    // list adds to reach a multiple of four: 'hstm' is 4 + 4 + 4 + 2 + 1 = 15 bytes and is
    // expected as 15, while 'mxch' is 4 * 2 + 24 = 32.
    const std::vector<host::Property> expected = {
        {MakeFourCC("kind"), Word(MakeFourCC("QZLF"))},
        {MakeFourCC("vers"), Word(0x00010000)},
        {MakeFourCC("name"), Text("Collada")},
        {MakeFourCC("znam"), Text("$$$/ZorvanePlugin/PIPLInfo/PluginName/DAE=Collada")},
        {MakeFourCC("wx86"), Text("ENTRYPOINT1")},
        {MakeFourCC("mode"), {0xF0, 0x00, 0x00, 0x00}},
        {MakeFourCC("fmTC"), Join({Word(MakeFourCC("DAE ")), Word(MakeFourCC("QZLM"))})},
        {MakeFourCC("RdTy"), Join({Word(MakeFourCC("DAE ")), Word(MakeFourCC("QZLM"))})},
        {MakeFourCC("RdEx"), Word(MakeFourCC("DAE "))},
        {MakeFourCC("fmtf"), Word(0x20)},
        {MakeFourCC("mxsz"), Join({Half(30000), Half(30000)})},
        {MakeFourCC("mxch"), Join({Half(1), Half(1), Half(1), Half(4), std::vector<uint8_t>(24, 0)})},
        {MakeFourCC("hstm"), Join({Word(0), Word(MakeFourCC("DAEF")), Word(MakeFourCC("null")), Half(128), {0}})},
        {MakeFourCC("ffps"), Word(1)},
    };
    const std::vector<uint8_t> bytes = Resource({host::kPropertyListType, 0}, host::kPropertyListId);
    std::vector<host::Property> properties;
    ASSERT_TRUE(host::ReadPropertyList(bytes.data(), static_cast<uint32_t>(bytes.size()), &properties));
    // Fatal, because the loop below indexes both lists by the expected count.
    ASSERT_EQ(properties.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(properties[i].key, expected[i].key);
        EXPECT_EQ(properties[i].value, expected[i].value);
    }
    // The loader read the same list.
    ASSERT_EQ(module_.properties().size(), expected.size());
}

TEST_F(ModuleResources, TheExtensionListNamesDae) {
    const std::vector<uint8_t> bytes = Resource({host::kExtensionListType, 0}, host::kExtensionListId);
    // The raw bytes are compared as well as the reader's answer, so a matching change in the
    // resource and its reader would still show up.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 'D', 'A', 'E', 0}));
    std::string extension;
    ASSERT_TRUE(host::ReadExtensionList(bytes.data(), static_cast<uint32_t>(bytes.size()), &extension));
    EXPECT_EQ(extension, "DAE");
}

// One row of a layout, in the order the resource stores its controls. Positions are left out:
// ExpectLayout checks them against the dialog's size, so a control may move without a change here.
struct ExpectedControl {
    int16_t id;
    host::ControlKind kind;
    bool tabStop;
    const char* text;
};

// Reads the bytes as a layout and compares it row by row with the expected controls. The ASSERT
// lines leave this helper but not the calling test, so a caller that does more afterwards has to
// check for a fatal failure itself.
void ExpectLayout(const std::vector<uint8_t>& bytes, const std::string& title, uint16_t flags,
                  const std::vector<ExpectedControl>& controls) {
    host::DialogLayout layout;
    ASSERT_TRUE(host::ReadDialogLayout(bytes.data(), static_cast<uint32_t>(bytes.size()), &layout));
    EXPECT_EQ(layout.title, title);
    EXPECT_EQ(layout.flags, flags);
    // Checked before the loop, which reads layout.controls at the index of each expected row.
    ASSERT_EQ(layout.controls.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].text);
        const host::LayoutControl& control = layout.controls[i];
        EXPECT_EQ(control.id, controls[i].id);
        EXPECT_EQ(control.kind, controls[i].kind);
        // Just the tab stop bit is compared; other bits in the control's flags do not affect the
        // result.
        EXPECT_EQ((control.flags & host::kControlTabStop) != 0, controls[i].tabStop);
        EXPECT_EQ(control.text, controls[i].text);
        // Every control lies inside the dialog.
        EXPECT_GE(control.x, 0);
        EXPECT_LE(control.x + control.width, layout.width);
        EXPECT_LE(control.y + control.height, layout.height);
    }
}

TEST_F(ModuleResources, TheSizeDialogLayoutHasItsControlsIdsAndTexts) {
    using K = host::ControlKind;
    // Texts are compared with their "$$$/...=" keys still on, since ReadDialogLayout returns them
    // as stored and host::DisplayText is what cuts them down. The two edit fields must keep the
    // ids 20001 and 20002, and the buttons 1 and 2; the fixed texts share -1, so they are told
    // apart by position alone.
    ExpectLayout(Resource({nullptr, platform::kResourceTypeData}, 16001),
                 "$$$/ZorvanePlugin/DAE/DialogName/Name=Collada", 0,
                 {
                     {-1, K::kStatic, false, "$$$/ZorvanePlugin/DAE/ImageSize=Image Size:"},
                     {-1, K::kStatic, false, ""},
                     {-1, K::kStatic, false, "$$$/ZorvanePlugin/DAE/Width=Width:"},
                     {20001, K::kEdit, true, ""},
                     {-1, K::kStatic, false, "$$$/ZorvanePlugin/DAE/Pixels=(pixels)"},
                     {-1, K::kStatic, false, "$$$/ZorvanePlugin/DAE/Height=Height:"},
                     {20002, K::kEdit, true, ""},
                     {-1, K::kStatic, false, "$$$/ZorvanePlugin/DAE/Pixels=(pixels)"},
                     {1, K::kDefaultButton, true, "$$$/ZorvanePlugin/DAE/OK=OK"},
                     {2, K::kButton, true, "$$$/ZorvanePlugin/DAE/Cancel=Cancel"},
                 });
}

TEST_F(ModuleResources, TheAboutBoxLayoutIsCentredWithItsLines) {
    using K = host::ControlKind;
    // Unlike the size dialog, this one has the centred flag set, a title without a localisation
    // key and no control that takes the tab stop.
    ExpectLayout(Resource({nullptr, platform::kResourceTypeData}, 16000), "About Collada File Format",
                 host::kLayoutCentred,
                 {
                     {-1, K::kStatic, false, "Collada File Format"},
                     {-1, K::kStatic, false, "$$$/ZorvanePlugin/DAE/About/Version=Version 1.0"},
                     {-1, K::kStatic, false, "$$$/ZorvanePlugin/DAE/About/Notice=Built from this project's own sources."},
                     {-1, K::kStatic, false, "A plug-in image format module that reads and writes"},
                     {-1, K::kStatic, false, "the Collada file formats."},
                 });
}

TEST_F(ModuleResources, TheTerminologyDeclaresTheFormatClassAndItsProperties) {
    const std::vector<uint8_t> bytes = Resource({host::kTerminologyType, 0}, 128);
    host::Terminology terminology;
    ASSERT_TRUE(host::ReadTerminology(bytes.data(), static_cast<uint32_t>(bytes.size()), &terminology));
    // The same code stands inside the 'hstm' value of the property list, so a change to one needs
    // the other changed as well.
    EXPECT_EQ(terminology.classId, MakeFourCC("DAEF"));
    std::vector<FourCC> keys;
    // The comparison covers the keys and their order; the names and types of the properties are
    // not looked at here.
    for (const host::TerminologyProperty& property : terminology.properties) keys.push_back(property.key);
    EXPECT_EQ(keys, (std::vector<FourCC>{MakeFourCC("Pltf"), MakeFourCC("BtDp"), MakeFourCC("Cmpr"),
                                         MakeFourCC("FlpV")}));
}

TEST_F(ModuleResources, TheVersionAndManifestAgreeWithThePropertyList) {
    // The offset 40 comes from the layout of a version resource: three 16-bit fields take 6 bytes,
    // the key of 15 UTF-16 units and its zero take 32, and padding to a multiple of four turns 38
    // into 40. The fixed part then needs 52 bytes, which the size check below secures before the
    // copy.
    const std::vector<uint8_t> version = Resource({nullptr, platform::kResourceTypeVersion}, 1);
    // The fixed part follows the header and its key: signature, structure version, then the
    // file and product versions, most significant word first.
    ASSERT_GE(version.size(), 40u + 52u);
    uint32_t fixed[5];
    // Copied out instead of read through a cast pointer, as the vector holds plain bytes. The
    // numbers are stored lowest byte first, which the machine running the test must share.
    std::memcpy(fixed, version.data() + 40, sizeof fixed);
    EXPECT_EQ(fixed[0], 0xFEEF04BDu);
    EXPECT_EQ(fixed[2], 0x00010000u);  // 1.0, as 'vers'
    EXPECT_EQ(fixed[3], 0u);           // .0.0
    EXPECT_EQ(fixed[4], 0x00010000u);
    uint16_t length = 0;
    std::memcpy(&length, version.data(), 2);
    // The first 16-bit field gives the length of the whole block, so it has to equal the
    // resource's size, with nothing left over behind it.
    EXPECT_EQ(length, version.size());

    const std::vector<uint8_t> manifest = Resource({nullptr, platform::kResourceTypeManifest}, 2);
    const std::string text(manifest.begin(), manifest.end());
    // A search and not a full comparison: the rest of the manifest may change as long as this
    // identity stays, attributes in this order and spacing.
    EXPECT_NE(text.find(R"(name="ColladaFormat" version="1.0.0.0" processorArchitecture="x86")"), std::string::npos)
        << text;
}

TEST(ModuleDiscovery, ALibraryWithoutAPropertyListIsNoModule) {
    std::u16string folder;
    ASSERT_TRUE(platform::ExecutableFolder(folder));
    // A library of the tests' own under the module's name, beside the probe it copies.
    folder += u"probe";
    folder += platform::kPathSeparator;
    std::string bytes;
    // The copied probe is a real library that loads, so Load gets past opening the file and fails
    // at the missing property list, which the exact error text below confirms.
    ASSERT_TRUE(test_files::ReadFile(folder + u"platform_probe" + platform::kLibrarySuffix, bytes));
    const std::u16string decoy = folder + u"ColladaFormat" + platform::kLibrarySuffix;
    ASSERT_TRUE(test_files::WriteFile(decoy, bytes));
    LoadedModule module;
    EXPECT_FALSE(module.Load(folder));
    EXPECT_EQ(module.error(), "the module carries no property list");
    EXPECT_FALSE(module.loaded());
    // This comes after the check that nothing is loaded, because Windows does not delete the file
    // of a library still in use.
    platform::RemoveFile(decoy.c_str());
}

}  // namespace
