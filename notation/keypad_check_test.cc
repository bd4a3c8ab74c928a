/*
 * Holds what CheckKeypad reports against what ConvertMelody does with the same text. The
 * hand-written cases compare token positions and the findings, which Shown puts into lines of
 * text. KeypadDisagreement compares both sides in one call and gives an empty string when they
 * agree, so the last test can use random texts without expected results.
 */
#include "notation/keypad_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "converter/melody.h"
#include "notation/testing/keypad_agreement.h"

namespace quavix {

namespace {

// The findings as "LINE:COLUMN kind 'token' [after 'note']", one a line.
std::string Shown(const KeypadCheck& check) {
  // One line per finding in the order given, so a single comparison checks place, kind and order.
  std::string shown;
  for (const KeypadFinding& f : check.findings) {
    shown += std::to_string(f.line) + ":" + std::to_string(f.column) + " ";
    switch (f.kind) {
      case KeypadFinding::Kind::kSwallowed:
        shown += "swallowed '" + f.token + "' after '" + f.after + "'";
        break;
      case KeypadFinding::Kind::kSkipped:
        shown += "skipped '" + f.token + "'";
        break;
      case KeypadFinding::Kind::kCut:
        shown += "cut";
        break;
    }
    shown += "\n";
  }
  return shown;
}

TEST(CheckKeypad, SaysWhatTheConverterDropsAndSkips) {
  struct Case {
    const char* text;
    const char* converted;  // what ConvertMelody gives, for the reader
    const char* findings;
  };
  // The character right after a token is eaten as its separator: in "123" the 2 is lost and 3 is
  // read next. "88" ends a token without a separator, so "1882" keeps its 2. In "1xyz 2" the x is
  // a separator, yet it forms one skipped run with yz.
  const Case cases[] = {
      {"1 2#8 3*88 0", "4c2 2#d2 8e3 4- ", ""},
      {"1\r\n2\n\t3", "4c2 4d2 4e2 ", ""},
      {"123", "4c2 4e2 ", "1:2 swallowed '2' after '1'\n"},
      {"12345", "4c2 4e2 4g2 ", "1:2 swallowed '2' after '1'\n1:4 swallowed '4' after '3'\n"},
      {"18x2", "2c2 4d2 ", "1:3 skipped 'x'\n"},
      {"1882", "8c2 4d2 ", ""},
      {"1*#", "4c3 ", "1:3 swallowed '#' after '1*'\n"},
      {"0#", "4- ", "1:2 swallowed '#' after '0'\n"},
      {"01", "4- ", "1:2 swallowed '1' after '0'\n"},
      {"0*1", "4- 4c2 ", "1:2 swallowed '*' after '0'\n"},
      {"5#*88 6#*8 7*8", "8#g3 2#a3 2b3 ", ""},
      {"9 8 # *", "", "1:1 skipped '9'\n1:3 skipped '8'\n1:5 skipped '#'\n1:7 skipped '*'\n"},
      {"1888", "8c2 ", "1:4 skipped '8'\n"},
      {"1xyz 2", "4c2 4d2 ", "1:2 skipped 'xyz'\n"},
      {"1 do\xC3\xA9 2", "4c2 4d2 ", "1:3 skipped 'do\xC3\xA9'\n"},
      {"1 2\n3 x4\n 56", "4c2 4d2 4e2 4f2 4g2 ", "2:3 skipped 'x'\n3:3 swallowed '6' after '5'\n"},
      {"1#*88*", "8#c3 ", "1:6 skipped '*'\n"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConvertMelody(c.text), c.converted);
    EXPECT_EQ(Shown(CheckKeypad(c.text)), c.findings);
    EXPECT_EQ(KeypadDisagreement(c.text), "");
  }
}

TEST(CheckKeypad, TheTokensAreTheNotesAndRestsAsWritten) {
  const KeypadCheck check = CheckKeypad("1 2#*8x 0882");
  // The lines below index four tokens, so a wrong count has to stop the test here.
  ASSERT_EQ(check.tokens.size(), 4u);
  const std::string text = "1 2#*8x 0882";
  EXPECT_EQ(text.substr(check.tokens[0].offset, check.tokens[0].length), "1");
  EXPECT_EQ(text.substr(check.tokens[1].offset, check.tokens[1].length), "2#*8");
  EXPECT_EQ(text.substr(check.tokens[2].offset, check.tokens[2].length), "088");
  // "088" takes no separator, so this 2 is a token and not a swallowed key.
  EXPECT_EQ(text.substr(check.tokens[3].offset, check.tokens[3].length), "2");
}

TEST(CheckKeypad, CutsWhereAPassStops) {
  // 299 characters convert; the 300th is where the cut is, on its line.
  std::string text(kMelodyMaxChars - 1, ' ');
  text += "1\n23";
  const KeypadCheck check = CheckKeypad(text);
  EXPECT_EQ(Shown(check), "1:300 cut\n");
  EXPECT_EQ(check.findings[0].offset, kMelodyMaxChars);
  EXPECT_EQ(check.tokens.size(), 1u);
  EXPECT_EQ(KeypadDisagreement(text), "");
  // Exactly 299 characters: nothing is cut.
  EXPECT_EQ(Shown(CheckKeypad(text.substr(0, kMelodyMaxChars))), "");
  // A front end that counts characters gives the bytes they take.
  EXPECT_EQ(Shown(CheckKeypad("12 3", 2)), "1:2 swallowed '2' after '1'\n1:3 cut\n");
  // The longest melody: 299 "1"s, every second one swallowed.
  const KeypadCheck ones = CheckKeypad(std::string(kMelodyMaxChars + 5, '1'));
  // Of the 299 characters read, 149 pairs of a note and a swallowed 1 take 298, and the last 1 is
  // a note without a separator: 150 notes. The 149 swallowed keys and the cut make 150 findings.
  EXPECT_EQ(ones.tokens.size(), 150u);
  EXPECT_EQ(ones.findings.size(), 150u);
  EXPECT_EQ(ones.findings.back().kind, KeypadFinding::Kind::kCut);
}

// Any text: the findings account for every key the converter drops.
TEST(CheckKeypad, AgreesWithTheConverterOnAnyText) {
  static constexpr char kKeys[] = "0123456789#*88 \n\rx\xE9";
  std::mt19937 random(20);
  // The bounds are inclusive and sizeof counts the closing NUL: 20 - 2 = 18 is the index of the
  // last of 19 characters.
  std::uniform_int_distribution<std::size_t> key(0, sizeof kKeys - 2);
  // Sizes above kMelodyMaxChars make some of the texts run past the cut.
  std::uniform_int_distribution<std::size_t> size(0, kMelodyMaxChars + 20);
  for (int run = 0; run < 20000; ++run) {
    std::string text(size(random), ' ');
    for (char& c : text) c = kKeys[key(random)];
    const std::string disagreement = KeypadDisagreement(text);
    ASSERT_EQ(disagreement, "") << text;
  }
}

}  // namespace

}  // namespace quavix
