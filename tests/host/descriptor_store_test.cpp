/*
 * Tests the host's descriptor store at two levels: the trees themselves, and the suites of
 * function pointers through which a module reaches them by reference. Gets hand out copies that
 * the caller must free, while putting a list or appending an object hands the reference over to
 * the store. Misuse, puts, class mismatches and trap calls are collected in logs shared by the
 * whole process, and reading a log with a Take function empties it. The remaining tests carry
 * trees through handles and check their text form, mostly on one shared sample tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "host/descriptor/descriptor_handle_format.h"
#include "host/descriptor/host_descriptor_suites.h"
#include "host/host_handles.h"
#include "host/suite_traps.h"

namespace {

using host::Descriptor;
using host::DescriptorList;

// Short names for the two suite tables, so the tests call through the same function pointers a
// module would use.
const DescriptorSuite& ds() { return *host::HostDescriptorSuite(); }
const ListSuite& ls() { return *host::HostListSuite(); }

constexpr FourCC kA = MakeFourCC("aaaa");
constexpr FourCC kB = MakeFourCC("bbbb");
// A code is four characters long, so the short name is padded with two spaces, and they show up
// again in the dumped text as 'Nm  '.
constexpr FourCC kC = MakeFourCC("Nm  ");

// Empties the logs that earlier tests may have filled and notes how many objects the module owns.
// After the test the count must be the same, so each reference a test receives has to be freed or
// handed over. Comparing with the starting count instead of zero keeps a leak in one test from
// failing the ones after it.
class DescriptorStore : public testing::Test {
protected:
    void SetUp() override {
        host::TakeDescriptorErrors();
        host::TakePutLog();
        owned_ = host::ModuleOwnedObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(host::ModuleOwnedObjectCount(), owned_) << "the test left objects unreleased";
    }
    size_t owned_ = 0;
};

// A tree with every kind of value, nested two levels.
Descriptor SampleTree() {
    Descriptor inner;
    // Negative zero equals zero under ==, so it reveals copies, comparisons or text that lose the
    // sign.
    inner.PutFloat(kA, -0.0);
    inner.PutString(kC, "inner \"name\"");
    DescriptorList list;
    list.AppendFloat(1.5);
    list.AppendObject(MakeFourCC("litc"), inner);
    // An empty object is a case of its own for copying, storing and dumping. It is item 2 of the
    // list; several tests below rely on item 1 being the object before it.
    list.AppendObject(MakeFourCC("camc"), Descriptor());
    Descriptor tree;
    tree.PutInteger(MakeFourCC("VrsM"), -7);
    tree.PutFloat(MakeFourCC("GamR"), 0.1);
    // A value other than 0 and 1 shows whether a boolean is kept as passed or reduced to 1.
    tree.PutBoolean(MakeFourCC("hmat"), 2);
    tree.PutString(MakeFourCC("GRNm"), "scene");
    // The length is given because the data starts with a zero byte; without it the string would
    // end there and be empty.
    tree.PutData(MakeFourCC("verl"), std::string("\x00\x01\x02\xff", 4));
    tree.PutList(MakeFourCC("lite"), list);
    return tree;
}

TEST_F(DescriptorStore, PutsReplaceInPlaceAndAreLogged) {
    DescriptorRef d = nullptr;
    ASSERT_EQ(ds().NewDescriptor(&d), 0);
    ds().SetInteger(d, kA, 1);
    ds().SetFloat(d, kB, 2.5);
    ds().SetInteger(d, kA, 3);  // replaces, keeps its place
    // A look at the store's own tree, not a copy, so it may be used only until d is freed.
    const Descriptor* tree = host::TreeOf(d);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->entries.size(), 2u);
    EXPECT_EQ(tree->entries[0].key, kA);
    EXPECT_EQ(tree->entries[0].value.integer, 3);
    const auto log = host::TakePutLog();
    // The log counts calls while the tree counts keys: three puts, but two entries, since the
    // second put of kA replaced the first.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].key, kA);
    EXPECT_EQ(log[1].key, kB);
    EXPECT_EQ(log[1].type, host::ValueType::Float);
    EXPECT_EQ(log[2].key, kA);
    // The log names its target by serial number, which ties the entry to this descriptor.
    EXPECT_EQ(log[2].target, host::SerialOf(d));
    ds().FreeDescriptor(d);
}

TEST_F(DescriptorStore, GetsOfAbsentKeysOrOtherTypesLeaveTheirTargets) {
    DescriptorRef d = host::AdoptTree(SampleTree());
    // Each target starts with a value the tree does not hold under the keys asked for, so any
    // write by a failing get would show.
    int32_t integer = 42;
    double number = 4.25;
    uint8_t flag = 9;
    char text[8] = "keep";
    int32_t size = 77;
    DescriptorListRef list = nullptr;
    ds().GetInteger(d, kB, &integer);
    ds().GetFloat(d, MakeFourCC("VrsM"), &number);  // an integer, not a float
    ds().GetBoolean(d, kB, &flag);
    ds().GetString(d, kB, text, sizeof text);
    // A string is not data, so not even its size is given.
    ds().GetDataSize(d, MakeFourCC("GRNm"), &size);
    ds().GetList(d, MakeFourCC("verl"), &list);
    EXPECT_EQ(integer, 42);
    EXPECT_EQ(number, 4.25);
    EXPECT_EQ(flag, 9);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(size, 77);
    EXPECT_EQ(list, nullptr);

    uint8_t has = 7;
    ds().ContainsKey(d, kB, &has);
    EXPECT_EQ(has, 0);
    ds().ContainsKey(d, MakeFourCC("lite"), &has);
    EXPECT_EQ(has, 1);
    ds().GetBoolean(d, MakeFourCC("hmat"), &flag);
    EXPECT_EQ(flag, 2) << "booleans are stored as passed";
    // With room for 4 bytes, "scene" is cut to three characters and the terminator.
    ds().GetString(d, MakeFourCC("GRNm"), text, 4);
    EXPECT_STREQ(text, "sce") << "at most size bytes, terminator included";
    ds().GetDataSize(d, MakeFourCC("verl"), &size);
    EXPECT_EQ(size, 4);
    ds().FreeDescriptor(d);
    // Asking for an absent key or for another type is ordinary use and must leave nothing in the
    // error log.
    EXPECT_TRUE(host::TakeDescriptorErrors().empty());
}

// Copies share their parts; a change through either side, at any depth, leaves the other whole.
TEST(DescriptorTreeCopies, AChangeOnEitherSideLeavesTheOtherWhole) {
    using Change = void (*)(Descriptor&);
    // The changes reach from a top-level entry down to an object inside a list, because parts
    // shared at each of these depths have to be separated before they are written.
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"replace a value", [](Descriptor& t) { t.PutInteger(MakeFourCC("VrsM"), 1); }},
        {"add a value", [](Descriptor& t) { t.PutFloat(kB, 2.0); }},
        {"remove a value", [](Descriptor& t) { t.Remove(MakeFourCC("GRNm")); }},
        {"append to a list", [](Descriptor& t) { t.Find(MakeFourCC("lite"))->list.AppendFloat(3.0); }},
        {"change an object in a list",
         [](Descriptor& t) { t.Find(MakeFourCC("lite"))->list.items[1].object.PutString(kC, "other"); }},
        {"change an entry in place", [](Descriptor& t) { t.entries[0].value.integer = 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference for each comparison is a freshly built sample. Comparing the two copies
        // with each other could not tell which of them had changed.
        const Descriptor original = SampleTree();
        Descriptor copy = original;
        c.change(copy);
        EXPECT_EQ(host::CompareTrees(SampleTree(), original), "") << "the source changed";
        // Without this check, a change that did nothing would pass as perfect isolation.
        EXPECT_NE(host::CompareTrees(SampleTree(), copy), "") << "the copy did not change";

        // The same change in the other direction: now the source is altered and the copy has to
        // stay whole.
        Descriptor source = SampleTree();
        const Descriptor kept = source;
        c.change(source);
        EXPECT_EQ(host::CompareTrees(SampleTree(), kept), "") << "the copy changed with its source";
    }
}

TEST_F(DescriptorStore, AnObjectGotFromAListStaysAsItWasWhenEitherChanges) {
    DescriptorRef d = host::AdoptTree(SampleTree());
    DescriptorListRef list = nullptr;
    ds().GetList(d, MakeFourCC("lite"), &list);
    FourCC itemClass = MakeFourCC("litc");
    DescriptorRef object = nullptr;
    ls().GetObjectAt(list, 1, &itemClass, &object);
    ASSERT_NE(object, nullptr);
    // Overwrites the -0.0 in this object only. The list still holds its own value, which the
    // second get below must return.
    ds().SetFloat(object, kA, 4.0);
    DescriptorRef again = nullptr;
    ls().GetObjectAt(list, 1, &itemClass, &again);
    double value = 0;
    ds().GetFloat(again, kA, &value);
    // Testing the sign tells the stored -0.0 from the plain 0 that value starts with, so a get
    // that wrote nothing fails here as well.
    EXPECT_TRUE(std::signbit(value)) << "the list's object changed with the copy";
    ds().SetList(d, MakeFourCC("lite"), list);  // hands the list over
    ds().GetFloat(object, kA, &value);
    // The object was changed before the list went back into d, and handing the list over must not
    // bring the old value back.
    EXPECT_EQ(value, 4.0);
    // Only the two objects and d are freed here. The list belongs to the store since SetList, and
    // freeing it would be recorded as misuse.
    ds().FreeDescriptor(object);
    ds().FreeDescriptor(again);
    ds().FreeDescriptor(d);
    EXPECT_TRUE(host::TakeDescriptorErrors().empty());
}

TEST_F(DescriptorStore, PutsAreNotLoggedWhileTheLogIsOff) {
    host::LogPuts(false);
    DescriptorRef d = nullptr;
    ASSERT_EQ(ds().NewDescriptor(&d), 0);
    ds().SetInteger(d, kA, 1);
    // The switch is global and the fixture does not restore it, so the test has to turn logging on
    // again itself.
    host::LogPuts(true);
    ds().SetInteger(d, kB, 2);
    const auto log = host::TakePutLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].key, kB);
    ds().FreeDescriptor(d);
}

TEST_F(DescriptorStore, GetsHandOutDeepCopiesOwnedByTheModule) {
    DescriptorRef d = host::AdoptTree(SampleTree());
    DescriptorListRef list = nullptr;
    ds().GetList(d, MakeFourCC("lite"), &list);
    ASSERT_NE(list, nullptr);
    uint32_t count = 0;
    ls().GetItemCount(list, &count);
    EXPECT_EQ(count, 3u);
    ls().AppendFloat(list, 9.0);  // changes the copy only

    DescriptorListRef again = nullptr;
    ds().GetList(d, MakeFourCC("lite"), &again);
    ls().GetItemCount(again, &count);
    EXPECT_EQ(count, 3u);

    // Deliberately the wrong class. The argument works both ways: the caller passes the class it
    // expects and gets back the one found. A mismatch is logged, but the object is still handed
    // out.
    FourCC itemClass = MakeFourCC("camc");
    DescriptorRef object = nullptr;
    ls().GetObjectAt(again, 1, &itemClass, &object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(itemClass, MakeFourCC("litc"));
    EXPECT_EQ(host::TakeClassMismatches().size(), 1u);
    char name[32] = {};
    ds().GetString(object, kC, name, sizeof name);
    EXPECT_STREQ(name, "inner \"name\"");

    double number = 0;
    DescriptorRef none = nullptr;
    ls().GetFloatAt(again, 0, &number);
    EXPECT_EQ(number, 1.5);
    ls().GetObjectAt(again, 0, &itemClass, &none);  // a float, not an object
    // The list has 3 items, so 2 is the last valid index.
    ls().GetObjectAt(again, 3, &itemClass, &none);  // past the end
    EXPECT_EQ(none, nullptr);

    ds().FreeDescriptor(object);
    ls().FreeDescriptorList(list);
    ls().FreeDescriptorList(again);
    ds().FreeDescriptor(d);
    // Neither the wrong item type nor the index past the end counts as misuse.
    EXPECT_TRUE(host::TakeDescriptorErrors().empty());
}

// Each wrong call must leave one message, in the order of the calls. The child belongs to the list
// after the append, and the list to the parent after the put, so freeing the parent once is all
// the correct cleanup there is. Calls to reserved positions go to the trap log and not to this
// one.
TEST_F(DescriptorStore, MisuseIsRecorded) {
    DescriptorRef parent = nullptr, child = nullptr;
    DescriptorListRef list = nullptr;
    ds().NewDescriptor(&parent);
    ds().NewDescriptor(&child);
    ls().NewDescriptorList(&list);
    ls().AppendObject(list, kA, child);
    ds().SetList(parent, kB, list);
    ds().SetInteger(child, kA, 1);   // handed over with the append
    ls().FreeDescriptorList(list);   // handed over with the put
    ds().FreeDescriptor(parent);
    ds().FreeDescriptor(parent);     // twice
    reinterpret_cast<void(HOSTCALL*)()>(ds().reserved2[0])();
    reinterpret_cast<void(HOSTCALL*)()>(ls().reserved19[4])();
    // The address of a local variable stands for a reference the store never gave out.
    int stranger = 0;
    ds().FreeDescriptor(reinterpret_cast<DescriptorRef>(&stranger));

    const auto errors = host::TakeDescriptorErrors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("handed-over descriptor"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("handed-over list"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("freed descriptor"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("unknown descriptor"), std::string::npos) << errors[3];
    const auto traps = host::TakeTrapCalls();
    ASSERT_EQ(traps.size(), 2u);
    EXPECT_EQ(traps[0], "descriptor suite: unexpected call at position 2");
    // The position counts from the start of the table: element 4 of reserved19 is 19 + 4 = 23.
    EXPECT_EQ(traps[1], "list suite: unexpected call at position 23");
}

TEST_F(DescriptorStore, InjectedAllocationFailures) {
    host::ResetDescriptorAllocationCount();
    host::FailDescriptorAllocationAt(2);
    // The second reference starts non-null to prove that a failed allocation writes null into its
    // target.
    DescriptorRef first = nullptr, second = reinterpret_cast<DescriptorRef>(1);
    DescriptorListRef list = nullptr;
    ds().NewDescriptor(&first);
    ds().NewDescriptor(&second);
    ls().NewDescriptorList(&list);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(list, nullptr);
    // Descriptors and lists share one count, and the failed attempt is included: 1 + 1 + 1 = 3.
    EXPECT_EQ(host::DescriptorAllocationCount(), 3);

    Handle handle = nullptr;
    // The number counts from this call on, so 1 means the very next allocation, although three
    // have been made already. The failure happens once, and the same call succeeds when repeated.
    host::FailDescriptorAllocationAt(1);
    EXPECT_NE(ds().DescriptorToHandle(first, &handle), 0);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(ds().DescriptorToHandle(first, &handle), 0);
    DescriptorRef back = nullptr;
    host::FailDescriptorAllocationAt(1);
    ds().DescriptorFromHandle(handle, &back);
    EXPECT_EQ(back, nullptr);
    ds().DescriptorFromHandle(handle, &back);
    EXPECT_NE(back, nullptr);

    host::DisposeHandle(handle);
    ds().FreeDescriptor(back);
    ds().FreeDescriptor(first);
    ls().FreeDescriptorList(list);
}

TEST(DescriptorHandleFormat, TreesMakeTheRoundTripThroughAHandle) {
    const Descriptor tree = SampleTree();
    Handle handle = host::TreeToHandle(tree);
    ASSERT_NE(handle, nullptr);
    Descriptor back;
    ASSERT_TRUE(host::TreeFromHandle(handle, &back));
    EXPECT_EQ(host::CompareTrees(tree, back), "");

    // Through the suites as well.
    DescriptorRef d = nullptr;
    // This path gives a reference instead of a plain tree, and it has to be freed by hand: this
    // test has no fixture counting what is left over.
    ds().DescriptorFromHandle(handle, &d);
    ASSERT_NE(host::TreeOf(d), nullptr);
    EXPECT_EQ(host::CompareTrees(tree, *host::TreeOf(d)), "");
    ds().FreeDescriptor(d);
    host::DisposeHandle(handle);
}

TEST(DescriptorHandleFormat, MalformedBytesAreRefused) {
    Handle handle = host::TreeToHandle(SampleTree());
    // The bytes are copied out first, because the handle is disposed of before the damaged
    // variants are made.
    const std::string bytes(*handle, static_cast<size_t>(host::HandleSize(handle)));
    host::DisposeHandle(handle);
    Descriptor out;
    // One known entry in the target makes it visible if any of the refused parses below clears or
    // fills it.
    out.PutInteger(kA, 5);
    // Tries each proper prefix from the empty one up to one byte short, so that a cut inside any
    // field is refused.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(host::ParseTree(bytes.data(), length, &out)) << "cut at " << length;
    // The joined temporary string lives until the call has returned, so its pointer stays valid
    // for the parse.
    EXPECT_FALSE(host::ParseTree((bytes + "x").data(), bytes.size() + 1, &out)) << "trailing byte";
    std::string wrongVersion = bytes;
    wrongVersion[4] = 2;
    EXPECT_FALSE(host::ParseTree(wrongVersion.data(), wrongVersion.size(), &out));
    std::string hugeCount = bytes;
    // Sets all four bytes of the count, which then claims far more entries than the remaining
    // bytes could hold.
    std::memset(&hugeCount[8], 0xFF, 4);
    EXPECT_FALSE(host::ParseTree(hugeCount.data(), hugeCount.size(), &out));
    EXPECT_EQ(out.entries.size(), 1u) << "a failed parse leaves the target";

    Descriptor deep;
    // Each round wraps the tree in a list inside a new descriptor. The loop runs kTreeMaxDepth + 2
    // times, which takes the nesting past what the reader accepts.
    for (int i = 0; i <= host::kTreeMaxDepth + 1; ++i) {
        DescriptorList list;
        list.AppendObject(kA, deep);
        Descriptor outer;
        outer.PutList(kB, list);
        deep = outer;
    }
    Handle deepHandle = host::TreeToHandle(deep);
    EXPECT_FALSE(host::TreeFromHandle(deepHandle, &out));
    host::DisposeHandle(deepHandle);
    EXPECT_FALSE(host::TreeFromHandle(nullptr, &out));
}

TEST(DescriptorTreeText, DumpAndCompare) {
    // 0.1 is printed with 17 significant digits, enough to identify the exact double. Nested
    // values are indented by two spaces per level, and quotes inside strings are escaped.
    EXPECT_EQ(host::DumpTree(SampleTree(), 2),
              "'VrsM' integer -7\n"
              "'GamR' float 0.10000000000000001\n"
              "'hmat' boolean 2\n"
              "'GRNm' string \"scene\"\n"
              "'verl' data 4 bytes: 00 01 ...\n"
              "'lite' list (3 items)\n"
              "  float 1.5\n"
              "  object 'litc'\n"
              "    'aaaa' float -0\n"
              "    'Nm  ' string \"inner \\\"name\\\"\"\n"
              "  object 'camc'\n");

    Descriptor changed = SampleTree();
    changed.Find(MakeFourCC("lite"))->list.items[1].object.PutFloat(kA, 0.0);
    // The message gives the path to the first difference, with list items by index. It also shows
    // that -0 and 0 count as different although == calls them equal.
    EXPECT_EQ(host::CompareTrees(SampleTree(), changed), "root/'lite'[1]/'aaaa': -0 vs 0");
    changed = SampleTree();
    changed.Remove(MakeFourCC("lite"));
    EXPECT_EQ(host::CompareTrees(SampleTree(), changed), "root: missing 'lite'");
    // A code whose bytes are not printable is shown as a hex number instead of quoted characters.
    EXPECT_EQ(host::FourCCText(0x01020304), "0x01020304");
}

}  // namespace
