// iMelody and the Smart Messaging ringing tone against gammu (Debian's phone
// manager), which converts between RTTTL, OTT and iMelody with `gammu
// copyringtone IN OUT`, the format taken from OUT's extension:
// - gammu's OTT of an RTTTL melody reads in ours as the melody's notes;
// - our OTT, read by gammu and written again as its own OTT, reads as ours
//   did (gammu leaves out a rest that starts the melody);
// - gammu's iMelody of an RTTTL melody reads in ours as Android's player
//   hears it, with a count of the notes that gammu's own reading places
//   elsewhere; our iMelody is gammu's but for the "*4" on the first note
//   back in that octave. gammu reads no iMelody: none of ours goes back.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "notation/imelody.h"
#include "notation/ott.h"
#include "notation/testing/gammu.h"
#include "notation/testing/note_text.h"

namespace quavix {

namespace {

using testing::GammuCopy;
using testing::GammuRtttl;
using testing::HaveGammu;
using testing::WriteFile;

// A file of the running test's own, as CTest runs the tests side by side
// (and other builds may run them at the same time): the test's and the
// process's numbers in a short name, as gammu fails on long ones.
std::string Path(const std::string& name) {
  const std::size_t test =
      std::hash<std::string>()(::testing::UnitTest::GetInstance()->current_test_info()->name());
  return ::testing::TempDir() + "gammu" + std::to_string(getpid()) + "_" +
         std::to_string(test % 100000) + name;
}

// `count` notes and rests drawn by `random` among those RTTTL and gammu
// write: every length, plain or dotted, every letter and the sharps but on
// e and b, the octaves 1 to 4 (RTTTL's 4 to 7); no rest first, which gammu
// leaves out of its OTT.
std::vector<Note> RtttlSample(std::mt19937& random, int count) {
  static const int kLengths[] = {1, 2, 4, 8, 16, 32};
  static const char kLetters[] = "cdefgab";
  std::vector<Note> notes;
  for (int i = 0; i < count; ++i) {
    Note note;
    note.length = kLengths[random() % 6];
    note.dots = static_cast<int>(random() % 2);
    note.rest = i > 0 && random() % 6 == 0;
    if (!note.rest) {
      note.letter = kLetters[random() % 7];
      note.sharp = note.letter != 'e' && note.letter != 'b' && random() % 3 == 0;
      // Runs in one octave, as tunes go, and leaps between them.
      note.octave = random() % 3 == 0 ? kOttMinOctave + static_cast<int>(random() % 4)
                    : notes.empty()   ? 2
                                      : notes.back().octave;
    }
    notes.push_back(note);
  }
  return notes;
}

TEST(RingtonesAgainstGammu, GammusOttReadsAsTheMelodysNotes) {
  if (!HaveGammu()) GTEST_SKIP() << "gammu is not installed";
  std::mt19937 random(18);
  for (int round = 0; round < 40; ++round) {
    const std::vector<Note> notes = RtttlSample(random, 1 + round * 3);
    const int tempo = kOttTempi[static_cast<std::size_t>(round) % kOttTempi.size()];
    const std::string rtttl = GammuRtttl(notes, tempo);
    SCOPED_TRACE(rtttl);
    WriteFile(Path("in.txt"), rtttl);
    const std::string ott = GammuCopy(Path("in.txt"), Path("out.ott"));
    ASSERT_FALSE(ott.empty()) << "gammu failed";
    const OttRead read = ReadOtt(ott);
    ASSERT_TRUE(read.ok()) << read.error.offset;
    EXPECT_EQ(NoteText(read.tune.notes), NoteText(notes));
    EXPECT_EQ(read.tune.name, "gammu");
    EXPECT_EQ(read.tune.tempo, tempo);
  }
}

TEST(RingtonesAgainstGammu, GammuTakesATempoOffTheTableToTheStepAbove) {
  if (!HaveGammu()) GTEST_SKIP() << "gammu is not installed";
  // 106 is nearer 112 than 100, 120 nearer 125 than 112: there gammu and
  // NearestOttTempo agree; 101 is nearer 100, and gammu takes 112.
  for (auto [tempo, gammu] : {std::pair{106, 112}, {120, 125}, {101, 112}}) {
    WriteFile(Path("in.txt"), GammuRtttl(*NotesOfText("4c2"), tempo));
    const OttRead read = ReadOtt(GammuCopy(Path("in.txt"), Path("out.ott")));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.tune.tempo, gammu) << tempo;
  }
}

TEST(RingtonesAgainstGammu, GammusUtf8TitleReadsAsWritten) {
  if (!HaveGammu()) GTEST_SKIP() << "gammu is not installed";
  // gammu writes the name's UTF-8 bytes, not ISO-8859-1, and the first ten
  // of them.
  WriteFile(Path("in.txt"), "F\xC3\xBCr Elise:d=4,o=5,b=125:c\n");
  const OttRead read = ReadOtt(GammuCopy(Path("in.txt"), Path("out.ott")));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.tune.name, "F\xC3\xBCr Elis");
}

