#include "notation/flipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "notation/rtttl.h"

namespace quavix {

namespace {

// A note as the player counts it: the length it is given (a triplet's as
// 3 to 96), the letter or 'p', the sharp, its octave and its dots.
struct Played {
  int length;
  char letter;
  bool sharp;
  int octave;
  int dots;
};

Played AsPlayed(const Note& note) {
  return {note.triplet ? note.length * 3 / 2 : note.length, note.rest ? 'p' : note.letter,
          note.sharp, note.rest ? 0 : note.octave + 3, note.dots};
}

bool operator==(const Played& a, const Played& b) {
  return a.length == b.length && a.letter == b.letter && a.sharp == b.sharp &&
         a.octave == b.octave && a.dots == b.dots;
}

std::string Fmf(const std::string& header, const std::string& notes) {
  return "Filetype: Flipper Music Format\nVersion: 0\n" + header + "Notes: " + notes + "\n";
}

// The start of the Music Player's own example, Marble_Machine.fmf, and its
// notes as its documentation reads them: a length and an octave left out
// are Duration's and Octave's.
TEST(ReadFlipper, ReadsThePlayersExampleAsItsDocumentationSays) {
  const TuneRead read = ReadFlipper(
      "Filetype: Flipper Music Format\nVersion: 0\nBPM: 130\nDuration: 8\nOctave: 5\n"
      "Notes: E6, P, E, B, 4P, E, A, G, A, E, B, P, G, A, D6, 4P, D, B, 4P, D, A, G, A, D, F#, "
      "P, G, A, D6, 4P, F#, B, 4P, F#, D6, C6, B, F#, A, P, G, F#, E, P, C, E, B, B4, C, D\n");
  ASSERT_TRUE(read.ok()) << read.error.token;
  EXPECT_EQ(read.tune.tempo, 130);
  EXPECT_EQ(read.tune.name, "");
  const Played expected[] = {
      {8, 'e', false, 6, 0}, {8, 'p', false, 0, 0}, {8, 'e', false, 5, 0}, {8, 'b', false, 5, 0},
      {4, 'p', false, 0, 0}, {8, 'e', false, 5, 0}, {8, 'a', false, 5, 0}, {8, 'g', false, 5, 0},
      {8, 'a', false, 5, 0}, {8, 'e', false, 5, 0}, {8, 'b', false, 5, 0}, {8, 'p', false, 0, 0},
      {8, 'g', false, 5, 0}, {8, 'a', false, 5, 0}, {8, 'd', false, 6, 0}, {4, 'p', false, 0, 0},
      {8, 'd', false, 5, 0}, {8, 'b', false, 5, 0}, {4, 'p', false, 0, 0}, {8, 'd', false, 5, 0},
      {8, 'a', false, 5, 0}, {8, 'g', false, 5, 0}, {8, 'a', false, 5, 0}, {8, 'd', false, 5, 0},
      {8, 'f', true, 5, 0},  {8, 'p', false, 0, 0}, {8, 'g', false, 5, 0}, {8, 'a', false, 5, 0},
      {8, 'd', false, 6, 0}, {4, 'p', false, 0, 0}, {8, 'f', true, 5, 0},  {8, 'b', false, 5, 0},
      {4, 'p', false, 0, 0}, {8, 'f', true, 5, 0},  {8, 'd', false, 6, 0}, {8, 'c', false, 6, 0},
      {8, 'b', false, 5, 0}, {8, 'f', true, 5, 0},  {8, 'a', false, 5, 0}, {8, 'p', false, 0, 0},
      {8, 'g', false, 5, 0}, {8, 'f', true, 5, 0},  {8, 'e', false, 5, 0}, {8, 'p', false, 0, 0},
      {8, 'c', false, 5, 0}, {8, 'e', false, 5, 0}, {8, 'b', false, 5, 0}, {8, 'b', false, 4, 0},
      {8, 'c', false, 5, 0}, {8, 'd', false, 5, 0},
  };
  ASSERT_EQ(read.tune.notes.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(AsPlayed(read.tune.notes[k]) == expected[k]);
  }
  // The same notes in RTTTL, whose octaves are the player's.
  const TuneRead rtttl = ReadRtttl(
      "Marble:d=8,o=5,b=130:e6,p,e,b,4p,e,a,g,a,e,b,p,g,a,d6,4p,d,b,4p,d,a,g,a,d,f#,p,g,a,d6,4p,"
      "f#,b,4p,f#,d6,c6,b,f#,a,p,g,f#,e,p,c,e,b,b4,c,d");
  ASSERT_TRUE(rtttl.ok());
  EXPECT_EQ(read.tune.notes, rtttl.tune.notes);
}

// The examples of the format's documentation (Tonsil/flipper-music-files),
// the player's pitch (C4 261.63 Hz, a semitone above each other) and its
// lengths (4 x 60 / BPM / length seconds, a dot half as long again).
TEST(ReadFlipper, SoundsAsThePlayerPlays) {
  const TuneRead read =
      ReadFlipper(Fmf("BPM: 120\nDuration: 4\nOctave: 5\n", "8C4, 4A#5., 2P, C4, A4, 12g_3"));
  ASSERT_TRUE(read.ok()) << read.error.token;
  const std::vector<Note>& notes = read.tune.notes;
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_TRUE(AsPlayed(notes[0]) == (Played{8, 'c', false, 4, 0}));
  EXPECT_TRUE(AsPlayed(notes[1]) == (Played{4, 'a', true, 5, 1}));
  EXPECT_TRUE(AsPlayed(notes[2]) == (Played{2, 'p', false, 0, 0}));
  EXPECT_NEAR(FrequencyHz(notes[3]), 261.63, 0.01);
  EXPECT_NEAR(FrequencyHz(notes[4]), 261.63 * std::pow(2.0, 9 / 12.0), 0.01);
  EXPECT_NEAR(FrequencyHz(notes[5]), 261.63 * std::pow(2.0, (8 - 12) / 12.0), 0.01);
  EXPECT_DOUBLE_EQ(LengthSeconds(notes[0], 120), 4 * 60.0 / 120 / 8);
  EXPECT_DOUBLE_EQ(LengthSeconds(notes[1], 120), 4 * 60.0 / 120 / 4 * 1.5);
  EXPECT_DOUBLE_EQ(LengthSeconds(notes[5], 120), 4 * 60.0 / 120 / 12);
  // Its highest octave, and the triplet of its shortest length but one.
  const TuneRead high = ReadFlipper(Fmf("BPM: 120\nDuration: 4\nOctave: 5\n", "96b16"));
  ASSERT_TRUE(high.ok()) << high.error.token;
  EXPECT_TRUE(AsPlayed(high.tune.notes[0]) == (Played{96, 'b', false, 16, 0}));
  // 261.63 Hz for C4 is Note's 261.626 within 2 in 100,000.
  EXPECT_NEAR(
      FrequencyHz(high.tune.notes[0]) / (261.63 * std::pow(2.0, (16 * 12 + 11 - 48) / 12.0)), 1,
      2e-5);
}

// What the player takes beside the plain layout.
TEST(ReadFlipper, TakesWhatThePlayerTakes) {
  struct Case {
    const char* text;
    const char* rtttl;  // the same notes in RTTTL
  };
  const Case cases[] = {
      // Comments, other keys and lines the player skips; CR LF; a byte
      // order mark; lower case, '_' for a sharp, 0 for the defaults,
      // spaces and tabs around the notes, a comma after the last.
      {"# made by hand\r\nFiletype: Flipper Music Format\r\nVersion: 0\r\nTitle: x\r\n"
       "BPM: 100\r\nsome words\r\nDuration: 8\r\nOctave: 4\r\nNotes: c, d_6 ,\t0e0.,\r\n",
       "x:d=8,o=4,b=100:c,d#6,e."},
      {"\xEF\xBB\xBF"
       "Filetype: Flipper Music Format\nVersion:\t0\nBPM:  100 \nDuration: 2\n"
       "Octave: 6\nNotes: 16P, 32b7, 1F#4",
       "x:d=2,o=6,b=100:16p,32b7,1f#4"},
      // Its octave 0 (Octave: 0 for the notes without one) and 9, 64th and
      // 128th notes.
      {"Filetype: Flipper Music Format\nVersion: 0\nBPM: 100\nDuration: 64\nOctave: 0\n"
       "Notes: c, 128d9, 2e, 64P\n",
       "x:d=64,o=0,b=100:c,128d9,2e,p"},
      // Only the first of a key after the one before it counts.
      {"Filetype: Flipper Music Format\nVersion: 0\nOctave: 9\nBPM: 100\nBPM: 1\nDuration: 4\n"
       "Octave: 5\nNotes: a\nNotes: b\n",
       "x:d=4,o=5,b=100:a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TuneRead read = ReadFlipper(c.text);
    ASSERT_TRUE(read.ok()) << read.error.token << " " << read.error.column;
    TuneRead rtttl = ReadRtttl(c.rtttl);
    ASSERT_TRUE(rtttl.ok());
    // A rest has no pitch.
    for (Note& note : rtttl.tune.notes) {
      if (note.rest) note = Note{.length = note.length, .dots = note.dots, .rest = true};
    }
    EXPECT_EQ(read.tune.notes, rtttl.tune.notes);
    EXPECT_EQ(read.tune.tempo, rtttl.tune.tempo);
  }
}

TEST(ReadFlipper, RefusesWhatThePlayerReadsOtherwiseWithItsPlace) {
  struct Case {
    std::string text;
    TextError::Kind kind;
    std::size_t line, column;
    const char* token;
  };
  const std::string head = "BPM: 120\nDuration: 4\nOctave: 5\n";
  using Kind = TextError::Kind;
  const Case cases[] = {
      // The player reads 8c. and drops the 6; the same at the end.
      {Fmf(head, "8c.6, d"), Kind::kFlipperPastNote, 6, 11, "6"},
      {Fmf(head, "d, 8c.6"), Kind::kFlipperPastNote, 6, 14, "6"},
      {Fmf(head, "c d"), Kind::kFlipperPastNote, 6, 10, "d"},
      {Fmf(head, "c#b, d"), Kind::kFlipperPastNote, 6, 10, "b"},
      // Notes it refuses, and so plays nothing of the file.
      {Fmf(head, "c,,d"), Kind::kFlipperNote, 6, 10, ","},
      {Fmf(head, "200c"), Kind::kFlipperNote, 6, 8, "200c"},
      {Fmf(head, "c17"), Kind::kFlipperNote, 6, 8, "c17"},
      {Fmf(head, "a, h"), Kind::kFlipperNote, 6, 11, "h"},
      {Fmf(head, "4"), Kind::kFlipperNote, 6, 8, "4"},
      {Fmf("BPM: 120\nDuration: 0\nOctave: 5\n", "8c, d"), Kind::kFlipperNote, 6, 12, "d"},
      {Fmf("BPM: 120\nDuration: 4\nOctave: 17\n", "c5, d"), Kind::kFlipperNote, 6, 12, "d"},
      // Notes it plays that no Note holds.
      {Fmf(head, "5c"), Kind::kFlipperUnheld, 6, 8, "5c"},
      {Fmf(head, "100c"), Kind::kFlipperUnheld, 6, 8, "100c"},
      {Fmf(head, "c.."), Kind::kFlipperUnheld, 6, 8, "c.."},
      // The header and the keys.
      {"Filetype: Flipper Music Format \nVersion: 0\n", Kind::kFlipperHeader, 1, 11,
       "Flipper Music Format "},
      {"Filetype: Flipper Music Format\nVersion: 1\n", Kind::kFlipperHeader, 2, 10, "1"},
      {"BPM: 120\nDuration: 4\n", Kind::kFlipperMissing, 3, 1, "Filetype"},
      {Fmf("BPM: 120\nOctave: 5\n", "c"), Kind::kFlipperMissing, 6, 1, "Duration"},
      {"Filetype: Flipper Music Format\nVersion: 0\n" + head + "Notes: \n", Kind::kFlipperMissing,
       6, 8, "Notes"},
      {"Filetype: Flipper Music Format\nVersion: 0\n" + head + "Notes:  \t\n",
       Kind::kFlipperMissing, 6, 8, "Notes"},
      {Fmf("BPM: 0\nDuration: 4\nOctave: 5\n", "c"), Kind::kFlipperValue, 3, 6, "0"},
      {Fmf("BPM: 12O\nDuration: 4\nOctave: 5\n", "c"), Kind::kFlipperValue, 3, 6, "12O"},
      {Fmf("BPM: 99999999999\nDuration: 4\nOctave: 5\n", "c"), Kind::kFlipperValue, 3, 6,
       "99999999999"},
      // The player skips the character after ':' whatever it is: 20.
      {Fmf("BPM:120\nDuration: 4\nOctave: 5\n", "c"), Kind::kFlipperValue, 3, 5, "120"},
      {"Filetype: Flipper Music Format\nVersion: 0\n" + head + "Notes:c\n", Kind::kFlipperValue, 6,
       7, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TuneRead read = ReadFlipper(c.text);
    EXPECT_EQ(read.error.kind, c.kind);
    EXPECT_EQ(read.error.line, c.line);
    EXPECT_EQ(read.error.column, c.column);
    EXPECT_EQ(read.error.token, c.token);
    EXPECT_TRUE(read.tune.notes.empty());
  }
}

TEST(FlipperText, WritesThePlayersLayoutWithTheMostFrequentDefaults) {
  const TuneRead rtttl = ReadRtttl("x:d=8,o=5,b=140:e6,p,e,4b.,f#,32p,16c#7,e");
  ASSERT_TRUE(rtttl.ok());
  EXPECT_EQ(FlipperText(rtttl.tune),
            "Filetype: Flipper Music Format\nVersion: 0\nBPM: 140\nDuration: 8\nOctave: 5\n"
            "Notes: E6, P, E, 4B., F#, 32P, 16C#7, E\n");
  Tune triplets;
  triplets.tempo = 90;
  for (int length : {2, 4, 8, 16, 32}) {
    Note note;
    note.length = length;
    note.triplet = true;
    note.octave = -2;
    triplets.notes.push_back(note);
  }
  EXPECT_EQ(FlipperText(triplets),
            "Filetype: Flipper Music Format\nVersion: 0\nBPM: 90\nDuration: 3\nOctave: 1\n"
            "Notes: C, 6C, 12C, 24C, 48C\n");
}

// Any melody the player holds is read back as written, and an RTTTL line
// through it gives the same line.
TEST(FlipperText, ReadsBackAsWritten) {
  std::mt19937 random(32);
  for (int round = 0; round < 200; ++round) {
    Tune tune;
    tune.tempo = 25 + static_cast<int>(random() % 876);
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      Note note;
      note.length = 1 << (random() % 6);
      note.dots = static_cast<int>(random() % 2);
      note.triplet = note.length > 1 && random() % 4 == 0;
      note.rest = random() % 5 == 0;
      if (!note.rest) {
        note.letter = "cdefgab"[random() % 7];
        note.sharp = random() % 3 == 0;
        note.octave = -2 + static_cast<int>(random() % 9);
      }
      tune.notes.push_back(note);
    }
    const std::string text = FlipperText(tune);
    const TuneRead back = ReadFlipper(text);
    ASSERT_TRUE(back.ok()) << text << back.error.token;
    EXPECT_EQ(back.tune.notes, tune.notes) << text;
    EXPECT_EQ(back.tune.tempo, tune.tempo);
  }
  const TuneRead rtttl = ReadRtttl(
      "Elise:d=16,o=5,b=125:e6,d#6,e6,d#6,e6,b,d6,c6,8a.,p,c,e,a,8b.,p,e,g#,b,8c6.,p,e,"
      "e6,d#6,e6,d#6,e6,b,d6,c6,8a.,p,c,e,a,8b.,p,e,c6,b,4a");
  ASSERT_TRUE(rtttl.ok());
  const TuneRead fmf = ReadFlipper(FlipperText(rtttl.tune));
  ASSERT_TRUE(fmf.ok());
  EXPECT_EQ(fmf.tune.notes, rtttl.tune.notes);
  EXPECT_EQ(RtttlLine("Elise", fmf.tune.notes, fmf.tune.tempo),
            RtttlLine("Elise", rtttl.tune.notes, rtttl.tune.tempo));
}

}  // namespace

}  // namespace quavix
