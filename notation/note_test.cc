/*
 * Checks the arithmetic of the note model: MIDI numbers, frequencies, ticks and seconds. Pitches
 * and simple lengths come from tokens that the Notes helper turns into notes, while a low octave,
 * dots and triplets are set on Note directly. Expected values are written out as numbers, so a
 * change to the octave offset or to kTicksPerWhole shows up here.
 */
#include "notation/note.h"

#include <gtest/gtest.h>

#include "notation/testing/notes.h"

namespace quavix {

namespace {

TEST(MidiNumber, FollowsTheKeyboard) {
  struct Case {
    const char* token;
    int midi;
  };
  const Case cases[] = {{"4c2 ", 72},
                        {"4#c2 ", 73},
                        {"4a2 ", 81},
                        {"4b2 ", 83},
                        {"4c3 ", 84},
                        {"4a3 ", 93},
                        {"4b3 ", 95},
                        // e# and b# sound as f and as c of the next octave.
                        {"4#e2 ", 77},
                        {"4#b2 ", 84},
                        {"4#e3 ", 89},
                        {"4#b3 ", 96}};
  for (const Case& c : cases) EXPECT_EQ(MidiNumber(Notes(c.token).at(0)), c.midi) << c.token;
  Note low;
  low.octave = -2;  // iMelody's "*0"
  // 12 * (-2 + 4) + 0 is 24: a negative octave still counts up from MIDI note 0.
  EXPECT_EQ(MidiNumber(low), 24);
}

TEST(FrequencyHz, EqualTemperamentFromA440) {
  const std::vector<Note> notes = Notes("4a2 4a3 4c2 4#f3 ");
  ASSERT_EQ(notes.size(), 4u);
  // A whole octave is an exact power of two, 440 * 2^1 here, so the two a's are compared as
  // doubles; c and f# get a tolerance.
  EXPECT_DOUBLE_EQ(FrequencyHz(notes[0]), 880.0);
  EXPECT_DOUBLE_EQ(FrequencyHz(notes[1]), 1760.0);
  EXPECT_NEAR(FrequencyHz(notes[2]), 523.2511, 1e-3);
  EXPECT_NEAR(FrequencyHz(notes[3]), 1479.9777, 1e-3);
}

TEST(LengthSeconds, QuarterLastsSixtyOverTempo) {
  const std::vector<Note> notes = Notes("4c2 2- 8d3 ");
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_DOUBLE_EQ(LengthSeconds(notes[0], 60), 1.0);
  EXPECT_DOUBLE_EQ(LengthSeconds(notes[1], 60), 2.0);
  EXPECT_DOUBLE_EQ(LengthSeconds(notes[2], 125), 0.24);
}

TEST(LengthTicks, EveryLengthDotAndTripletIsWhole) {
  struct Case {
    int length;
    int dots;
    bool triplet;
    int ticks;
  };
  // A whole note twice dotted in a triplet is (1536 + 768 + 384) * 2 / 3 = 1792 ticks. The 128ths
  // show that the shortest length still leaves no remainder: (12 + 6 + 3) * 2 / 3 = 14.
  const Case cases[] = {
      {1, 0, false, 1536}, {2, 0, false, 768},  {4, 0, false, 384}, {8, 0, false, 192},
      {16, 0, false, 96},  {32, 0, false, 48},  {4, 1, false, 576}, {4, 2, false, 672},
      {32, 1, false, 72},  {32, 2, false, 84},  {8, 0, true, 128},  {32, 0, true, 32},
      {32, 2, true, 56},   {1, 2, true, 1792},  {64, 0, false, 24}, {128, 0, false, 12},
      {128, 1, false, 18}, {128, 2, false, 21}, {128, 0, true, 8},  {128, 2, true, 14},
  };
  for (const Case& c : cases) {
    Note note;
    note.length = c.length;
    note.dots = c.dots;
    note.triplet = c.triplet;
    EXPECT_EQ(LengthTicks(note), c.ticks) << c.length << " " << c.dots << " " << c.triplet;
  }
  Note dotted_quarter;
  dotted_quarter.dots = 1;
  EXPECT_DOUBLE_EQ(LengthSeconds(dotted_quarter, 60), 1.5);
}

}  // namespace

}  // namespace quavix
