/*
 * Checks the conversions both ways with small literal strings, including what has no counterpart
 * on the other side.
 */
#include "winapi/gtk/encoding.h"

#include <gtest/gtest.h>

namespace quavix::winapi {
namespace {

TEST(EncodingTest, AnsiAndUtf8) {
  struct Case {
    std::string_view ansi, utf8;
  };
  // The byte 0x80 is the euro sign, which takes three bytes in UTF-8.
  for (const Case& c : {Case{"M\xE9lodie", "M\xC3\xA9lodie"}, Case{"\x80", "\xE2\x82\xAC"},
                        Case{"G\xE9n\xE9rer", "G\xC3\xA9n\xC3\xA9rer"}, Case{"", ""},
                        Case{"1 2#8 3*88", "1 2#8 3*88"}}) {
    EXPECT_EQ(Utf8FromAnsi(c.ansi), c.utf8);
    EXPECT_EQ(AnsiFromUtf8(c.utf8), c.ansi);
  }
}

TEST(EncodingTest, WhatTheOtherSideLacksBecomesQuestionMark) {
  EXPECT_EQ(Utf8FromAnsi("a\x81z"), "a?z");
  EXPECT_EQ(AnsiFromUtf8("a\xE2\x99\xAAz"), "a?z");  // U+266A
  EXPECT_EQ(AnsiFromUtf8("a\xFFz"), "a?z");          // not UTF-8
}

TEST(EncodingTest, LineBreaks) {
  // Only the bare breaks gain a "\r"; the one already paired is left alone.
  EXPECT_EQ(CrLfFromLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(LfFromCrLf("a\r\nb\rc\r\n"), "a\nb\rc\n");
  // Leading and doubled breaks survive the round trip.
  EXPECT_EQ(LfFromCrLf(CrLfFromLf("\n\nx")), "\n\nx");
}

}  // namespace
}  // namespace quavix::winapi
