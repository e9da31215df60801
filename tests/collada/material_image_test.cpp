/*
 * Checks how an image reference in a document turns into a local file path and how a path turns
 * back into a reference. DiffusePath sends a reference through a whole parse and reads the diffuse
 * slot, so its result shows both the path rules and the limits of the record's field. Other cases
 * call the document or the two conversion functions directly. An empty path stands for a refused
 * reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "collada/kit/image.h"
#include "collada/kit/image_uri.h"
#include "material_fixture.h"

namespace {

using material_test::Dae;
using material_test::MaterialDae;
using material_test::Parsed;

// The diffuse path a document with this image reference gives, read from `document`.
std::string DiffusePath(const std::string& reference, const char16_t* document = u"/models/scene.dae") {
    std::string profile =
        "<newparam sid=\"s-surface\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
        "<newparam sid=\"s-sampler\"><sampler2D><source>s-surface</source></sampler2D></newparam>"
        "<technique sid=\"common\"><phong><diffuse><texture texture=\"s-sampler\" texcoord=\"UV0\"/></diffuse></phong></technique>";
    // The reference goes into the XML unescaped, so a case must not contain a raw ampersand or
    // opening angle bracket.
    std::string image = "<image id=\"img\"><init_from>" + reference + "</init_from></image>";
    Parsed parsed(MaterialDae(profile, image), document);
    EXPECT_NE(parsed.scene(), nullptr) << reference << ": " << parsed.reason();
    // A text no case expects, so a failed parse is not mistaken for a refusal, which is empty.
    if (parsed.scene() == nullptr) return "(no scene)";
    return parsed.material(0)->maps[kMapDiffuse].imagePath;
}

struct PathCase {
    const char* reference;
    std::string path;  // empty: refused
};

TEST(MaterialImages, ReferencesBecomeLocalPathsOrNothing) {
    const std::string longName(300, 'n');
    // Escapes are decoded before a path is judged: %C3%A9 is the UTF-8 form of U+00E9 and is
    // stored as the one byte E9, while %5C%5C becomes the double backslash of a network share and
    // is refused. A percent sign without two hex digits after it stays, as in 100%.png. Dot
    // segments are kept as written.
    const PathCase cases[] = {
        {"a.png", "/models/a.png"},
        {"../tex/a b.png", "/models/../tex/a b.png"},
        {"tex/a%20b%23c.png", "/models/tex/a b#c.png"},
        {"tex/caf%C3%A9.png", "/models/tex/caf\xE9.png"},
        {"tex/100%.png", "/models/tex/100%.png"},
        {"file:///C:/tex/a%20b.png", "C:\\tex\\a b.png"},
        {"file:///home/u/a.png", "/home/u/a.png"},
        {"file://localhost/home/u/a.png", "/home/u/a.png"},
        {"FILE:/C:/a.png", "C:\\a.png"},
        {"C:\\tex\\a.png", "C:\\tex\\a.png"},
        {"/abs/a.png", "/abs/a.png"},
        {"http://example.com/a.png", ""},
        {"ftp:a.png", ""},
        {"file://server/share/a.png", ""},
        {"\\\\server\\share\\a.png", ""},
        {"//server/share/a.png", ""},
        {"\\\\?\\C:\\a.png", ""},
        {"\\\\.\\pipe\\x", ""},
        {"%5C%5Cserver%5Cshare%5Ca.png", ""},
        {"a%00.png", ""},
        {"", ""},
        // Paths the 8-bit field cannot hold as they stand.
        {"tex/%C4%80.png", ""},
        {"tex/%C3%BF.png", ""},
    };
    for (const PathCase& c : cases) EXPECT_EQ(DiffusePath(c.reference), c.path) << c.reference;
    // With the eight characters of /models/ the long name makes 308 and is refused, not cut.
    // Below, 248 + 8 = 256 is kept whole.
    EXPECT_EQ(DiffusePath(longName), "");
    EXPECT_EQ(DiffusePath(std::string(248, 'n')).size(), 256u);
}

TEST(MaterialImages, ARefusedReferenceIsAWarningAndLeavesNoPath) {
    kit::FUErrorSimpleHandler handler;
    kit::FCDocument document;
    document.SetErrorHandler(&handler);
    std::string text = Dae("<library_images><image id=\"a\"><init_from>http://host/a.png</init_from></image>"
                           "<image id=\"b\"><init_from>b.png</init_from></image></library_images>");
    ASSERT_TRUE(document.LoadFromText(u"/m/", text.c_str(), text.size()));
    document.SetErrorHandler(nullptr);
    EXPECT_FALSE(handler.failed());
    ASSERT_EQ(handler.messages().size(), 1u);
    EXPECT_EQ(handler.messages()[0].level, kit::ErrorLevel::kWarning);
    // The refused image stays in the library with an empty filename, so b keeps index 1.
    EXPECT_EQ(document.GetImageLibrary().GetEntity(0)->GetFilename(), u"");
    EXPECT_EQ(document.GetImageLibrary().GetEntity(1)->GetFilename(), u"/m/b.png");
}

TEST(MaterialImages, RelativeReferencesResolveAgainstTheDocumentsFolder) {
    std::u16string deep = u"C:\\";
    // The folder alone comes to 3 + 40 * 8 = 323 characters.
    for (int i = 0; i < 40; ++i) deep += u"folder" + std::u16string(1, char16_t(u'a' + i % 26)) + u"\\";
    // Longer than the field once resolved.
    EXPECT_EQ(DiffusePath("a.png", (deep + u"scene.dae").c_str()), "");
    EXPECT_EQ(DiffusePath("tex/a.png", u"D:\\work\\scene.dae"), "D:\\work\\tex\\a.png");
}

TEST(MaterialImages, WrittenReferencesReadBackAsTheSamePath) {
    const std::u16string paths[] = {
        u"C:\\Textures\\stone wall #2?.png", u"/home/u/caf\u00E9 100%.png", u"relative/a.png", u"C:/x/{a}|b^.png",
        u"ab:c.png",
    };
    for (const std::u16string& path : paths) {
        std::string reference = kit::ImagePathToReference(path);
        EXPECT_EQ(reference.find_first_of(" #?{}|^\\"), std::string::npos) << reference;
        std::u16string back;
        std::string why;
        ASSERT_TRUE(kit::ImageReferenceToPath(reference, u"/base/", back, why)) << reference << ": " << why;
        // Drive paths come back with Windows separators, others with '/'.
        bool drive = path.find(u':') == 1;
        // Only a colon at index 1 makes a drive path, so ab:c.png is an ordinary relative name and
        // is expected as /base/ab:c.png, while C:/x/{a}|b^.png is expected with backslashes.
        std::u16string expected = path;
        for (char16_t& c : expected)
            if (c == (drive ? u'/' : u'\\')) c = drive ? u'\\' : u'/';
        if (!drive && expected[0] != u'/') expected = u"/base/" + expected;
        EXPECT_EQ(back, expected) << reference;
    }
    // A drive path gets a third slash added; an absolute path brings its own.
    EXPECT_EQ(kit::ImagePathToReference(u"C:\\a b.png"), "file:///C:/a%20b.png");
    EXPECT_EQ(kit::ImagePathToReference(u"/home/a.png"), "file:///home/a.png");
}

}  // namespace
