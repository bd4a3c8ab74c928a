#include "notation/nokia_keys.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "notation/nokia.h"
#include "notation/testing/composer_sample.h"

namespace quavix {

namespace {

// The notes of the keys as the Composer's screen shows them.
std::string Screen(std::string_view keys) {
  const TuneRead melody = ReadNokiaKeys(keys);
  return melody.ok() ? NokiaText(melody.tune.notes) : "error at " + melody.error.token;
}

std::vector<Note> ScreenNotes(std::string_view text) {
  const TuneRead melody = ReadNokiaText(text);
  EXPECT_TRUE(melody.ok()) << text;
  return melody.tune.notes;
}

// Listings published with both the keys and the screen.
TEST(ReadNokiaKeys, GivesThePublishedScreens) {
  struct Case {
    const char* keys;
    const char* screen;
  };
  const Case cases[] = {
      {"788 1* 7** 0", "16b1 16c2 16b1 16-"},
      {"488**# 4# 39 28 19# 78** 699", "16#f3 16#f3 8e3 16d3 8#c3 16b2 4a2"},
      // What gammu prints for one RTTTL melody, "h" for b.
      {"788 1* 7** 0 4#** 4# 39 28 1#9 7**8 699 1(longer)**8 2(longer)#*9 3**9 49 588888 "
       "6(longer)9999",
       "16h1 16c2 16h1 16- 16#f3 16#f3 8e3 16d3 8#c3 16h2 4a2 8.c1 4.#d2 2e1 1f1 32g1 2.a1"},
      {"3 7 0(longer)9 09 088888 1#99", "4e1 4h1 2.- 1- 32- 8#c1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const TuneRead melody = ReadNokiaKeys(c.keys);
    ASSERT_TRUE(melody.ok()) << melody.error.token;
    EXPECT_EQ(melody.tune.notes, ScreenNotes(c.screen));
  }
}

TEST(ReadNokiaKeys, ReadsKeysAsTheyArePressed) {
  struct Case {
    const char* keys;
    const char* screen;
  };
  const Case cases[] = {
      // The start: a quarter in octave 1; then the previous length and octave.
      {"1", "4c1"},
      {"1 2 3 4 5 6 7 0", "4c1 4d1 4e1 4f1 4g1 4a1 4b1 4-"},
      {"188*** 2", "16c1 16d1"},
      {"1*9 0 2", "2c2 2- 2d2"},
      // A rest keeps the octave of the note before it.
      {"1** 08 2", "4c3 8- 8d3"},
      // "#", "*", "8" and "9" in any order after the note key; no separators
      // needed, and any between keys.
      {"4#*8 48*# 4*8#", "8#f2 16#f3 32#f1"},
      {"7881*7**0", "16b1 16c2 16b1 16-"},
      {"7 8\t8\n1 *", "16b1 16c2"},
      {"1899 1988", "2c1 4c1"},
      {"199 188888", "1c1 32c1"},
      // A held key, in each way listings write it.
      {"(6)", "4.a1"},
      {"(hold 6)", "4.a1"},
      {"( HOLD  6 )", "4.a1"},
      {"(Hold6)", "4.a1"},
      {"6(longer)", "4.a1"},
      {"6 (Longer)", "4.a1"},
      {"h6 H0", "4.a1 4.-"},
      {"(6)#*8 (0)9 6(longer)", "8.#a2 4.- 4.a2"},
      {"", ""},
      {" \r\n ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Screen(c.keys), c.screen) << c.keys;
}

TEST(ReadNokiaKeys, SaysWhereEachNoteKeyIs) {
  EXPECT_EQ(ReadNokiaKeys("788 1*\n(hold 7)** 06(longer)").tune.offsets,
            (std::vector<std::size_t>{0, 4, 7, 18, 19}));
  EXPECT_TRUE(ReadNokiaKeys("788 1x").tune.offsets.empty());
}

TEST(ReadNokiaKeys, NamesTheWordOfKeysTheComposerDoesNotTake) {
  struct Case {
    const char* keys;
    std::size_t line;
    std::size_t column;
    const char* token;
  };
  const Case cases[] = {
      {"8 1", 1, 1, "8"},
      {"* 1", 1, 1, "*"},
      {"#1", 1, 1, "#1"},
      {"1 2\n3#", 2, 1, "3#"},
      {"1 7#", 1, 3, "7#"},
      {"0#", 1, 1, "0#"},
      {"0*", 1, 1, "0*"},
      {"1##", 1, 1, "1##"},
      {"188888", 1, 1, "188888"},
      {"1999", 1, 1, "1999"},
      {"1 2 9 9 9", 1, 9, "9"},
      {"1 x", 1, 3, "x"},
      {"1a", 1, 1, "1a"},
      {"(8)", 1, 1, "(8)"},
      {"(6", 1, 1, "(6"},
      {"(hold)", 1, 1, "(hold)"},
      {"68(longer)", 1, 1, "68(longer)"},
      {"(longer)", 1, 1, "(longer)"},
      {"h8", 1, 1, "h8"},
      {"h", 1, 1, "h"},
      {"1 (6)(longer)", 1, 3, "(6)(longer)"},
      {"1\xE9", 1, 1, "1\xE9"},
  };
  for (const Case& c : cases) {
    const TuneRead m = ReadNokiaKeys(c.keys);
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(m.error.kind, TextError::Kind::kComposerKeys);
    EXPECT_EQ(m.error.line, c.line);
    EXPECT_EQ(m.error.column, c.column);
    EXPECT_EQ(m.error.token, c.token);
    EXPECT_TRUE(m.tune.notes.empty());
  }
}

TEST(NokiaKeys, WritesTheFewestKeysFromTheNoteBefore) {
  struct Case {
    const char* screen;
    const char* keys;
  };
  const Case cases[] = {
      {"16b1 16c2 16b1 16-", "788 1* 7** 0"},
      // gammu's keys for the same notes, byte for byte.
      {"16b1 16c2 16b1 16- 16#f3 16#f3 8e3 16d3 8#c3 16b2 4a2 8.c1 4.#d2 2e1 1f1 32g1 2.a1",
       "788 1* 7** 0 4#** 4# 39 28 1#9 7**8 699 1(longer)**8 2(longer)#*9 3**9 49 588888 "
       "6(longer)9999"},
      {"4e1 4b1 2.- 1- 32- 8#c1", "3 7 0(longer)9 09 088888 1#99"},
      {"1- 4c3", "099 1**88"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NokiaKeys(ScreenNotes(c.screen)), c.keys) << c.screen;
  // What the Composer cannot hold is fitted first.
  Note triplet;
  triplet.triplet = true;
  triplet.octave = 6;
  EXPECT_EQ(NokiaKeys({triplet}), "1**");
}

TEST(NokiaKeys, ReadsBackAsTheSameNotes) {
  std::mt19937 random(18);
  for (int round = 0; round < 200; ++round) {
    const std::vector<Note> notes = testing::ComposerSample(random, 1 + round % 60);
    const std::string keys = NokiaKeys(notes);
    const TuneRead back = ReadNokiaKeys(keys);
    ASSERT_TRUE(back.ok()) << keys;
    ASSERT_EQ(back.tune.notes, notes) << keys;
  }
}

}  // namespace

}  // namespace quavix
