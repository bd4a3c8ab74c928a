/*
 * Checks ReadSendo and SendoText against each other, against notes spelled out field by field, and
 * against the output of ConvertMelody. Good text is compared after being written back, which evens
 * out its separators. Bad text must give the place and the whole of its first unreadable token,
 * with no notes kept.
 */
#include "notation/sendo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "converter/melody.h"
#include "converter/testing/melody_sample.h"

namespace quavix {

namespace {

// The notes written back as Sendo tokens, for comparisons.
std::string Written(const TuneRead& melody) {
  // The word "error" is no Sendo text, so a failed read cannot match an expected melody, not even
  // an empty one.
  return melody.ok() ? SendoText(melody.tune.notes) : "error";
}

TEST(ReadSendo, ReadsEveryTokenWithAnySeparators) {
  struct Case {
    const char* text;
    const char* notes;
  };
  // SendoText closes each token with one space whatever parted them in the input, so the expected
  // text can differ from what was read.
  const Case cases[] = {
      {"4c2 2#d2 8e3 4- ", "4c2 2#d2 8e3 4- "},
      {"4c2 2#d2 8e3 4-", "4c2 2#d2 8e3 4- "},
      {"  4c2\t\t2-\r\n8#b3\n\n4a2  ", "4c2 2- 8#b3 4a2 "},
      {"8#g3 2#a3 2b3 4- 2- 8- ", "8#g3 2#a3 2b3 4- 2- 8- "},
      {"", ""},
      {" \r\n\t", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(ReadSendo(c.text)), c.notes) << c.text;
  const TuneRead m = ReadSendo("2#f3 8-");
  ASSERT_EQ(m.tune.notes.size(), 2u);
  EXPECT_EQ(m.tune.notes[0].length, 2);
  EXPECT_TRUE(m.tune.notes[0].sharp);
  EXPECT_EQ(m.tune.notes[0].letter, 'f');
  EXPECT_EQ(m.tune.notes[0].octave, 3);
  EXPECT_TRUE(m.tune.notes[1].rest);
  EXPECT_EQ(m.tune.notes[1].length, 8);
}

TEST(ReadSendo, ReadsEveryTokenForm) {
  const TuneRead r = ReadSendo("4c2 2#d2 8e3 4- 2- 8- 8#g3 2b3 ");
  ASSERT_TRUE(r.ok());
  struct Expected {
    int length;
    bool rest;
    char letter;
    bool sharp;
    int octave;
  };
  // For rests the letter, sharp and octave here are fillers: the loop below compares them for
  // sounding notes only.
  const Expected expected[] = {{4, false, 'c', false, 2}, {2, false, 'd', true, 2},
                               {8, false, 'e', false, 3}, {4, true, 0, false, 0},
                               {2, true, 0, false, 0},    {8, true, 0, false, 0},
                               {8, false, 'g', true, 3},  {2, false, 'b', false, 3}};
  // This must stop the test on a mismatch, since the loop indexes the expected array by the number
  // of notes read.
  ASSERT_EQ(r.tune.notes.size(), std::size(expected));
  for (std::size_t k = 0; k < r.tune.notes.size(); ++k) {
    const Note& n = r.tune.notes[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(n.length, expected[k].length);
    EXPECT_EQ(n.rest, expected[k].rest);
    EXPECT_EQ(n.dots, 0);
    EXPECT_FALSE(n.triplet);
    if (!n.rest) {
      EXPECT_EQ(n.letter, expected[k].letter);
      EXPECT_EQ(n.sharp, expected[k].sharp);
      EXPECT_EQ(n.octave, expected[k].octave);
    }
  }
  // Sendo text carries neither name nor tempo, so a tempo of 0 means that none was given.
  EXPECT_TRUE(r.tune.name.empty());
  EXPECT_EQ(r.tune.tempo, 0);
}

TEST(ReadSendo, NamesLineColumnAndTheWholeBadToken) {
  struct Case {
    const char* text;
    std::size_t line;
    std::size_t column;
    const char* token;
  };
  const Case cases[] = {
      {"4c2 4h2 ", 1, 5, "4h2"},  {"4c2\n2d2 4C2", 2, 5, "4C2"}, {"4c2\r\n\r\n  1c2", 3, 3, "1c2"},
      {"4c4", 1, 1, "4c4"},       {"4#-", 1, 1, "4#-"},          {"4-2 ", 1, 1, "4-2"},
      {"4c24d2", 1, 1, "4c24d2"}, {"4c2 4", 1, 5, "4"},          {"4c2 #", 1, 5, "#"},
      {"4c2 4c2,", 1, 5, "4c2,"}, {"4\xE9", 1, 1, "4\xE9"},      {"4##c2", 1, 1, "4##c2"},
      {"4c", 1, 1, "4c"},         {"16c2", 1, 1, "16c2"},        {"4C2 ", 1, 1, "4C2"},
      {"4#", 1, 1, "4#"},         {"4c2 \xE9", 1, 5, "\xE9"},    {"4c2 1c2 ", 1, 5, "1c2"},
  };
  for (const Case& c : cases) {
    const TuneRead m = ReadSendo(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(m.ok());
    EXPECT_TRUE(m.tune.notes.empty());
    EXPECT_EQ(m.error.kind, TextError::Kind::kSendoToken);
    EXPECT_EQ(m.error.line, c.line);
    EXPECT_EQ(m.error.column, c.column);
    EXPECT_EQ(m.error.token, c.token);
  }
}

TEST(ReadSendo, GivesTheOffsetOfTheBadToken) {
  // The offset counts from 0 over the whole text, line break included, while the column of the
  // same token is 5.
  EXPECT_EQ(ReadSendo("4c2\n2d2 4C2").error.offset, 8u);
  EXPECT_TRUE(ReadSendo("4c2\n2d2 4C2").tune.offsets.empty());
}

TEST(ReadSendo, SaysWhereEachTokenIsWritten) {
  // The CR and LF take bytes 4 and 5, so "2-" starts at 6.
  EXPECT_EQ(ReadSendo(" 4c2\r\n2-  8#d3 ").tune.offsets, (std::vector<std::size_t>{1, 6, 10}));
}

TEST(SendoText, WritesWhatTheConverterWrites) {
  // A fixed seed gives the same sequence in each run, so a failing round can be repeated.
  std::mt19937 rng(13);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomText(rng, "01234567#*888  9\r\nx", 299);
    const std::string sendo(ConvertMelody(text));
    const TuneRead m = ReadSendo(sendo);
    ASSERT_TRUE(m.ok()) << sendo;
    // Equality with the converter's own text, spaces included, shows that reading loses nothing;
    // the keypad text is printed on failure.
    ASSERT_EQ(SendoText(m.tune.notes), sendo) << text;
  }
}

}  // namespace

}  // namespace quavix
