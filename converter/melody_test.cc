/*
 * Pins down ConvertMelody with named cases, a sweep over the 256 byte values, the length limit and
 * random texts. The named cases and the random texts also go through BatchConverted, which holds
 * the batch conversions to the same output. ConvertMelody works in storage shared by its passes,
 * so the tests also check that no pass leaves input behind for the next. A returned view lasts
 * only until the next pass; a result needed longer is copied into a std::string first.
 */
#include "converter/melody.h"
#include "converter/testing/melody_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace quavix {

namespace {

struct Case {
  // Becomes the last part of the test's name, so it must be unique within its suite and hold only
  // letters, digits and underscores.
  const char* name;
  // A std::string rather than a C string, so that a case can hold a NUL inside its text.
  std::string input;
  std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in
// messages instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ConvertMelodyCase : public testing::TestWithParam<Case> {};

TEST_P(ConvertMelodyCase, Converts) {
  const std::string_view out = ConvertMelody(GetParam().input);
  EXPECT_EQ(out, GetParam().expected);
  // The view's size leaves out the terminator, so this reads the one char after it, which callers
  // that use data() as a C string depend on.
  EXPECT_EQ(out.data()[out.size()], '\0');
  const std::string& expected = GetParam().expected;
  // The pair holds ConvertMelodyInto's text and ConvertLines' text. For an input with a newline,
  // such as CrLfBetweenNotes, both are the former.
  EXPECT_EQ(BatchConverted(GetParam().input), std::pair(expected, expected));
}

// In "18x2" the "8" makes the duration 2 and the "x" is consumed as the cell after it, so "2"
// starts the next note. The byte B1 is the code of "1" with the high bit set and must not pass for
// a note. Two literals are split because the escape before the break would otherwise take in the
// digit after it.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ConvertMelodyCase,
    testing::Values(Case{"Example", "1 2#8 3*88 0", "4c2 2#d2 8e3 4- "},
                    Case{"TrailingSpace", "1 2 3", "4c2 4d2 4e2 "},
                    Case{"DigitSwallowedAsSeparator", "12", "4c2 "},
                    Case{"SingleEightDropsNext", "18x2", "2c2 4d2 "},
                    Case{"DoubleEightConsumesNothingMore", "1882", "8c2 4d2 "},
                    Case{"SharpAfterStarIsSeparator", "1*#", "4c3 "},
                    Case{"Rests", "0 08 088", "4- 2- 8- "}, Case{"RestIgnoresSharp", "0#", "4- "},
                    Case{"RestSwallowsDigit", "01", "4- "},
                    Case{"RestStarIsSeparator", "0*1", "4- 4c2 "},
                    Case{"AllMarks", "5#*88 6#*8 7*8", "8#g3 2#a3 2b3 "},
                    Case{"NoDigit", "9 8 # *", ""}, Case{"Empty", "", ""},
                    Case{"CrLfBetweenNotes", "1\r\n2", "4c2 4d2 "}, Case{"DigitAtEnd", "1", "4c2 "},
                    Case{"AllLetters", "1 2 3 4 5 6 7", "4c2 4d2 4e2 4f2 4g2 4a2 4b2 "},
                    Case{"HighBytesSkipped",
                         "\xE9\xB1\x80\xFF"
                         "1",
                         "4c2 "},
                    Case{"NulInsideIsSeparatorOnly",
                         std::string("1\0"
                                     "2",
                                     3),
                         "4c2 4d2 "},
                    Case{"EightAfterDoubleEightIsSkipped", "1888 2", "8c2 4d2 "},
                    Case{"StrayMarksSkipped", "#*8 3", "4e2 "}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every note form, with a trailing "x" so that the dropped separator shows.
INSTANTIATE_TEST_SUITE_P(
    NoteForms, ConvertMelodyCase,
    testing::Values(Case{"SharpHighDouble", "4#*88x4", "8#f3 4f2 "},
                    Case{"SharpHighSingle", "4#*8x4", "2#f3 4f2 "},
                    Case{"SharpHigh", "4#*x4", "4#f3 4f2 "},
                    Case{"SharpDouble", "4#88x4", "8#f2 4f2 "},
                    Case{"SharpSingle", "4#8x4", "2#f2 4f2 "}, Case{"Sharp", "4#x4", "4#f2 4f2 "},
                    Case{"HighDouble", "4*88x4", "8f3 4f2 "},
                    Case{"HighSingle", "4*8x4", "2f3 4f2 "}, Case{"High", "4*x4", "4f3 4f2 "},
                    Case{"Double", "488x4", "8f2 4f2 "}, Case{"Single", "48x4", "2f2 4f2 "},
                    Case{"Plain", "4x4", "4f2 4f2 "}, Case{"RestDouble", "088x0", "8- 4- "},
                    Case{"RestSingle", "08x0", "2- 4- "}, Case{"Rest", "0x0", "4- 4- "}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ConvertMelody, OnlyKeypadDigitsStartTokens) {
  // The counter is an int because an 8-bit one would wrap before 256 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    const std::string_view out = ConvertMelody(text);
    if (byte == '0') {
      EXPECT_EQ(out, "4- ");
    } else if (byte >= '1' && byte <= '7') {
      // For '3' the index is 2, which gives 'e' and the expected text "4e2 ".
      EXPECT_EQ(out, std::string("4") + "cdefgab"[byte - '1'] + "2 ");
    } else {
      EXPECT_EQ(out, "") << "byte " << byte;
    }
  }
}

TEST(ConvertMelody, LongestInput) {
  const std::string ones(299, '1');
  std::string expected;
  // Each "1" swallows the next one as its separator: 149 pairs use 298 characters and the last "1"
  // takes the NUL after the text, which makes 150 tokens.
  for (int i = 0; i < 150; ++i) expected += "4c2 ";
  EXPECT_EQ(ConvertMelody(ones), expected);
  EXPECT_EQ(BatchConverted(ones), std::pair(expected, expected));
  EXPECT_EQ(expected.size(), 600u);
}

TEST(ConvertMelody, LongerTextConvertsAsItsFirst299Characters) {
  // The 300th character would otherwise start a token of its own.
  const std::string text = std::string(298, ' ') + "1" + "2#*88";
  EXPECT_EQ(ConvertMelody(text), "4c2 ");
}

TEST(ConvertMelody, LeavesInputAreaZeroFilled) {
  // 400 characters exceed the limit, so the check follows a pass that filled as many cells as a
  // pass can.
  ConvertMelody(std::string(400, '5'));
  EXPECT_TRUE(
      std::all_of(std::begin(InputArea), std::end(InputArea), [](char c) { return c == '\0'; }));
}

TEST(ConvertMelody, RandomTextsGiveWellFormedStableResults) {
  std::mt19937 rng(20261220);
  // Mostly keypad characters, so that every form and separator shows up.
  const std::string alphabet = "01234567#*8888  9\r\nx\xE9";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> any_byte(0, 255);
  // Lengths run past 299, so that some rounds exercise the cut.
  std::uniform_int_distribution<std::size_t> length(0, 420);
  for (int round = 0; round < 3000; ++round) {
    std::string text(length(rng), '\0');
    for (char& c : text) {
      c = round % 4 == 0 ? static_cast<char>(any_byte(rng)) : alphabet[pick(rng)];
    }
    const std::string out(ConvertMelody(text));
    ASSERT_TRUE(IsTokenRun(out)) << out;
    ASSERT_LE(out.size(), 600u);
    ASSERT_EQ(out, ConvertMelody(text));
    ASSERT_EQ(out, ConvertMelody(std::string_view(text).substr(0, 299)));
    ASSERT_EQ(BatchConverted(text), std::pair(out, out));
    // A short melody after a long one sees nothing of it.
    const std::string tail = text.substr(0, text.size() / 3);
    const std::string fresh(ConvertMelody(tail));
    // A pass of full length overwrites the working storage between the two conversions of the same
    // tail.
    ConvertMelody(std::string(299, '3'));
    ASSERT_EQ(ConvertMelody(tail), fresh);
  }
}

}  // namespace

}  // namespace quavix
