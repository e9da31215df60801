/*
 * Checks the helpers that measure, copy, append and narrow UTF-16 text in fixed buffers.
 * Capacities count units and include the closing zero, and a text that does not fit is refused
 * with the buffer left as it was. Null arguments do nothing and are not reported as failures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host_interface/wide_string.h"

namespace {

TEST(WideString, Length) {
    EXPECT_EQ(WideLength(nullptr), 0);
    EXPECT_EQ(WideLength(u""), 0);
    EXPECT_EQ(WideLength(u"abcde"), 5);
}

TEST(WideString, CopyWritesTheTerminatorAndAnswersTheLength) {
    char16_t buffer[8];
    // The filler shows how far a copy writes: five letters and the zero use units 0 to 5, so unit
    // 6 must still be '#'.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(WideCopy(buffer, 8, u"hello"), 5);
    EXPECT_EQ(std::u16string(buffer), u"hello");
    EXPECT_EQ(buffer[6], u'#');  // 6 units written, no more
    EXPECT_EQ(WideCopy(nullptr, 8, u"x"), 0);
    EXPECT_EQ(WideCopy(buffer, 8, nullptr), 0);
}

TEST(WideString, WritersReportWhatDoesNotFit) {
    char16_t buffer[6] = u"ab";
    // Six letters need seven units with the zero and are refused; the five below need six and just
    // fit.
    EXPECT_EQ(WideCopy(buffer, 6, u"abcdef"), -1);
    EXPECT_EQ(std::u16string(buffer), u"ab");  // untouched
    EXPECT_EQ(WideCopy(buffer, 6, u"abcde"), 5);

    char16_t path[6] = u"ab";
    EXPECT_TRUE(WideAppend(path, 6, u"cde"));
    EXPECT_EQ(std::u16string(path), u"abcde");
    // The path already fills the buffer, 2 + 3 letters and the zero, so not even one more letter
    // goes in.
    EXPECT_FALSE(WideAppend(path, 6, u"f"));
    EXPECT_EQ(std::u16string(path), u"abcde");

    char16_t unterminated[3] = {u'a', u'b', u'c'};
    // No zero stands within the three units, so there is no end to append to, and even an empty
    // text is refused.
    EXPECT_FALSE(WideAppend(unterminated, 3, u""));

    char narrow[4] = "xy";
    EXPECT_FALSE(WideToNarrow(narrow, 4, u"abcd"));
    EXPECT_STREQ(narrow, "xy");
}

TEST(WideString, AppendAndNullArguments) {
    char16_t buffer[16] = u"C:\\dir";
    EXPECT_TRUE(WideAppend(buffer, 16, u"\\f.p3d"));
    EXPECT_EQ(std::u16string(buffer), u"C:\\dir\\f.p3d");
    EXPECT_TRUE(WideAppend(nullptr, 16, u"x"));
    EXPECT_TRUE(WideAppend(buffer, 16, nullptr));
    EXPECT_EQ(std::u16string(buffer), u"C:\\dir\\f.p3d");
}

TEST(WideString, NarrowKeepsTheLowByte) {
    char out[4];
    std::memset(out, '#', sizeof out);
    // Narrowing drops the high byte: 0x0141 and 0x0041 both come out as 0x41, so different texts
    // can end up the same.
    const char16_t units[] = {0x0141, 0x0041, 0};
    EXPECT_TRUE(WideToNarrow(out, 4, units));
    EXPECT_EQ(out[0], 0x41);
    EXPECT_EQ(out[1], 0x41);
    EXPECT_EQ(out[2], 0x00);
    EXPECT_EQ(out[3], '#');
}

TEST(WideString, CopyPathFromHandle) {
    std::u16string path = u"C:\\scenes\\ship.dae";
    // A handle is a pointer to a pointer to the data, so the address of this variable serves as
    // one.
    char* master = reinterpret_cast<char*>(&path[0]);
    char16_t buffer[kPathUnits];
    EXPECT_TRUE(CopyPathFromHandle(&master, buffer, kPathUnits));
    EXPECT_EQ(std::u16string(buffer), path);

    char* none = nullptr;
    buffer[0] = u'x';
    EXPECT_TRUE(CopyPathFromHandle(&none, buffer, kPathUnits));
    // A handle with no data behind it gives an empty path, overwriting the 'x' that was there.
    EXPECT_EQ(buffer[0], 0);

    // A host path longer than the buffer is refused, not copied past its end.
    std::u16string longPath(kPathUnits, u'a');
    char* longMaster = reinterpret_cast<char*>(&longPath[0]);
    buffer[0] = u'k';
    // kPathUnits letters leave no room for the zero. One letter fewer, after pop_back, fits
    // exactly; pop_back does not move the string's data, so longMaster stays valid.
    EXPECT_FALSE(CopyPathFromHandle(&longMaster, buffer, kPathUnits));
    EXPECT_EQ(buffer[0], u'k');
    longPath.pop_back();
    EXPECT_TRUE(CopyPathFromHandle(&longMaster, buffer, kPathUnits));

    EXPECT_TRUE(CopyPathFromHandle(nullptr, buffer, kPathUnits));
    EXPECT_TRUE(CopyPathFromHandle(&master, nullptr, kPathUnits));
}

}  // namespace
