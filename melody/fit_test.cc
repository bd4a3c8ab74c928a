#include "melody/fit.h"

#include <gtest/gtest.h>

#include "notation/sendo.h"

namespace quavix {

namespace {

Note Wide(int length, bool dotted, char letter, int octave) {
  Note note;
  note.length = length;
  note.dots = dotted ? 1 : 0;
  note.rest = letter == 'p';
  note.letter = letter == 'p' ? 'c' : letter;
  note.octave = octave;
  return note;
}

TEST(FitToPhones, KeepsWhatThePhonesPlay) {
  std::vector<Note> notes;
  for (int length : {2, 4, 8}) {
    for (char letter : {'c', 'b', 'p'}) {
      for (int octave : {2, 3}) notes.push_back(Wide(length, false, letter, octave));
    }
  }
  notes[3].sharp = true;
  const FittedMelody fitted = FitToPhones(notes);
  EXPECT_EQ(SendoText(fitted.notes),
            "2c2 2c3 2b2 2#b3 2- 2- 4c2 4c3 4b2 4b3 4- 4- 8c2 8c3 8b2 8b3 8- 8- ");
  EXPECT_EQ(fitted.counts.changed, 0);
}

TEST(FitToPhones, BringsEachNoteToTheNearestThePhonesPlay) {
  struct Case {
    Note note;
    const char* sendo;
    FitCounts counts;  // changed, wholes, shorts, dotted, raised, lowered
  };
  const Case cases[] = {
      {Wide(1, false, 'c', 2), "2c2 ", {1, 1, 0, 0, 0, 0}},
      {Wide(1, false, 'p', 2), "2- ", {1, 1, 0, 0, 0, 0}},
      {Wide(16, false, 'd', 3), "8d3 ", {1, 0, 1, 0, 0, 0}},
      {Wide(32, false, 'p', 3), "8- ", {1, 0, 1, 0, 0, 0}},
      {Wide(4, true, 'e', 2), "4e2 ", {1, 0, 0, 1, 0, 0}},
      {Wide(2, true, 'p', 2), "2- ", {1, 0, 0, 1, 0, 0}},
      {Wide(4, false, 'f', 1), "4f2 ", {1, 0, 0, 0, 1, 0}},
      {Wide(4, false, 'g', 4), "4g3 ", {1, 0, 0, 0, 0, 1}},
      {Wide(16, true, 'a', 4), "8a3 ", {1, 0, 1, 1, 0, 1}},
      {Wide(1, true, 'b', 1), "2b2 ", {1, 1, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    const FittedMelody fitted = FitToPhones({c.note});
    SCOPED_TRACE(c.sendo);
    EXPECT_EQ(SendoText(fitted.notes), c.sendo);
    EXPECT_EQ(fitted.counts.changed, c.counts.changed);
    EXPECT_EQ(fitted.counts.wholes, c.counts.wholes);
    EXPECT_EQ(fitted.counts.shorts, c.counts.shorts);
    EXPECT_EQ(fitted.counts.dotted, c.counts.dotted);
    EXPECT_EQ(fitted.counts.raised, c.counts.raised);
    EXPECT_EQ(fitted.counts.lowered, c.counts.lowered);
  }
}

TEST(FitToPhones, PlaysTwoDotsAndTripletsPlain) {
  Note twice = Wide(8, false, 'c', 2);
  twice.dots = 2;
  Note triplet = Wide(16, false, 'd', 5);
  triplet.triplet = true;
  Note rest = Wide(4, true, 'p', 2);
  rest.triplet = true;
  const FittedMelody fitted = FitToPhones({twice, triplet, rest});
  EXPECT_EQ(SendoText(fitted.notes), "8c2 8d3 4- ");
  EXPECT_EQ(fitted.counts.changed, 3);
  EXPECT_EQ(fitted.counts.dotted, 2);
  EXPECT_EQ(fitted.counts.triplets, 2);
  EXPECT_EQ(fitted.counts.shorts, 1);
  EXPECT_EQ(fitted.counts.lowered, 1);
  for (const Note& note : fitted.notes) {
    EXPECT_EQ(note.dots, 0);
    EXPECT_FALSE(note.triplet);
  }
}

TEST(FitToPhones, CountsEachHeadingOverTheMelody) {
  Note sharp_low = Wide(8, false, 'c', 1);
  sharp_low.sharp = true;
  const FittedMelody fitted =
      FitToPhones({Wide(4, false, 'c', 1), Wide(4, false, 'd', 1), sharp_low, Wide(8, true, 'e', 2),
                   Wide(4, true, 'p', 2), Wide(4, false, 'f', 2)});
  EXPECT_EQ(SendoText(fitted.notes), "4c2 4d2 8#c2 8e2 4- 4f2 ");
  EXPECT_EQ(fitted.counts.changed, 5);
  EXPECT_EQ(fitted.counts.raised, 3);
  EXPECT_EQ(fitted.counts.dotted, 2);
  EXPECT_EQ(fitted.counts.lowered + fitted.counts.wholes + fitted.counts.shorts, 0);
}

}  // namespace

}  // namespace quavix
