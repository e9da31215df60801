// The numbers of a mesh's big lists are read while the document is parsed: whatever the
// elements hold, they must read as the tree's text of them does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/geometry.h"
#include "collada/kit/xml_read.h"
#include "collada_fixture.h"

namespace {

// Wraps the given list texts in a minimal document, loads it and copies out what the lists read
// as. The prolog lands between the XML declaration and the root element, the place where a DOCTYPE
// may stand. Both vectors stay empty when the load fails or the mesh does not hold exactly one
// polygon set, so check ok before comparing them.
struct MeshLists {
    // Declared before document, and so destroyed after it, because the document is handed this
    // handler's address.
    kit::FUErrorSimpleHandler handler{kit::ErrorLevel::kError};
    kit::FCDocument document;
    bool ok = false;
    std::vector<float> values;
    std::vector<uint32_t> indices;

    MeshLists(const std::string& prolog, const std::string& floats, const std::string& p) {
        std::string text = "<?xml version=\"1.0\"?>" + prolog +
                           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
                           "<library_geometries><geometry id=\"g\"><mesh><source id=\"s\"><float_array id=\"a\">" +
                           floats +
                           "</float_array><technique_common><accessor source=\"#a\"/></technique_common></source>"
                           "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#s\"/></vertices>"
                           "<triangles><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>" +
                           p + "</p></triangles></mesh></geometry></library_geometries></COLLADA>";
        document.SetErrorHandler(&handler);
        // Both halves count: an error reported to the handler makes ok false even if LoadFromText
        // returns true.
        ok = document.LoadFromText(u"", text.c_str(), text.size()) && !handler.failed();
        const kit::FCDGeometryMesh* mesh = document.GetGeometryLibrary().GetEntity(0)->GetMesh();
        // An empty p must still leave one set in the mesh. Were the set dropped, this return would
        // leave values empty and the "empty elements" case, which expects 0, 1, 2, would fail.
        if (!ok || mesh == nullptr || mesh->GetPolygonsCount() != 1) return;
        values = mesh->GetSource(0)->GetData();
        // Input 0 is the VERTEX input, the sole one here, so its list holds every number of p that
        // belongs to a face.
        indices = mesh->GetPolygons(0)->GetInput(0)->GetIndices();
    }
};

// A document's first geometry's first polygon set, or null when the load failed.
struct Loaded {
    kit::FUErrorSimpleHandler handler{kit::ErrorLevel::kError};
    kit::FCDocument document;
    bool ok = false;
    explicit Loaded(const std::string& text) {
        document.SetErrorHandler(&handler);
        ok = document.LoadFromText(u"", text.c_str(), text.size()) && !handler.failed();
    }
    // Also null when the first geometry has no mesh. The library is not touched unless ok is true.
    // The pointer comes from the document held here, so keep this object alive while using it.
    const kit::FCDGeometryPolygons* Polygons() const {
        const kit::FCDGeometry* geometry = ok ? document.GetGeometryLibrary().GetEntity(0) : nullptr;
        return geometry && geometry->GetMesh() ? geometry->GetMesh()->GetPolygons(0) : nullptr;
    }
};

// Parses a whole text in one call. The long-list test takes its expected values from here, so it
// compares reading in pieces with reading at once, not with numbers worked out by hand.
std::vector<float> Floats(const std::string& text) {
    std::vector<float> values;
    kit::xml::ParseFloatList(text, values);
    return values;
}

TEST(KitMeshLists, ListsReadAsTheirTreeTextWhateverTheyHold) {
    // The internal subset declares an entity that expands to 2, so "0 1 &two; 3" has to read as 0,
    // 1, 2, 3.
    const std::string entity = "<!DOCTYPE COLLADA [<!ENTITY two \"2\">]>";
    // Markup vanishes without acting as a separator; only white space in the remaining text splits
    // tokens. "0 1<!-- x -->2 3" becomes "0 12 3", and "0 <![CDATA[1 2]]>3" becomes "0 1 23". In a
    // float list a token that is no number still takes a place and reads as 0: "0 &lt; 2" gives 0,
    // 0, 2.
    struct Case {
        const char* name;
        std::string prolog, floats, p;
        std::vector<float> values;
        std::vector<uint32_t> indices;
    } cases[] = {
        {"plain", "", " 0 1.5\n-2\t3 ", "0 1 3", {0, 1.5f, -2, 3}, {0, 1, 3}},
        {"a comment joins the halves of a token", "", "0 1<!-- x -->2 3", "1 <!---->0<!---->0 2", {0, 12, 3}, {1, 0, 2}},
        {"a comment between tokens", "", "0 1 <!-- x --> 2", "0 <?pi x?> 1 2", {0, 1, 2}, {0, 1, 2}},
        {"CDATA is text", "", "0 <![CDATA[1 2]]>3", "<![CDATA[0 1]]> 2", {0, 1, 23}, {0, 1, 2}},
        {"character references are text", "", "0&#32;1&#x9;2", "0&#32;1 2", {0, 1, 2}, {0, 1, 2}},
        {"an escaped character is a bad token", "", "0 &lt; 2", "0 1 2", {0, 0, 2}, {0, 1, 2}},
        {"an element's text counts", "", "0 <x>1 2</x> 3", "0 <x>1</x> 2", {0, 1, 2, 3}, {0, 1, 2}},
        {"an entity's text counts", entity, "0 1 &two; 3", "0 1 &two;", {0, 1, 2, 3}, {0, 1, 2}},
        {"empty elements", "", "0 1 2", "", {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshLists lists(c.prolog, c.floats, c.p);
        // Stops the whole test at the first document that does not load, as its lists would be
        // empty and the comparisons below would only add noise.
        ASSERT_TRUE(lists.ok) << lists.handler.FirstFailure();
        EXPECT_EQ(lists.values, c.values);
        EXPECT_EQ(lists.indices, c.indices);
    }
}

// Long lists reach the reader in many pieces of text, cut anywhere in a token.
TEST(KitMeshLists, LongListsReadWhole) {
    std::string floats, p;
    char number[32];
    // Token lengths and separators vary so that cuts in the text fall at many different places
    // within a number. For i = 7 the token is "9.59 " with nine significant digits at most; for i
    // = 8 it is "2.960" and a newline, with 8 % 5 = 3 decimals.
    for (int i = 0; i < 20000; ++i) {
        if (i % 7 == 0)
            std::snprintf(number, sizeof number, "%.9g ", i * 1.37);
        else
            std::snprintf(number, sizeof number, "%.*f\n", i % 5, i * 0.37);
        floats += number;
        // 7919 shares no factor with 20000, so the indices run through 0 to 19999 once each in a
        // scattered order: i = 3 gives 23757 % 20000 = 3757. A lost, doubled or split token
        // therefore shows up as a wrong value.
        p += std::to_string((i * 7919) % 20000) + (i % 3 ? " " : "  ");
    }
    // Two odd tokens close the list: one that is not a plain number and one too large for a float.
    // The vectors are compared with ==, under which a NaN never equals itself, so "nan" has to
    // read as some ordinary value for this test to pass.
    floats += "nan 1e99";
    // The extra 0 is the 20001st index and completes the 6667th triangle. With 20000 indices the
    // last two would not fill a face.
    MeshLists lists("", floats, p + "0");
    ASSERT_TRUE(lists.ok) << lists.handler.FirstFailure();
    std::vector<float> expected = Floats(floats);
    ASSERT_EQ(expected.size(), 20002u);
    EXPECT_EQ(lists.values, expected);
    ASSERT_EQ(lists.indices.size(), 20001u);
    // ASSERT rather than EXPECT, so a shifted list reports its first wrong index and not thousands
    // of them.
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(lists.indices[i], uint32_t((i * 7919) % 20000)) << i;
}

// A long <p> of several offsets: every offset's indices, in order, whatever piece of the text
// they arrived in.
TEST(KitMeshLists, LongListsOfSeveralOffsetsGiveEachItsIndices) {
    // One corner more than 10000 triangles need, to show that the leftover is dropped from every
    // input alike.
    const int corners = 30001;
    std::string floats;
    // 1500 floats at a stride of 3 make 500 elements, which is why the indices below are taken
    // modulo 500.
    for (int i = 0; i < 3 * 500; ++i) floats += std::to_string(i % 17) + " ";
    std::string p;
    // Each offset steps at its own pace, so numbers given to the wrong input are noticed: corner
    // 200 writes 200, 400 and 100.
    for (int c = 0; c < corners; ++c)
        for (int o = 0; o < 3; ++o) p += std::to_string((c * (o + 1)) % 500) + (c % 7 ? " " : "\n");
    // A lambda called on the spot; it derives the array's id from the source's, here "s-a", so
    // that the accessor's reference matches.
    std::string source = [](const char* id, const std::string& values) {
        return std::string("<source id=\"") + id + "\"><float_array id=\"" + id + "-a\">" + values +
               "</float_array><technique_common><accessor source=\"#" + id + "-a\" stride=\"3\"/></technique_common></source>";
    }("s", floats);
    std::string text = "<?xml version=\"1.0\"?><COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
                       "<library_geometries><geometry id=\"g\"><mesh>" + source +
                       "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#s\"/></vertices>"
                       "<triangles count=\"10000\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
                       "<input semantic=\"NORMAL\" source=\"#s\" offset=\"1\"/><input semantic=\"TEXCOORD\" source=\"#s\" offset=\"2\"/><p>" +
                       p + "</p></triangles></mesh></geometry></library_geometries></COLLADA>";
    Loaded loaded(text);
    const kit::FCDGeometryPolygons* polygons = loaded.Polygons();
    ASSERT_NE(polygons, nullptr) << loaded.handler.FirstFailure();
    ASSERT_EQ(polygons->GetInputCount(), 3u);
    // The inputs were written in offset order, so input o is the one that reads offset o.
    for (uint32_t o = 0; o < 3; ++o) {
        const std::vector<uint32_t>& indices = polygons->GetInput(o)->GetIndices();
        ASSERT_EQ(indices.size(), 30000u);  // the corner past the last face is left out
        for (int c = 0; c < 30000; ++c) ASSERT_EQ(indices[c], uint32_t((c * (o + 1)) % 500)) << o << " " << c;
    }
}

// Offsets that repeat the first offset's indices share its list until one of their indices
// differs, wherever in the long text that happens: each input still reads its own indices, also
// when no input reads the first offset.
TEST(KitMeshLists, OffsetsThatRepeatTheFirstReadTheirOwnIndices) {
    const int corners = 30000;
    // In the last case VERTEX and TEXCOORD both read offset 2 and nothing reads offset 0. A corner
    // is still three numbers wide, since the largest offset is 2, and offset 0's numbers must be
    // stepped over.
    struct Case {
        const char* name;
        int differsAt;        // the first corner whose offset-1 index is not offset 0's; corners for none
        int offsets[3];       // of the VERTEX, NORMAL and TEXCOORD inputs
    } cases[] = {
        {"all repeat", corners, {0, 1, 2}},
        {"differs at once", 0, {0, 1, 2}},
        {"differs midway", 12345, {0, 1, 2}},
        {"differs at the last corner", corners - 1, {0, 1, 2}},
        {"no input at offset 0", 777, {2, 1, 2}},
    };
    std::string floats;
    for (int i = 0; i < 3 * 500; ++i) floats += std::to_string(i % 13) + " ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives both the text and the expected result. Offset 2 repeats offset 0 throughout;
        // offset 1 does so up to differsAt and then differs at every corner. The second modulo
        // keeps the index within the 500 elements: corner 357 has first = 2499 % 500 = 499, and
        // offset 1 then gives 0.
        auto index = [&](int corner, uint32_t offset) {
            int first = (corner * 7) % 500;
            return uint32_t(offset == 1 && corner >= c.differsAt ? (first + 1) % 500 : first);
        };
        std::string p;
        for (int corner = 0; corner < corners; ++corner)
            for (uint32_t o = 0; o < 3; ++o) p += std::to_string(index(corner, o)) + (corner % 5 ? " " : "\n");
        auto input = [](const char* semantic, const char* source, int offset) {
            return std::string("<input semantic=\"") + semantic + "\" source=\"" + source + "\" offset=\"" +
                   std::to_string(offset) + "\"/>";
        };
        std::string text =
            "<?xml version=\"1.0\"?><COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
            "<library_geometries><geometry id=\"g\"><mesh><source id=\"s\"><float_array id=\"a\">" + floats +
            "</float_array><technique_common><accessor source=\"#a\" stride=\"3\"/></technique_common></source>"
            "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#s\"/></vertices><triangles count=\"10000\">" +
            input("VERTEX", "#v", c.offsets[0]) + input("NORMAL", "#s", c.offsets[1]) + input("TEXCOORD", "#s", c.offsets[2]) +
            "<p>" + p + "</p></triangles></mesh></geometry></library_geometries></COLLADA>";
        Loaded loaded(text);
        const kit::FCDGeometryPolygons* polygons = loaded.Polygons();
        ASSERT_NE(polygons, nullptr) << loaded.handler.FirstFailure();
        ASSERT_EQ(polygons->GetInputCount(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const kit::FCDGeometryPolygonsInput* in = polygons->GetInput(i);
            const std::vector<uint32_t>& indices = in->GetIndices();
            ASSERT_EQ(indices.size(), size_t(corners)) << i;
            // The expected index is looked up by the input's own offset, not by its place in the
            // list, because in the last case input 0 reads offset 2.
            for (int corner = 0; corner < corners; ++corner)
                ASSERT_EQ(indices[corner], index(corner, in->GetOffset())) << i << " " << corner;
        }
    }
}

// An input written after <p> still widens the corner: the list is split as the reader sees it.
TEST(KitMeshLists, AnInputAfterTheListStillCounts) {
    // NORMAL's offset of 1 makes each corner two numbers wide, so p holds the pairs (0, 1), (2,
    // 3), (4, 5), one triangle. Splitting p when it is met, with only offset 0 known, would give
    // VERTEX all six numbers.
    std::string text = "<?xml version=\"1.0\"?><COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
                       "<library_geometries><geometry id=\"g\"><mesh><source id=\"s\"><float_array id=\"a\">0 1 2 3 4 5"
                       "</float_array><technique_common><accessor source=\"#a\"/></technique_common></source>"
                       "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#s\"/></vertices>"
                       "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2 3 4 5</p>"
                       "<input semantic=\"NORMAL\" source=\"#s\" offset=\"1\"/></triangles></mesh></geometry></library_geometries></COLLADA>";
    Loaded loaded(text);
    const kit::FCDGeometryPolygons* polygons = loaded.Polygons();
    ASSERT_NE(polygons, nullptr) << loaded.handler.FirstFailure();
    ASSERT_EQ(polygons->GetInputCount(), 2u);
    EXPECT_EQ(polygons->GetInput(0)->GetIndices(), (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_EQ(polygons->GetInput(1)->GetIndices(), (std::vector<uint32_t>{1, 3, 5}));
}

// Unlike a bad float, which reads as 0, a bad index must make the load fail. The second text joins
// across the comment into the single token "1x", so a number with a bad tail is refused too.
TEST(KitMeshLists, BadIndicesFailTheMeshEitherWay) {
    for (const char* p : {"0 1 x", "0 1<!-- -->x"}) {
        MeshLists lists("", "0 1 2", p);
        EXPECT_FALSE(lists.ok) << p;
    }
}

// Unifying a set read through one index list renumbers it in order of first appearance and
// keeps, per new vertex, the element its old index named; a corner past a short list reads
// index 0, indices past the corners are dropped, and every set numbers its vertices afresh.
TEST(KitMeshUnify, OneListSetsNumberTheirIndicesInOrderOfFirstAppearance) {
    // One polygon set to build: the indices for its input 0, and the number of corners of each
    // face.
    struct Set {
        std::vector<uint32_t> indices;
        std::vector<uint32_t> faces;
    };
    struct Case {
        const char* name;
        std::vector<Set> sets;
        // Traced for "short list": the indices 3, 1, 3 and a four-cornered face give corners 3, 1,
        // 3, 0, numbered 0, 1, 0, 2, and the source becomes 13, 11, 10. In "two sets" the second
        // set starts at 2 and stores elements 10 and 11 again, though the first set already kept
        // them.
        std::vector<std::vector<uint32_t>> numbers;  // per set
        std::vector<float> values;                   // the rewritten one-column source
    } cases[] = {
        {"repeats", {{{2, 0, 2, 1}, {4}}}, {{0, 1, 0, 2}}, {12, 10, 11}},
        {"short list", {{{3, 1, 3}, {4}}}, {{0, 1, 0, 2}}, {13, 11, 10}},
        {"long list", {{{1, 1, 2, 0, 3}, {3}}}, {{0, 0, 1}}, {11, 12}},
        {"two sets", {{{1, 0, 1}, {3}}, {{0, 1, 1}, {3}}}, {{0, 1, 0}, {2, 3, 3}}, {11, 10, 10, 11}},
    };
    for (const Case& c : cases) {
        kit::FCDocument document;
        kit::FCDGeometryMesh* mesh = document.GetGeometryLibrary().AddEntity()->CreateMesh();
        kit::FCDGeometrySource* source = mesh->AddVertexSource(kit::InputSemantic::kPosition);
        // Each value is its index plus 10, so the rewritten source shows directly which old
        // element every new vertex came from. Elements that no corner names disappear, like 13 in
        // "repeats".
        source->SetData(std::vector<float>{10, 11, 12, 13}, 1);
        for (const Set& set : c.sets) {
            kit::FCDGeometryPolygons* polygons = mesh->AddPolygons();
            // Input 0 is there as soon as the set is added; nothing here creates one.
            for (uint32_t index : set.indices) polygons->GetInput(0)->AddIndex(index);
            for (uint32_t n : set.faces) polygons->AddFaceVertexCount(n);
        }
        for (int pass = 0; pass < 2; ++pass) {  // a second instance unifies the unified mesh again
            // The second pass must change nothing: the numbers already run in order of first
            // appearance, across sets as well, so 2, 3, 3 in the second set maps to 2, 3, 3 again.
            mesh->UnifyIndices();
            for (size_t k = 0; k < c.sets.size(); ++k)
                EXPECT_EQ(mesh->GetPolygons(k)->GetInput(0)->GetIndices(), c.numbers[k]) << c.name << " pass " << pass;
            // The source is rewritten in place, so the pointer taken before unifying still gives
            // the new data.
            EXPECT_EQ(source->GetData(), c.values) << c.name << " pass " << pass;
        }
    }
}

}  // namespace
