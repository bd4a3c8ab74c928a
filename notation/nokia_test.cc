/*
 * Checks the Composer text reader, the writer and the fitting against tables of cases and random
 * melodies. Several comparisons go through text: Written and NokiaText turn notes back into words,
 * which keeps the tables short but also fits the notes on the way. Where that could hide a
 * mistake, the tests compare Note values directly. The last test joins both directions, writing a
 * melody and reading it back.
 */
#include "notation/nokia.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "notation/testing/composer_sample.h"

namespace quavix {

namespace {

// The notes written back as screen text, for comparisons.
std::string Written(const TuneRead& melody) {
  // A failed read gives "error", which no melody is written as, so it cannot pass for an expected
  // text.
  return melody.ok() ? NokiaText(melody.tune.notes) : "error";
}

Note MakeNote(int length, int dots, char letter, bool sharp, int octave) {
  Note note;
  note.length = length;
  note.dots = dots;
  note.letter = letter;
  note.sharp = sharp;
  note.octave = octave;
  return note;
}

TEST(ReadNokiaText, ReadsEveryWordWithAnySeparators) {
  struct Case {
    const char* text;
    const char* notes;
  };
  // The second column is the writer's spelling, not the input's: h comes back as b, upper case as
  // lower case, and separators as single spaces.
  const Case cases[] = {
      {"4c1 8.#a2 16-", "4c1 8.#a2 16-"},
      {"16h1 16c2 16h1 16- ", "16b1 16c2 16b1 16-"},
      {"  1c1\t2d2\r\n4e3\n\n8f1 16.g2 32a3 32.b1 1.- 2- 32-",
       "1c1 2d2 4e3 8f1 16.g2 32a3 32.b1 1.- 2- 32-"},
      {"4C1 8#A2 16H3 2.#F1", "4c1 8#a2 16b3 2.#f1"},
      {"4#c1 4#d1 4#f1 4#g1 4#a1", "4#c1 4#d1 4#f1 4#g1 4#a1"},
      {"", ""},
      {" \r\n\t", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(ReadNokiaText(c.text)), c.notes) << c.text;
  const TuneRead m = ReadNokiaText("8.#a2 16-");
  ASSERT_EQ(m.tune.notes.size(), 2u);
  // Compared as a Note as well, since the written form would hide an octave offset that reader and
  // writer share. Octave 2 on the screen is octave 3 in Note.
  EXPECT_EQ(m.tune.notes[0], MakeNote(8, 1, 'a', true, 3));
  Note rest;
  rest.length = 16;
  rest.rest = true;
  EXPECT_EQ(m.tune.notes[1], rest);
  // Where each word starts.
  EXPECT_EQ(ReadNokiaText("4c1  8.#a2\n\t16-").tune.offsets, (std::vector<std::size_t>{0, 5, 12}));
  // One bad word drops the offsets of the good words before it too.
  EXPECT_TRUE(ReadNokiaText("4c1 4x1").tune.offsets.empty());
}

TEST(ReadNokiaText, NamesLineColumnOffsetAndTheWholeBadWord) {
  struct Case {
    const char* text;
    std::size_t line;
    std::size_t column;
    std::size_t offset;
    const char* token;
  };
  const Case cases[] = {
      {"4c1 4c4 ", 1, 5, 4, "4c4"},
      {"4c1\n2d2 4x2", 2, 5, 8, "4x2"},
      {"4c1\r\n\r\n  3c1", 3, 3, 9, "3c1"},
      {"4c0", 1, 1, 0, "4c0"},
      {"4#e1", 1, 1, 0, "4#e1"},
      {"4#b2", 1, 1, 0, "4#b2"},
      {"4#h2", 1, 1, 0, "4#h2"},
      {"4#-", 1, 1, 0, "4#-"},
      {"4-2", 1, 1, 0, "4-2"},
      {"4c1.", 1, 1, 0, "4c1."},
      {"4c.1", 1, 1, 0, "4c.1"},
      {"4..c1", 1, 1, 0, "4..c1"},
      {"4c14d1", 1, 1, 0, "4c14d1"},
      {"4", 1, 1, 0, "4"},
      {"c1", 1, 1, 0, "c1"},
      {"64c1", 1, 1, 0, "64c1"},
      {"04c1", 1, 1, 0, "04c1"},
      {"3c1", 1, 1, 0, "3c1"},
      {"4c1,", 1, 1, 0, "4c1,"},
      {"4\xE9", 1, 1, 0, "4\xE9"},
      {"4##c1", 1, 1, 0, "4##c1"},
      {"4c", 1, 1, 0, "4c"},
      {"4.", 1, 1, 0, "4."},
      {"4c1 4d1 16p", 1, 9, 8, "16p"},
  };
  for (const Case& c : cases) {
    const TuneRead m = ReadNokiaText(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(m.error.kind, TextError::Kind::kComposerNote);
    EXPECT_EQ(m.error.line, c.line);
    EXPECT_EQ(m.error.column, c.column);
    EXPECT_EQ(m.error.offset, c.offset);
    EXPECT_EQ(m.error.token, c.token);
    EXPECT_TRUE(m.tune.notes.empty());
  }
}

TEST(FitToComposer, BringsEachNoteToTheNearestTheComposerHolds) {
  struct Case {
    Note in;
    Note out;
    // How many notes each kind of change is expected to touch; sharps are respellings and stay out
    // of counts.changed.
    int dotted, triplets, raised, lowered, sharps;
  };
  Note triplet_quarter = MakeNote(4, 0, 'c', false, 2);
  triplet_quarter.triplet = true;
  Note triplet_32 = MakeNote(32, 0, 'c', false, 2);
  triplet_32.triplet = true;
  // Loses just the triplet: its single dot is one the Composer holds, so it is expected to stay.
  Note dotted_triplet = MakeNote(8, 1, 'c', false, 2);
  dotted_triplet.triplet = true;
  const Case cases[] = {
      // Within the Composer: as it is.
      {MakeNote(32, 1, 'g', true, 4), MakeNote(32, 1, 'g', true, 4), 0, 0, 0, 0, 0},
      {MakeNote(1, 0, 'c', false, 2), MakeNote(1, 0, 'c', false, 2), 0, 0, 0, 0, 0},
      // A second dot left out.
      {MakeNote(4, 2, 'd', false, 3), MakeNote(4, 1, 'd', false, 3), 1, 0, 0, 0, 0},
      {MakeNote(32, 2, 'd', false, 3), MakeNote(32, 1, 'd', false, 3), 1, 0, 0, 0, 0},
      // Triplets: their plain length.
      {triplet_quarter, MakeNote(4, 0, 'c', false, 2), 0, 1, 0, 0, 0},
      {triplet_32, MakeNote(32, 0, 'c', false, 2), 0, 1, 0, 0, 0},
      {dotted_triplet, MakeNote(8, 1, 'c', false, 2), 0, 1, 0, 0, 0},
      // Octaves: into the Composer's three.
      {MakeNote(4, 0, 'a', false, 1), MakeNote(4, 0, 'a', false, 2), 0, 0, 1, 0, 0},
      {MakeNote(4, 0, 'a', false, -2), MakeNote(4, 0, 'a', false, 2), 0, 0, 1, 0, 0},
      {MakeNote(4, 0, 'a', true, 5), MakeNote(4, 0, 'a', true, 4), 0, 0, 0, 1, 0},
      // The sharps of e and b: the same sounds, written as the notes above.
      {MakeNote(8, 0, 'e', true, 3), MakeNote(8, 0, 'f', false, 3), 0, 0, 0, 0, 1},
      {MakeNote(8, 0, 'b', true, 3), MakeNote(8, 0, 'c', false, 4), 0, 0, 0, 0, 1},
      {MakeNote(8, 0, 'b', true, 4), MakeNote(8, 0, 'c', false, 4), 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const FittedMelody fit = FitToComposer({c.in});
    SCOPED_TRACE(NokiaText({c.out}));
    ASSERT_EQ(fit.notes.size(), 1u);
    EXPECT_EQ(fit.notes[0], c.out);
    EXPECT_EQ(fit.counts.dotted, c.dotted);
    EXPECT_EQ(fit.counts.triplets, c.triplets);
    EXPECT_EQ(fit.counts.raised, c.raised);
    EXPECT_EQ(fit.counts.lowered, c.lowered);
    EXPECT_EQ(fit.counts.sharps, c.sharps);
    // The sharps are the same sounds: no change.
    EXPECT_EQ(fit.counts.changed, c.dotted + c.triplets + c.raised + c.lowered);
  }
  // A triplet rest keeps no pitch; counts add up over a melody.
  Note rest = triplet_quarter;
  rest.rest = true;
  // The middle note loses a dot and has its octave raised from 0 to 2, yet counts once in changed:
  // 3 notes, though the separate counts add up to 4.
  const FittedMelody fit = FitToComposer({rest, MakeNote(4, 2, 'c', false, 0), rest});
  EXPECT_EQ(NokiaText(fit.notes), "4- 4.c1 4-");
  EXPECT_EQ(fit.counts.changed, 3);
  EXPECT_EQ(fit.counts.triplets, 2);
  EXPECT_EQ(fit.counts.dotted, 1);
  EXPECT_EQ(fit.counts.raised, 1);
}

TEST(NokiaText, WritesTheFittedNotes) {
  // The sharp must be respelled before the octave is fitted: b sharp in octave 1 becomes c in
  // octave 2, shown as c1. Raising the octave first would end at c2.
  Note low = MakeNote(4, 2, 'b', true, 1);
  EXPECT_EQ(NokiaText({low, MakeNote(16, 0, 'e', true, 2)}), "4.c1 16f1");
  EXPECT_EQ(NokiaText({}), "");
}

TEST(NokiaText, ReadsBackAsTheSameNotes) {
  // A fixed seed gives the same engine output on each run, so a failure can be repeated.
  std::mt19937 random(18);
  for (int round = 0; round < 200; ++round) {
    // The second argument runs from 1 to 60 over the rounds. The samples must need no fitting, as
    // NokiaText would otherwise change them and the comparison would fail.
    const std::vector<Note> notes = testing::ComposerSample(random, 1 + round % 60);
    const TuneRead back = ReadNokiaText(NokiaText(notes));
    ASSERT_TRUE(back.ok()) << NokiaText(notes);
    ASSERT_EQ(back.tune.notes, notes) << NokiaText(notes);
  }
}

}  // namespace

}  // namespace quavix