TEST(RingtonesAgainstGammu, OurOttReadsInGammuAsTheSameNotes) {
  if (!HaveGammu()) GTEST_SKIP() << "gammu is not installed";
  std::mt19937 random(2018);
  for (int round = 0; round < 40; ++round) {
    // All that a ringing tone holds, which RTTTL does not: twice dotted
    // notes, triplets, and a rest first.
    Tune tune;
    // gammu reads a title only as far as its first character beyond ASCII.
    tune.name = round % 2 ? "Elise" : "";
    tune.tempo = kOttTempi[random() % kOttTempi.size()];
    tune.notes = RtttlSample(random, 1 + round * 3);
    for (Note& note : tune.notes) {
      if (random() % 4 == 0) note.dots = 2;
      if (random() % 5 == 0) note.dots = 0, note.triplet = true;
    }
    const bool rest_first = round % 3 == 0;
    if (rest_first) tune.notes.insert(tune.notes.begin(), (*NotesOfText("8-"))[0]);
    const OttWrite ours = WriteOtt(tune);
    ASSERT_TRUE(ours.ok());
    SCOPED_TRACE(NoteText(tune.notes));
    WriteFile(Path("ours.ott"), ours.bytes);
    const std::string gammu = GammuCopy(Path("ours.ott"), Path("gammu.ott"));
    ASSERT_FALSE(gammu.empty()) << "gammu failed";
    const OttRead read = ReadOtt(gammu);
    ASSERT_TRUE(read.ok()) << read.error.offset;
    std::vector<Note> expected = tune.notes;
    if (rest_first) expected.erase(expected.begin());
    EXPECT_EQ(NoteText(read.tune.notes), NoteText(expected));
    EXPECT_EQ(read.tune.name, tune.name);
    EXPECT_EQ(read.tune.tempo, tune.tempo);
  }
}

// The MELODY: line of an iMelody text.
std::string MelodyLine(const std::string& text) {
  const std::size_t start = text.find("MELODY:");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find("\r\n", start) - start);
}

TEST(RingtonesAgainstGammu, GammusImelodyReadsAsAndroidHearsIt) {
  if (!HaveGammu()) GTEST_SKIP() << "gammu is not installed";
  std::mt19937 random(1802);
  for (int round = 0; round < 40; ++round) {
    Tune tune;
    tune.name = "gammu";
    tune.tempo = 25 + static_cast<int>(random() % 876);
    tune.notes = RtttlSample(random, 1 + round * 3);
    const std::string rtttl = GammuRtttl(tune.notes, tune.tempo);
    SCOPED_TRACE(rtttl);
    WriteFile(Path("in.txt"), rtttl);
    const std::string gammu = GammuCopy(Path("in.txt"), Path("out.imy"));
    ASSERT_FALSE(gammu.empty()) << "gammu failed";
    const ImelodyRead read = ReadImelody(gammu);
    ASSERT_TRUE(read.ok()) << read.error.token;
    EXPECT_EQ(read.tune.name, "gammu");
    EXPECT_EQ(read.tune.tempo, tune.tempo);

    // gammu writes a prefix on each note outside *4 and none on those in
    // it: a player that keeps the prefix hears those in the octave of the
    // last prefix.
    std::vector<Note> heard = tune.notes;
    int kept = 2;
    int different = 0;
    for (Note& note : heard) {
      if (note.rest) continue;
      if (note.octave != 2) {
        kept = note.octave;
      } else if (kept != 2) {
        note.octave = kept;
        ++different;
      }
    }
    EXPECT_EQ(NoteText(read.tune.notes), NoteText(heard));
    EXPECT_EQ(read.read_differently, different);

    // Ours writes the same melody but for "*4" where a note comes back.
    const ImelodyWrite ours = WriteImelody(tune);
    ASSERT_TRUE(ours.ok());
    std::string melody = MelodyLine(ours.text);
    for (std::size_t at; (at = melody.find("*4")) != std::string::npos;) melody.erase(at, 2);
    EXPECT_EQ(melody, MelodyLine(gammu));
  }
}

}  // namespace

}  // namespace quavix
