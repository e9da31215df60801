// The scene description and the texture requests against the recording runtime, and the names
// of the image files written for the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "view3d/request_fixture.h"
#include "view3d/texture_file_names.h"

namespace {

// One table row. The file at each index is the result expected for the name at that index, so the
// two lists have equal length. The order of the names matters, because a number is added to the
// later of two clashing names.
struct Naming {
    std::vector<std::u16string> names;
    std::vector<std::u16string> files;  // what follows the folder
};

class ImageNames : public testing::TestWithParam<Naming> {};

TEST_P(ImageNames, AreSafeAndDistinct) {
    const Naming& naming = GetParam();
    const std::vector<std::u16string> paths = TextureImagePaths(u"C:\\Temp\\", naming.names, 2048);
    // Checked fatally, because the loop below indexes the expected files by the position in the
    // result.
    ASSERT_EQ(paths.size(), naming.files.size());
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(paths[i], u"C:\\Temp\\" + naming.files[i]) << i;
}

// Only the part after the last slash or backslash counts, so a name ending in a slash leaves just
// ".png". A colon, a question mark and a control character each become an underscore. Device names
// get a leading underscore, also with an extension, while "console" merely starts like one and
// stays. Clashes ignore case and are tested against names already given out. In the last row
// Wood.JPG becomes Wood.JPG-2, so the next wood.jpg finds 2 taken and gets 3, and the literal
// wood.jpg-2 clashes too and becomes wood.jpg-2-2.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageNames,
    testing::Values(Naming{{u"wood.jpg"}, {u"wood.jpg.png"}}, Naming{{u"C:\\maps\\wood.jpg"}, {u"wood.jpg.png"}},
                    Naming{{u"maps/stone/"}, {u".png"}}, Naming{{u"a:b.jpg", u"x\u0001y?.png"}, {u"a_b.jpg.png", u"x_y_.png.png"}},
                    Naming{{u"CON", u"maps/nul.jpg", u"com1.tga", u"console.jpg"},
                           {u"_CON.png", u"_nul.jpg.png", u"_com1.tga.png", u"console.jpg.png"}},
                    Naming{{u"C:\\a\\wood.jpg", u"C:\\b\\Wood.JPG", u"wood.jpg", u"wood.jpg-2"},
                           {u"wood.jpg.png", u"Wood.JPG-2.png", u"wood.jpg-3.png", u"wood.jpg-2-2.png"}}),
    [](const testing::TestParamInfo<Naming>& info) { return "case" + std::to_string(info.index); });

TEST(ImageNamesLimits, PathsThatDoNotFitOrHaveNoFolderAreEmpty) {
    // The folder is joined as it stands, with no separator added: 2040 units, 3 for "abc" and 4
    // for ".png" make 2047. One more letter makes 2048, which leaves no room for the terminator.
    const std::u16string folder(2040, u'f');
    const std::vector<std::u16string> paths = TextureImagePaths(folder, {u"abc", u"abcd"}, 2048);
    EXPECT_EQ(paths[0], folder + u"abc.png") << "2047 units and the terminator fit";
    EXPECT_EQ(paths[1], u"");
    // Without a folder the result is empty rather than a bare file name, which would land in the
    // current directory.
    EXPECT_EQ(TextureImagePaths(u"", {u"abc"}, 2048)[0], u"");
}

// Starts each test with a loaded block whose runtime reports two textures, so indices 0 and 1 are
// the valid ones.
class Textures : public request_test::RequestTest {
protected:
    void SetUp() override {
        // The hook must be set before Load, which creates the runtime instance that the hook
        // fills.
        library.prepare = &request_test::TwoTextures;
        RequestTest::SetUp();
        Load();
        runtime = library.Last();
        ASSERT_TRUE(platform::TempFolder(temp));
    }

    // Gives the logged calls that start with the prefix, in order, beginning at position from. A
    // test notes the log's size before a request and passes it here to see only what that request
    // caused. An empty prefix matches every call.
    std::vector<std::string> CallsOf(size_t from, const std::string& prefix) const {
        std::vector<std::string> found;
        for (size_t i = from; i < runtime->calls.size(); ++i) {
            if (runtime->calls[i].rfind(prefix, 0) == 0) found.push_back(runtime->calls[i]);
        }
        return found;
    }

