/*
 * Checks that converted Sendo text is read into the right notes or refused at the right byte, and
 * that pitch and duration follow from them. The pitch and length tests get their notes from
 * ReadNotes rather than by hand, so they depend on reading as well. The last test passes ReadNotes
 * what ConvertMelody writes for random keypad text, which ties the reader to the converter's
 * output form.
 */
#include "sound/notes.h"
#include "converter/melody.h"
#include "converter/testing/melody_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace quavix {

namespace {

TEST(ReadNotes, ReadsEveryTokenForm) {
  const NotesResult r = ReadNotes("4c2 2#d2 8e3 4- 2- 8- 8#g3 2b3 ");
  ASSERT_TRUE(r.ok()) << r.error;
  struct Expected {
    int length;
    bool rest;
    char letter;
    bool sharp;
    int octave;
  };
  // The letter, sharp and octave of the rests are placeholders: the loop compares those fields for
  // notes alone.
  const Expected expected[] = {{4, false, 'c', false, 2}, {2, false, 'd', true, 2},
                               {8, false, 'e', false, 3}, {4, true, 0, false, 0},
                               {2, true, 0, false, 0},    {8, true, 0, false, 0},
                               {8, false, 'g', true, 3},  {2, false, 'b', false, 3}};
  // Has to end the test when the counts differ, because the loop below indexes `expected` by the
  // number of notes read.
  ASSERT_EQ(r.notes.size(), std::size(expected));
  for (std::size_t k = 0; k < r.notes.size(); ++k) {
    const Note& n = r.notes[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(n.length, expected[k].length);
    EXPECT_EQ(n.rest, expected[k].rest);
    if (!n.rest) {
      EXPECT_EQ(n.letter, expected[k].letter);
      EXPECT_EQ(n.sharp, expected[k].sharp);
      EXPECT_EQ(n.octave, expected[k].octave);
    }
  }
}

TEST(ReadNotes, EmptyTextHoldsNoNote) {
  const NotesResult r = ReadNotes("");
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.notes.empty());
}

struct Bad {
  const char* name;
  std::string text;
  std::string where;  // what the message must hold
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Bad& b, std::ostream* os) {
  *os << b.name;
}

class ReadNotesRejects : public testing::TestWithParam<Bad> {};

TEST_P(ReadNotesRejects, WithItsPlace) {
  const NotesResult r = ReadNotes(GetParam().text);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.notes.empty());
  // Looks for a part of the message, so a case may give as little as the position, as LeadingSpace
  // does.
  EXPECT_NE(r.error.find(GetParam().where), std::string::npos) << r.error;
}

// Positions count bytes from 1 and name the first one that does not fit. In TwoSpaces the token
// "4c2 " ends at byte 4, so the second space stands at 5, where a duration is due. In
// NoClosingSpace and Truncated the position is one past the last byte.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ReadNotesRejects,
    testing::Values(
        Bad{"BadDuration", "4c2 1c2 ",
            "caract\xC3\xA8re 5 : \xC2\xAB 1 \xC2\xBB au lieu d'une dur"},
        Bad{"NoClosingSpace", "4c2", "caract\xC3\xA8re 4 : la fin du texte au lieu d'un espace"},
        Bad{"TwoSpaces", "4c2  4d2 ", "caract\xC3\xA8re 5 : \xC2\xAB   \xC2\xBB au lieu d'une dur"},
        Bad{"UpperCaseLetter", "4C2 ",
            "caract\xC3\xA8re 2 : \xC2\xAB C \xC2\xBB au lieu d'une note"},
        Bad{"LetterH", "4h2 ", "caract\xC3\xA8re 2 : \xC2\xAB h \xC2\xBB"},
        Bad{"OctaveFour", "4c4 ", "caract\xC3\xA8re 3 : \xC2\xAB 4 \xC2\xBB au lieu d'une octave"},
        Bad{"MissingOctave", "4c ",
            "caract\xC3\xA8re 3 : \xC2\xAB   \xC2\xBB au lieu d'une octave"},
        Bad{"SharpRest", "4#- ", "caract\xC3\xA8re 3 : \xC2\xAB - \xC2\xBB au lieu d'une note"},
        Bad{"RestWithOctave", "4-2 ",
            "caract\xC3\xA8re 3 : \xC2\xAB 2 \xC2\xBB au lieu d'un espace"},
        Bad{"LineBreak", "4c2\n", "caract\xC3\xA8re 4 : l'octet 0x0A au lieu d'un espace"},
        Bad{"HighByte", "4c2 \xE9", "caract\xC3\xA8re 5 : l'octet 0xE9"},
        Bad{"Truncated", "4#", "caract\xC3\xA8re 3 : la fin du texte au lieu d'une note"},
        Bad{"LeadingSpace", " 4c2 ", "caract\xC3\xA8re 1 :"}),
    [](const testing::TestParamInfo<Bad>& info) { return std::string(info.param.name); });

TEST(MidiNumber, FollowsTheKeyboard) {
  struct Case {
    const char* token;
    int midi;
  };
  // Octave 2 starts at 72 and octave 3 at 84, so a3 is 84 + 9 = 93. #b2 is 72 + 11 + 1 = 84, the
  // same key as c3, and #b3 reaches 96, one above the highest plain letter.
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
  for (const Case& c : cases) {
    const NotesResult r = ReadNotes(c.token);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(MidiNumber(r.notes[0]), c.midi) << c.token;
  }
}

TEST(FrequencyHz, EqualTemperamentFromA440) {
  // #f3 is MIDI 84 + 5 + 1 = 90, which is 21 semitones above 69: 440 * 2^(21/12) = 1479.98 Hz. The
  // two a notes lie whole octaves above 440 Hz, so their ratios are exact powers of two.
  const NotesResult r = ReadNotes("4a2 4a3 4c2 4#f3 ");
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(FrequencyHz(r.notes[0]), 880.0);
  EXPECT_DOUBLE_EQ(FrequencyHz(r.notes[1]), 1760.0);
  EXPECT_NEAR(FrequencyHz(r.notes[2]), 523.2511, 1e-3);
  EXPECT_NEAR(FrequencyHz(r.notes[3]), 1479.9777, 1e-3);
}

TEST(LengthSeconds, QuarterLastsSixtyOverTempo) {
  const NotesResult r = ReadNotes("4c2 2- 8d3 ");
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(LengthSeconds(r.notes[0], 60), 1.0);
  EXPECT_DOUBLE_EQ(LengthSeconds(r.notes[1], 60), 2.0);
  // An eighth at 125: 240 / (125 * 8) = 0.24 s.
  EXPECT_DOUBLE_EQ(LengthSeconds(r.notes[2], 125), 0.24);
  EXPECT_EQ(LengthInEighths(r.notes[0]), 2);
  EXPECT_EQ(LengthInEighths(r.notes[1]), 4);
  EXPECT_EQ(LengthInEighths(r.notes[2]), 1);
}

TEST(ReadNotes, ReadsWhateverTheConverterWrites) {
  // The fixed seed starts the generator in the same state on each run, so a failing text can be
  // met again.
  std::mt19937 rng(5);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomText(rng, "01234567#*8888  9\r\nx", 320);
    const std::string out(ConvertMelody(text));
    const NotesResult r = ReadNotes(out);
    ASSERT_TRUE(r.ok()) << out << ": " << r.error;
    std::size_t tokens = 0;
    // A token ends with one space and holds none inside, so counting spaces counts tokens; the
    // comparison adds 0 or 1.
    for (char c : out) tokens += c == ' ';
    ASSERT_EQ(r.notes.size(), tokens) << out;
  }
}

}  // namespace

}  // namespace quavix
