// The MIDI reader against gammu's MIDI writer (Debian's phone manager):
// `gammu copyringtone tune.txt tune.mid` writes an RTTTL melody as a MIDI
// file. Read back, it gives the melody's lengths, dots and rests, and its
// notes at the same intervals (gammu's MIDI is an octave below the octaves
// of the note model: RTTTL's a5 is its MIDI note 69), at the tempo of b=;
// a dotted rest comes back as two plain ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "notation/midi_reader.h"
#include "notation/midi_voice.h"
#include "notation/testing/gammu.h"

namespace quavix {

namespace {

constexpr char kLetters[] = "cdefgab";

// The MIDI number of a note of the note model (a2 is 81).
int Key(const Note& note) {
  static const int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
  const int letter = static_cast<int>(std::string(kLetters).find(note.letter));
  return 72 + 12 * (note.octave - 2) + kSemitones[letter] + (note.sharp ? 1 : 0);
}

// A melody of `count` notes and rests, a note at each end: every length,
// dotted or not (a 32nd never), letters with sharps where there are sharps,
// RTTTL's octaves 4 to 7.
std::vector<Note> Random(std::mt19937& random, int count) {
  std::vector<Note> notes;
  for (int k = 0; k < count; ++k) {
    Note note;
    note.length = 1 << (random() % 6);
    note.dots = note.length < 32 && random() % 3 == 0 ? 1 : 0;
    note.rest = k > 0 && k + 1 < count && random() % 5 == 0;
    note.letter = kLetters[random() % 7];
    note.sharp = note.letter != 'e' && note.letter != 'b' && random() % 3 == 0;
    note.octave = 1 + static_cast<int>(random() % 4);
    // Rests one at a time: two in a row are one silence.
    if (note.rest && notes.back().rest) note.rest = false;
    notes.push_back(note);
  }
  return notes;
}

TEST(MidiOfGammu, ReadsTheMelodyAtItsIntervalsLengthsAndTempo) {
  if (!testing::HaveGammu()) GTEST_SKIP() << "gammu is missing";
  // A folder of this run's own: other runs of the test may share the machine.
  std::string dir = ::testing::TempDir() + "/midi_gammu_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string txt = dir + "/tune.txt";
  const std::string mid = dir + "/tune.mid";
  std::mt19937 random(19);
  const int kTempos[] = {25, 63, 112, 125, 200, 900};
  for (int round = 0; round < 60; ++round) {
    const std::vector<Note> notes = Random(random, 1 + round % 30);
    const int bpm = kTempos[round % 6];
    const std::string rtttl = testing::GammuRtttl(notes, bpm);
    testing::WriteFile(txt, rtttl);
    const std::string bytes = testing::GammuCopy(txt, mid);
    ASSERT_FALSE(bytes.empty()) << rtttl;
    const MidiReadResult r = ReadMidi(bytes);
    ASSERT_TRUE(r.ok()) << rtttl << static_cast<int>(r.error.kind) << " at " << r.error.offset;
    const MidiMelody m = MidiToTune(r.file, MidiChoice{});
    ASSERT_EQ(m.status, MidiMelody::Status::kOk) << rtttl;
    EXPECT_EQ(m.tune.tempo, bpm) << rtttl;
    EXPECT_EQ(m.moved + m.overlapped + m.shortened + m.long_rests, 0) << rtttl;
    const std::vector<Note>& got = m.tune.notes;
    // A dotted rest is a silence as long, which comes back as plain rests.
    std::vector<Note> expected;
    for (const Note& note : notes) {
      expected.push_back(note);
      if (note.rest && note.dots == 1) {
        expected.back().dots = 0;
        expected.push_back(note);
        expected.back().dots = 0;
        expected.back().length *= 2;
      }
    }
    ASSERT_EQ(got.size(), expected.size()) << rtttl;
    const Note* first = nullptr;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(got[k].rest, expected[k].rest) << rtttl << k;
      EXPECT_EQ(got[k].length, expected[k].length) << rtttl << k;
      EXPECT_EQ(got[k].dots, expected[k].dots) << rtttl << k;
      if (expected[k].rest || got[k].rest) continue;
      if (first == nullptr) first = &expected[k];
      // Each note at the interval from the first that the melody has.
      EXPECT_EQ(Key(got[k]) - Key(got[0]), Key(expected[k]) - Key(*first)) << rtttl << k;
    }
    EXPECT_EQ(Key(got[0]), Key(notes[0]) - 12) << rtttl;  // gammu's octave below
  }
  std::remove(txt.c_str());
  std::remove(mid.c_str());
  rmdir(dir.c_str());
}

}  // namespace

}  // namespace quavix