    // Copies the terminator along with the text. The field holds 2048 units, so the path may have
    // at most 2047.
    void SetTexturePath(const std::u16string& path) {
        std::memcpy(block->texturePath, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    }

    // Borrowed from the library, and set once to the instance of the first load. After a release
    // or a reload of the block it no longer stands for the block's instance, so a test that sends
    // either must not go on using it as such.
    FakeRuntime* runtime = nullptr;
    std::u16string temp;
};

TEST_F(Textures, DescribeListsTheTexturesAndHasEachImageWritten) {
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    ASSERT_EQ(block->textureCount, 2u);
    EXPECT_EQ(std::u16string(block->textureNames[0]), u"C:\\maps\\wood.jpg");
    EXPECT_EQ(std::u16string(block->textureNames[1]), u"stone.png");
    EXPECT_EQ(block->textureValues[0], 1);
    EXPECT_EQ(block->textureValues[1], 64);
    EXPECT_EQ(std::u16string(block->texturePngPaths[0]), temp + u"wood.jpg.png");
    // The suffix is added even where the name already ends in ".png".
    EXPECT_EQ(std::u16string(block->texturePngPaths[1]), temp + u"stone.png.png");
    const std::string folder = platform::ToUtf8(temp);
    // The last argument is 0 for files written by a description; saving a texture at the host's
    // wish passes 1.
    EXPECT_EQ(CallsOf(0, "WriteTextureFile"), (std::vector<std::string>{"WriteTextureFile 0 " + folder + "wood.jpg.png 0",
                                                                        "WriteTextureFile 1 " + folder + "stone.png.png 0"}));
    EXPECT_TRUE(CallsOf(0, "PrepareTextureExport").empty());
    EXPECT_EQ(block->lightSchemeNameCount, 12);
    EXPECT_EQ(block->renderModeNameCount, 16);
    EXPECT_EQ(std::u16string(block->lightSchemeNames[0]),
              u"$$$/Zorvane3DPlugin/LightScheme/LightsFromFile=Lights From File");
    EXPECT_EQ(block->describedFlag1, 1);
    EXPECT_EQ(block->describedFlag2, 1);
    // The element type has to match the field's, since the comparison below is made on raw bytes.
    const uint16_t planes[4] = {2, 1, 0, 3};
    EXPECT_EQ(std::memcmp(block->renderTarget.planeMap, planes, sizeof planes), 0);
}

// Image files are unique across the layers of the process: another layer whose textures have
// the same file names, even one made after the first is gone, never writes over the first's.
TEST_F(Textures, LayersNeverShareAnImageFile) {
    // Copies the strings out, because the lists behind the fields are replaced by the next
    // description and freed by a release.
    auto paths = [](const Render3DRequest& layer) {
        return std::vector<std::u16string>(layer.texturePngPaths, layer.texturePngPaths + layer.textureCount);
    };
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    const std::vector<std::u16string> first = paths(*block);
    std::vector<std::u16string> taken = first;
    // Each pass makes, describes and releases one layer. Its paths stay in the taken list, so the
    // second pass also shows that a released layer's file names are not given out again.
    for (int layer = 0; layer < 2; ++layer) {
        auto other = std::make_unique<Render3DRequest>();
        SetLoadInputs(*other);
        ASSERT_EQ(DispatchRequest3D(100, other.get()), 0);
        ASSERT_EQ(DispatchRequest3D(110, other.get()), 0);
        ASSERT_EQ(other->textureCount, 2u);
        for (const std::u16string& path : paths(*other)) {
            EXPECT_EQ(std::count(taken.begin(), taken.end(), path), 0) << std::string(path.begin(), path.end());
            taken.push_back(path);
        }
        EXPECT_EQ(DispatchRequest3D(102, other.get()), 0);
    }
    // The layer's own textures keep their files, also after a reload.
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(paths(*block), first);
    // The reload replaces the runtime instance but not the block, and the file names belong to the
    // block.
    ASSERT_EQ(DispatchRequest3D(112, block.get()), 0);
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(paths(*block), first);
}

TEST_F(Textures, DescribeResetsTheViewFieldsWhateverTheyWere) {
    // None of these values is the one expected afterwards, so a field that the request left alone
    // would show.
    block->time = 3.5;
    block->lightScheme = 7;
    block->renderMode = 9;
    block->renderValue3 = -1;
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(block->time, 0.0);
    EXPECT_EQ(block->lightScheme, 0);
    EXPECT_EQ(block->renderMode, 0);
    const double white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    EXPECT_EQ(std::memcmp(block->renderColor1, white, sizeof white), 0);
    EXPECT_EQ(std::memcmp(block->renderColor2, black, sizeof black), 0);
    EXPECT_EQ(block->renderValue1, 1.0);
    EXPECT_EQ(block->renderValue2, 1.0);
    EXPECT_EQ(block->renderValue3, 80.0);
}

// Only the exact ".u3d" in the document path has each texture prepared before it is written.
TEST_F(Textures, DocumentsOfTheExportFormatPrepareEachTexture) {
    struct Case {
        std::u16string path;
        bool prepares;
    };
    // The match is case-sensitive and made on whole UTF-16 units. In the third path the low bytes
    // of U+0175 and U+0133 are 0x75 and 0x33, the codes of "u" and "3", so a comparison that
    // narrowed the units to bytes would wrongly match.
    for (const Case& c : {Case{u"C:\\scenes\\scene.u3d", true}, Case{u"C:\\scenes\\scene.U3D", false},
                          Case{u"C:\\scenes\\scene.\u0175\u0133d", false}}) {
        // No reload is needed: the description reads the path handle anew each time.
        block->pathHandle = host.Path(c.path);
        const size_t from = runtime->calls.size();
        ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
        std::vector<std::string> order;
        for (const std::string& call : CallsOf(from, "")) {
            if (call.rfind("PrepareTextureExport", 0) == 0 || call.rfind("WriteTextureFile", 0) == 0) {
                // Keeps the call's name, the space and one digit of the index, which drops the
                // path and is enough for indices below 10.
                order.push_back(call.substr(0, call.find(' ') + 2));
            }
        }
        const std::vector<std::string> expected =
            c.prepares ? std::vector<std::string>{"PrepareTextureExport 0", "WriteTextureFile 0", "PrepareTextureExport 1",
                                                  "WriteTextureFile 1"}
                       : std::vector<std::string>{"WriteTextureFile 0", "WriteTextureFile 1"};
        EXPECT_EQ(order, expected) << platform::ToUtf8(c.path);
    }
}

TEST_F(Textures, ASceneWithoutTexturesWritesNoFilesAndLeavesTheNameField) {
    runtime->textureNames.clear();
    // An array of the host's own. With no textures no name list is made, so this field keeps its
    // pointer, while the path and value fields are null.
    char16_t* hostNames[1] = {nullptr};
    block->textureNames = hostNames;
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(block->textureCount, 0u);
    EXPECT_EQ(block->textureNames, hostNames);
    EXPECT_EQ(block->texturePngPaths, nullptr);
    EXPECT_EQ(block->textureValues, nullptr);
    EXPECT_TRUE(CallsOf(0, "WriteTextureFile").empty());
    // Taken as unsigned, this answer would turn into a huge count.
    runtime->textureCountAnswer = -5;
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(block->textureCount, 0u) << "a negative count is none";
}

// A second description replaces the first one's lists.
TEST_F(Textures, DescribingAgainReplacesTheEarlierLists) {
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    const size_t listed = BlockItemCount();
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(block->textureCount, 2u);
    // An equal count shows that the first description's lists left the module's records when the
    // second's came in.
    EXPECT_EQ(BlockItemCount(), listed);
    runtime->textureNames = {u"only.png"};
    runtime->textureValues = {5};
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    ASSERT_EQ(block->textureCount, 1u);
    EXPECT_EQ(std::u16string(block->textureNames[0]), u"only.png");
    runtime->textureNames.clear();
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    // Unlike a host's own array, which stays in the field when there are no textures.
    EXPECT_EQ(block->textureNames, nullptr) << "the earlier list went, so the field cannot keep it";
}

TEST_F(Textures, ANameWithoutTerminatorIsCutAtTheRuntimesBuffer) {
    runtime->unterminatedNames = true;
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    ASSERT_EQ(block->textureCount, 2u);
    EXPECT_EQ(std::u16string(block->textureNames[0]), std::u16string(2047, u'x'));
    // The entry is an empty string and not null, so the host can still read it. The 2047 units of
    // the name alone leave no room for folder and suffix.
    EXPECT_EQ(std::u16string(block->texturePngPaths[0]), u"") << "its image path would not fit";
}

TEST_F(Textures, DescribeWithoutAnInstanceStillReports) {
    // SetUp has already loaded an instance, so the block is released and loaded again to get a
    // wrapper with no instance behind it.
    library.createsInstances = false;
    ASSERT_EQ(DispatchRequest3D(102, block.get()), 0);
    block->sceneDescriptor = descriptor;
    ASSERT_EQ(DispatchRequest3D(100, block.get()), 0);
    ASSERT_NE(block->wrapper, nullptr);
    block->duration = 9;
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    EXPECT_EQ(block->textureCount, 0u);
    EXPECT_EQ(block->duration, 0.0);
    // The scheme names do not depend on the runtime, so they are listed even here.
    EXPECT_EQ(block->lightSchemeNameCount, 12);
}

// The image's channels follow from its row bytes; the plane map changes only for 1, 3 or 4.
TEST_F(Textures, TextureInfoGivesThePixelsAndThePlanes) {
    struct Case {
        int32_t channels;
        std::vector<uint16_t> planes;
    };
    // With a width of 4, row bytes of 12 mean 3 channels. The planes start at 9, so a 9 left over
    // marks one that was not written: three channels leave the fourth alone, one channel sets just
    // the first, and two change nothing.
    for (const Case& c : {Case{4, {2, 1, 0, 3}}, Case{3, {2, 1, 0, 9}}, Case{1, {0, 9, 9, 9}}, Case{2, {9, 9, 9, 9}}}) {
        runtime->queryChannels = c.channels;
        block->textureIndex = 1;
        block->textureImage = PixelBufferRecord{};
        block->textureImage.width = 4;
        block->textureImage.height = 2;
        std::fill(block->textureImage.planeMap, block->textureImage.planeMap + 4, 9);
        ASSERT_EQ(DispatchRequest3D(113, block.get()), 0);
        EXPECT_EQ(block->textureImage.pixels, runtime->queryPixels.data());
        EXPECT_EQ(block->textureImage.rowBytes, 4 * c.channels);
        EXPECT_EQ(block->textureImage.width, 4);
        EXPECT_EQ(std::vector<uint16_t>(block->textureImage.planeMap, block->textureImage.planeMap + 4), c.planes);
    }
    EXPECT_EQ(runtime->calls.back(), "QueryTextureImage 1 4 2");
}

TEST_F(Textures, TextureInfoWithoutAnImageGivesNoPixels) {
    block->textureImage.width = 4;
    block->textureImage.height = 2;
    // A leftover pointer and row size, which the request has to clear when the query fails.
    block->textureImage.pixels = reinterpret_cast<uint8_t*>(block.get());
    block->textureImage.rowBytes = 16;
    runtime->queryResult = 0;
    ASSERT_EQ(DispatchRequest3D(113, block.get()), 0);
    EXPECT_EQ(block->textureImage.pixels, nullptr);
    EXPECT_EQ(block->textureImage.rowBytes, 0);
    // The query would succeed again, so the zero height alone is what stops it.
    runtime->queryResult = 1;
    block->textureImage.height = 0;
    const size_t from = runtime->calls.size();
    ASSERT_EQ(DispatchRequest3D(113, block.get()), 0);
    EXPECT_TRUE(CallsOf(from, "QueryTextureImage").empty()) << "no size, no query";
    EXPECT_EQ(block->textureImage.pixels, nullptr);
}

TEST_F(Textures, ReplaceRestoreAndSaveReachTheRuntime) {
    SetTexturePath(u"C:\\maps\\new.png");
    block->textureIndex = 1;
    block->hardwareRendering = 0;
    size_t from = runtime->calls.size();
    ASSERT_EQ(DispatchRequest3D(108, block.get()), 0);
    EXPECT_EQ(CallsOf(from, "SelectRenderer"), std::vector<std::string>{"SelectRenderer 2"}) << "the software renderer";
    EXPECT_EQ(runtime->calls.back(), "SetTextureSource 1 C:\\maps\\new.png");
    ASSERT_EQ(DispatchRequest3D(114, block.get()), 0);
    // Restoring passes null in place of a path, although the path field still holds the one used
    // for the replacement.
    EXPECT_EQ(runtime->calls.back(), "SetTextureSource 1 null");
    SetTexturePath(u"C:\\out\\saved.png");
    from = runtime->calls.size();
    ASSERT_EQ(DispatchRequest3D(115, block.get()), 0);
    EXPECT_EQ(runtime->calls.back(), "WriteTextureFile 1 C:\\out\\saved.png 1");
    EXPECT_TRUE(CallsOf(from, "GetCurrentRenderer").empty()) << "saving chooses no renderer";
}

// Indices the runtime does not have, and paths that do not end within their field, do nothing.
TEST_F(Textures, BadIndicesAndPathsReachNoTexture) {
    SetTexturePath(u"C:\\maps\\new.png");
    // Index 2 is the first past the end. The other two are negative when read as signed 16-bit
    // values, -32768 and -1, and would slip past a signed check against the count.
    for (uint16_t index : {2, 0x8000, 0xFFFF}) {
        block->textureIndex = index;
        const size_t from = runtime->calls.size();
        for (int32_t request : {108, 113, 114, 115}) ASSERT_EQ(DispatchRequest3D(request, block.get()), 0);
        // The renderer choice is listed too: a bad index has to be turned away before that step,
        // not just before the texture call.
        for (const char* call : {"SetTextureSource", "QueryTextureImage", "WriteTextureFile", "SelectRenderer"}) {
            EXPECT_TRUE(CallsOf(from, call).empty()) << call << " for index " << index;
        }
    }
    // A valid index again, so that only the path can stop the two requests.
    block->textureIndex = 0;
    // Fills all 2048 units and leaves no terminator. Just the replace and save requests follow, as
    // they are the ones that take the path.
    std::fill(block->texturePath, block->texturePath + 2048, u'p');
    const size_t from = runtime->calls.size();
    ASSERT_EQ(DispatchRequest3D(108, block.get()), 0);
    ASSERT_EQ(DispatchRequest3D(115, block.get()), 0);
    EXPECT_TRUE(CallsOf(from, "SetTextureSource").empty());
    EXPECT_TRUE(CallsOf(from, "WriteTextureFile").empty());
}

}  // namespace
