/*
 * Feeds byte strings to WindowText and checks the cells, full length, consumed bytes and start
 * offsets that come out. The table cases run with the input cut into pieces of one to four bytes,
 * because the object carries half-read characters and held line breaks from one Add to the next,
 * and the cuts must not show in the result. Results are compared after Finish, which turns
 * whatever is still pending into cells or drops a final line break. Several cases sit at the limit
 * of 299 cells, where text stops growing but the length goes on counting.
 */
#include "notation/window_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/testing/window_starts.h"

namespace quavix {

namespace {

struct Case {
  const char* name;
  TextEncoding encoding;
  bool whole_input;
  std::string bytes;
  std::string text;  // the window's cells
  // Counts every character, also those past the 299 cells kept, so it can exceed text.size().
  std::uint64_t length;
};

// Builds the text from `bytes` cut into pieces of every size from 1 to 4, so
// that characters and line breaks cross the pieces' ends.
void Check(const Case& c) {
  for (std::size_t piece = 1; piece <= 4; ++piece) {
    // A new object for each piece size, so no pending bytes or held CR carry over from the
    // previous round.
    WindowText text(c.encoding, c.whole_input);
    for (std::size_t at = 0; at < c.bytes.size(); at += piece)
      text.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
    // Without this call the last character could be missing: in "1\r" the CR is still held, and in
    // "1\xE2\x82" two bytes still wait for a third.
    text.Finish();
    EXPECT_EQ(std::string(text.text()), c.text) << c.name << ", pieces of " << piece;
    EXPECT_EQ(text.length(), c.length) << c.name << ", pieces of " << piece;
  }
}

TEST(WindowText, CountsAndCutsAsTheWindow) {
  const std::string ones(299, '1');
  const Case cases[] = {
      {"Ascii", TextEncoding::kUtf8, true, "1 2#8", "1 2#8", 5},
      {"BareLfIsCrLf", TextEncoding::kUtf8, true, "1\n2", "1\r\n2", 4},
      {"CrLfStays", TextEncoding::kUtf8, true, "1\r\n2", "1\r\n2", 4},
      {"FinalLfEndsTheText", TextEncoding::kUtf8, true, "1\n", "1", 1},
      {"FinalCrLfEndsTheText", TextEncoding::kUtf8, true, "1\r\n", "1", 1},
      {"OnlyOneFinalBreak", TextEncoding::kUtf8, true, "1\n\n", "1\r\n", 3},
      {"LoneCrIsACharacter", TextEncoding::kUtf8, true, "1\r", "1\r", 2},
      {"CrCrLf", TextEncoding::kUtf8, true, "1\r\r\n2", "1\r\r\n2", 5},
      {"EmptyLine", TextEncoding::kUtf8, true, "\n", "", 0},
      {"Exactly299AndItsNewline", TextEncoding::kUtf8, true, ones + "\n", ones, 299},
      {"LfTakesTwoOfThe299", TextEncoding::kUtf8, true, std::string(150, '\n') + "1",
       [] {
         // The 150 breaks make 300 cells and the "1" one more, hence the length 301. The 299 kept
         // are 149 whole pairs and the CR of the last break, so the cut may split a pair.
         std::string t;
         for (int i = 0; i < 149; ++i) t += "\r\n";
         return t + "\r";
       }(),
       301},
      {"TwoByteLetter", TextEncoding::kUtf8, true,
       "\xC3\xA9"
       "1",
       "\x80"
       "1",
       2},
      {"ThreeAndFourBytes", TextEncoding::kUtf8, true,
       "\xE2\x82\xAC\xF0\x9F\x8E\xB5"
       "1",
       "\x80\x80"
       "1",
       3},
      {"InvalidBytesCountOneEach", TextEncoding::kUtf8, true, "\xFF\xC3(\xE2\x82x\xC0\xAF",
       "\xFF\xC3(\xE2\x82x\xC0\xAF", 8},
      {"NoOverlongOrSurrogate", TextEncoding::kUtf8, true, "\xE0\x80\x80\xED\xA0\x80",
       "\xE0\x80\x80\xED\xA0\x80", 6},
      {"TruncatedAtTheEnd", TextEncoding::kUtf8, true, "1\xE2\x82", "1\xE2\x82", 3},
      {"LettersBeyond299", TextEncoding::kUtf8, true,
       [] {
         // The limit is in characters, not bytes: 600 bytes give a length of 300 and 299 cells.
         std::string t;
         for (int i = 0; i < 300; ++i) t += "\xC3\xA9";
         return t;
       }(),
       std::string(299, '\x80'), 300},
      {"CountsOnceTheCellsAreFull", TextEncoding::kUtf8, true,
       std::string(300, 'x') + "\n\xC3\xA9y\r\n", std::string(299, 'x'), 304},
      {"Latin1ByteIsALetter", TextEncoding::kSingleByte, true, "\xC3\xA9\n1", "\xC3\xA9\r\n1", 5},
      {"LineModeKeepsCrAndLf", TextEncoding::kUtf8, false, "1\r\n\xC3\xA9", "1\r\n\x80", 4},
  };
  for (const Case& c : cases) Check(c);
}

// A converter that reads the input's own bytes takes in those that made the
// window's cells: whole characters, up to the one that fills the cells.
TEST(WindowText, KeptBytesAreThoseOfTheCells) {
  // Repeats a whole string, since std::string's fill constructor repeats one char and could not
  // repeat a two-byte letter.
  const auto repeated = [](const std::string& unit, int times) {
    std::string t;
    for (int i = 0; i < times; ++i) t += unit;
    return t;
  };
  // 300 two-byte letters keep 299 * 2 = 598 bytes; 298 of them and a "1" keep 596 + 1 = 597. In
  // the truncated case the E2 turns out to be a character of its own and fills the last cell, so
  // the count stops at 299, before the 82.
  const struct {
    const char* name;
    TextEncoding encoding;
    std::string bytes;
    std::uint64_t kept_bytes;
  } cases[] = {
      {"AllKept", TextEncoding::kUtf8,
       "\xC3\xA9"
       "1",
       3},
      {"Ascii", TextEncoding::kUtf8, std::string(400, 'x'), 299},
      {"TwoByteLetters", TextEncoding::kUtf8, repeated("\xC3\xA9", 300), 598},
      {"LettersThenANote", TextEncoding::kUtf8, repeated("\xC3\xA9", 298) + "1#*88", 597},
      {"InvalidBytes", TextEncoding::kUtf8, std::string(300, '\xFF'), 299},
      {"TruncatedSequenceAtTheCut", TextEncoding::kUtf8, std::string(298, 'x') + "\xE2\x82y", 299},
      {"LineBreaksArePlainCharacters", TextEncoding::kUtf8, std::string(300, '\n'), 299},
      {"SingleByte", TextEncoding::kSingleByte, repeated("\xC3\xA9", 200), 299},
  };
  for (const auto& c : cases) {
    for (std::size_t piece = 1; piece <= 4; ++piece) {
      // Line breaks must be plain characters here, as kept_bytes() is defined only for that mode.
      WindowText text(c.encoding, false);
      for (std::size_t at = 0; at < c.bytes.size(); at += piece)
        text.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      text.Finish();
      EXPECT_EQ(text.kept_bytes(), c.kept_bytes) << c.name << ", pieces of " << piece;
    }
  }
  WindowText text(TextEncoding::kUtf8, false);
  EXPECT_TRUE(text.empty());
  // A lead byte alone makes no cell yet, but empty() goes by the bytes added, not by the cells.
  text.Add("\xC3", 1);
  EXPECT_FALSE(text.empty()) << "a character under way";
  text.Clear();
  EXPECT_TRUE(text.empty());
}

TEST(WindowText, EachCellSaysWhereItsCharacterStarts) {
  struct StartsCase {
    const char* name;
    TextEncoding encoding;
    bool whole_input;
    std::string bytes;
    std::vector<std::uint64_t> starts;
  };
  // In the line break case the LF at byte 5 gives two cells that both start at 5, and the final LF
  // at byte 7 gives none.
  const StartsCase cases[] = {
      {"LettersBeforeANote", TextEncoding::kUtf8, false, "\xC3\xA9\xE2\x82\xAC" "1", {0, 2, 5}},
      {"InvalidBytesAreCharacters", TextEncoding::kUtf8, false, "\xE2\x82y\xFF", {0, 1, 2, 3}},
      {"SingleByte", TextEncoding::kSingleByte, false, "\xC3\xA9\xE9", {0, 1, 2}},
      {"LinesCrLfBothAtItsCr",
       TextEncoding::kUtf8,
       true,
       "1\r\n\xC3\xA9\n2\n",
       {0, 1, 1, 3, 5, 5, 6}},
      {"ACrAloneIsACharacter", TextEncoding::kUtf8, true, "1\r2\r", {0, 1, 2, 3}},
  };
  for (const StartsCase& c : cases) {
    for (std::size_t piece = 1; piece <= 4; ++piece) {
      WindowText text(c.encoding, c.whole_input);
      for (std::size_t at = 0; at < c.bytes.size(); at += piece)
        text.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      text.Finish();
      std::vector<std::uint64_t> starts;
      // start() may only be asked for cells that exist, so the loop is bounded by the kept text
      // and not by length().
      for (std::size_t i = 0; i < text.text().size(); ++i) starts.push_back(text.start(i));
      EXPECT_EQ(starts, c.starts) << c.name << ", pieces of " << piece;
    }
    // Runs once for each case, outside the piece loop, as it takes the bytes whole.
    EXPECT_EQ(WindowStartsDisagreement(c.bytes, c.encoding), "") << c.name;
  }
  // At the cut: the last cell of the window is a letter of two bytes.
  std::string long_text;
  // These letters fill bytes 0 to 595, so the three-byte character after them starts at 596 and
  // takes the last cell; the line break and the "1" are only counted.
  for (int i = 0; i < 298; ++i) long_text += "\xC3\xA9";
  long_text += "\xE2\x82\xAC\n1";
  WindowText text(TextEncoding::kUtf8, true);
  text.Add(long_text.data(), long_text.size());
  text.Finish();
  // Stops the test if the cells are not full, since the next check reads the last one.
  ASSERT_EQ(text.text().size(), kMelodyMaxChars);
  EXPECT_EQ(text.start(kMelodyMaxChars - 1), 596u);
  EXPECT_EQ(WindowStartsDisagreement(long_text, TextEncoding::kUtf8), "");
}

}  // namespace

}  // namespace quavix
