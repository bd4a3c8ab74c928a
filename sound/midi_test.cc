#include "sound/midi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/midi_reader.h"

#include "notation/testing/notes.h"

namespace quavix {

namespace {

std::string Hex(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

TEST(MidiBytes, WritesFormatZeroWithTempoNotesAndRests) {
  const std::string midi = MidiBytes(Notes("4a2 8- 2#b2 "), 125, "air");
  EXPECT_EQ(Hex(midi),
            "4d 54 68 64 00 00 00 06 00 00 00 01 01 e0 "  // format 0, 1 track, 480 ticks
            "4d 54 72 6b 00 00 00 28 "
            "00 ff 03 03 61 69 72 "           // name
            "00 ff 51 03 07 53 00 "           // 480000 us a quarter
            "00 c0 50 "                       // square lead
            "00 90 51 64 83 60 80 51 40 "     // a2 = 81 for 480 ticks
            "81 70 90 54 64 87 40 80 54 40 "  // after 240 ticks, c3 for 960
            "00 ff 2f 00");
}

TEST(MidiBytes, TrailingRestsAndLongWaitsAreTime) {
  const std::string midi = MidiBytes(Notes("8c2 2- 2- 2- 2- 4- "), 63, "");
  // 3840 + 480 ticks after the note: 0xA1 0x60 as a variable-length quantity.
  EXPECT_EQ(Hex(midi.substr(midi.size() - 5)), "a1 60 ff 2f 00");
  // 60e6 / 63 = 952380.95 rounds to 952381 = 0x0e883d.
  EXPECT_NE(Hex(midi).find("ff 51 03 0e 88 3d"), std::string::npos);
}

TEST(MidiBytes, AWaitLongerThanADeltaHoldsIsSplit) {
  // 0x0FFFFFFF ticks is the longest delta time, four bytes: 279,621 half
  // rests (960 ticks each) are 705 ticks more, before a note and at the end.
  const Note half_rest = Notes("2- ")[0];
  std::vector<Note> notes(279621, half_rest);
  notes.push_back(Notes("4a2 ")[0]);
  notes.insert(notes.end(), 279621, half_rest);
  const std::string midi = MidiBytes(notes, 25, "");
  const std::string wait = "ff ff ff 7f ff 01 00 85 41 ";  // 0x0FFFFFFF, a text event, 705
  EXPECT_NE(Hex(midi).find("c0 50 " + wait + "90 51 64 83 60 80 51 40 " + wait + "ff 2f 00"),
            std::string::npos)
      << Hex(midi);
  const MidiReadResult read = ReadMidi(midi);
  ASSERT_TRUE(read.ok()) << read.error.token;
  ASSERT_EQ(read.file.tracks.size(), 1u);
  const std::int64_t start = 279621LL * 960;
  EXPECT_EQ(read.file.tracks[0].notes,
            (std::vector<MidiNote>{{.start = start, .end = start + 480, .key = 81}}));
  EXPECT_EQ(read.file.tracks[0].end, 2 * start + 480);
}

TEST(MidiBytes, ShortestLengthsFallOnTheNearestTickAndTopNotesAnOctaveDown) {
  // A 128th is 15 ticks, dotted 22.5: each note starts where it falls from
  // the start, on the nearest tick, and nothing drifts. b6 (MIDI 131) is
  // past what a file holds: it sounds as b5 (119), as the Flipper Zero's
  // highest b does; g6 (127) stays.
  std::vector<Note> notes(4);
  for (Note& note : notes) {
    note.length = 128;
    note.dots = 1;
    note.letter = 'a';
  }
  notes.push_back({.length = 64, .letter = 'b', .octave = 6});
  notes.push_back({.length = 64, .letter = 'b', .octave = 13});
  notes.push_back({.length = 64, .triplet = true, .letter = 'g', .octave = 6});
  const MidiReadResult read = ReadMidi(MidiBytes(notes, 120, ""));
  ASSERT_TRUE(read.ok()) << read.error.token;
  ASSERT_EQ(read.file.tracks.size(), 1u);
  EXPECT_EQ(read.file.tracks[0].notes,
            (std::vector<MidiNote>{{.start = 0, .end = 23, .key = 81},
                                   {.start = 23, .end = 45, .key = 81},
                                   {.start = 45, .end = 68, .key = 81},
                                   {.start = 68, .end = 90, .key = 81},
                                   {.start = 90, .end = 120, .key = 119},
                                   {.start = 120, .end = 150, .key = 119},
                                   {.start = 150, .end = 170, .key = 127}}));
}

}  // namespace

}  // namespace quavix
