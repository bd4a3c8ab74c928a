#include "notation/transpose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quavix {

namespace {

// Notes written "c2", "#f3", "-" (a rest), each a quarter.
std::vector<Note> Notes(std::initializer_list<const char*> written) {
  std::vector<Note> notes;
  for (std::string_view w : written) {
    Note note;
    if (w == "-") {
      note.rest = true;
    } else {
      note.sharp = w[0] == '#';
      if (note.sharp) w.remove_prefix(1);
      note.letter = w[0];
      note.octave = std::stoi(std::string(w.substr(1)));
    }
    notes.push_back(note);
  }
  return notes;
}

std::string Written(const std::vector<Note>& notes) {
  std::string text;
  for (const Note& note : notes) {
    if (!text.empty()) text += ' ';
    if (note.rest) {
      text += '-';
      continue;
    }
    if (note.sharp) text += '#';
    text += note.letter;
    text += std::to_string(note.octave);
  }
  return text;
}

TEST(Transposed, MovesEveryNoteAndSpellsItWithSharps) {
  struct Case {
    int semitones;
    const char* moved;
  };
  const std::vector<Note> tune = Notes({"c2", "#d2", "-", "e2", "b2", "a3"});
  const Case cases[] = {
      {0, "c2 #d2 - e2 b2 a3"},         {1, "#c2 e2 - f2 c3 #a3"},  {-1, "b1 d2 - #d2 #a2 #g3"},
      {12, "c3 #d3 - e3 b3 a4"},        {-24, "c0 #d0 - e0 b0 a1"}, {7, "g2 #a2 - b2 #f3 e4"},
      {-37, "b-2 d-1 - #d-1 #a-1 #g0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.semitones);
    EXPECT_EQ(Written(Transposed(tune, c.semitones)), c.moved);
  }
}

TEST(Transposed, KeepsLengthsDotsAndTheSpellingOfWholeOctaves) {
  std::vector<Note> tune = Notes({"e2", "b3"});
  tune[0].sharp = true;  // e sharp, as a notation may write it
  tune[0].length = 16;
  tune[0].dots = 2;
  tune[1].triplet = true;
  const std::vector<Note> up = Transposed(tune, 12);
  EXPECT_EQ(Written(up), "#e3 b4");
  EXPECT_EQ(up[0].length, 16);
  EXPECT_EQ(up[0].dots, 2);
  EXPECT_TRUE(up[1].triplet);
  // A move by semitones spells the e sharp as the f it sounds.
  EXPECT_EQ(Written(Transposed(tune, 2)), "g2 #c4");
  EXPECT_EQ(PitchOf(tune[0]), PitchOf(Notes({"f2"})[0]));
}

TEST(Transposed, ComesBackToTheSameMelody) {
  // Every semitone of two octaves, there and back by every move up to
  // three octaves either way.
  std::vector<Note> tune;
  for (int pitch = 24; pitch < 48; ++pitch) tune.push_back(AtPitch(Note(), pitch));
  tune.push_back(Notes({"-"})[0]);
  for (int semitones = -36; semitones <= 36; ++semitones) {
    SCOPED_TRACE(semitones);
    const std::vector<Note> moved = Transposed(tune, semitones);
    EXPECT_EQ(PitchOf(moved[0]), 24 + semitones);
    EXPECT_EQ(Transposed(moved, -semitones), tune);
  }
}

TEST(BestOctaveShift, ChoosesTheShiftThatBringsMostNotesIn) {
  struct Case {
    std::vector<Note> tune;
    int min_octave, max_octave;
    OctaveShift shift;  // octaves, inside, outside
  };
  const Case cases[] = {
      // Already inside: not moved.
      {Notes({"c2", "b3", "-"}), 2, 3, {0, 2, 0}},
      // RTTTL's octave 4 tune (Sendo 1) for the Sendo phones: up one.
      {Notes({"c1", "e1", "g1", "c2"}), 2, 3, {1, 4, 0}},
      // Two octaves too high: down two, not folded note by note.
      {Notes({"a5", "c6", "e5"}), 2, 3, {-3, 3, 0}},
      // As many in either way, left as near: the smaller shift.
      {Notes({"c1", "c2", "c2", "c3"}), 2, 3, {0, 3, 1}},
      {Notes({"c1", "c1", "c2", "c3"}), 2, 3, {1, 3, 1}},
      // As many in either way: the one whose notes left outside lie nearer,
      // though it moves the tune and the other does not.
      {Notes({"c2", "c3", "c4", "c5"}), 2, 3, {-1, 2, 2}},
      // Tied in all but the sign: up.
      {Notes({"c1", "c4"}), 2, 3, {1, 1, 1}},
      // Spread evenly: stays.
      {Notes({"c1", "c2", "c3", "c4"}), 2, 3, {0, 2, 2}},
      // One octave wide, as a keypad with one octave would be.
      {Notes({"c5", "d5", "c6"}), 2, 2, {-3, 2, 1}},
      // Nothing to move.
      {Notes({"-", "-"}), 2, 3, {0, 0, 0}},
      {{}, 1, 4, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Written(c.tune));
    const OctaveShift shift = BestOctaveShift(c.tune, c.min_octave, c.max_octave);
    EXPECT_EQ(shift.octaves, c.shift.octaves);
    EXPECT_EQ(shift.inside, c.shift.inside);
    EXPECT_EQ(shift.outside, c.shift.outside);
  }
}

}  // namespace

}  // namespace quavix
