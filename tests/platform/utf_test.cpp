/*
 * Checks the platform's conversions between UTF-16 and UTF-8 in both directions, on valid text and
 * then on broken input.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(Utf, RoundTripsEveryPlane) {
    const std::u16string text = u"a\u00e9\u6a21\U0001F600z";
    const std::string utf8 = platform::ToUtf8(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE6\xA8\xA1\xF0\x9F\x98\x80z");
    EXPECT_EQ(platform::FromUtf8(utf8), text);
}

TEST(Utf, BrokenInputBecomesReplacementCharacters) {
    EXPECT_EQ(platform::ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(platform::FromUtf8("a\xC3"), u"a\uFFFD");
    // The unfinished E6 A8 gives one replacement character for both bytes, and z survives.
    EXPECT_EQ(platform::FromUtf8("\xE6\xA8z"), u"\uFFFDz");
    EXPECT_EQ(platform::FromUtf8("\xFF"), u"\uFFFD");
}

}  // namespace
