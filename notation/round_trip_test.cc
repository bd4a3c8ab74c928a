// Every notation of the table that is both read and written gives back the
// notes written in it: any melody of the phones' range, and any melody of
// the Nokia Composer's range in the notations whose profile holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "notation/nokia.h"
#include "notation/notations.h"
#include "notation/profile.h"
#include "notation/testing/composer_sample.h"

namespace quavix {

namespace {

// `count` notes and rests of what the Alcatel and Sendo phones play: half,
// quarter and eighth notes in octaves 2 and 3, every letter and sharp that
// the keypad writes.
std::vector<Note> PhonesSample(std::mt19937& random, int count) {
  static const int kLengths[] = {2, 4, 8};
  static const char kLetters[] = "cdefgab";
  std::vector<Note> notes;
  for (int i = 0; i < count; ++i) {
    Note note;
    note.length = kLengths[random() % 3];
    note.rest = random() % 6 == 0;
    if (!note.rest) {
      note.letter = kLetters[random() % 7];
      note.sharp = note.letter != 'e' && note.letter != 'b' && random() % 3 == 0;
      note.octave = 2 + static_cast<int>(random() % 2);
    }
    notes.push_back(note);
  }
  return notes;
}

// Whether the profile of `row` holds every note of the Composer: its
// lengths, one dot, its three octaves.
bool HoldsTheComposer(const NotationRow& row) {
  const Profile* profile = FindProfile(row.profile);
  return profile != nullptr && (profile->lengths & 0x3F) == 0x3F && profile->max_dots >= 1 &&
         profile->min_octave <= kComposerMinOctave && profile->max_octave >= kComposerMaxOctave;
}

// The notes of `notes` written in `row` and read back.
std::vector<Note> ThereAndBack(const NotationRow& row, const std::vector<Note>& notes) {
  Tune tune;
  tune.name = "trip";
  tune.tempo = 125;
  tune.notes = notes;
  const std::string written = row.write(tune);
  const TuneRead read = row.read(written);
  EXPECT_TRUE(read.ok()) << row.name << ": " << written << ": " << read.error.token;
  return read.tune.notes;
}

TEST(RoundTrip, EveryNotationGivesBackThePhonesMelodies) {
  std::mt19937 random(4);
  int notations = 0;
  for (const NotationRow& row : Notations()) {
    if (row.read == nullptr || row.write == nullptr) continue;
    ++notations;
    for (int round = 0; round < 50; ++round) {
      // Within the window's 299 characters of keys.
      const std::vector<Note> notes = PhonesSample(random, 1 + round % 40);
      ASSERT_EQ(ThereAndBack(row, notes), notes) << row.name;
    }
  }
  EXPECT_GE(notations, 5);
}

TEST(RoundTrip, TheNotationsThatHoldTheComposerGiveBackItsMelodies) {
  std::mt19937 random(18);
  std::vector<std::string_view> holding;
  for (const NotationRow& row : Notations()) {
    if (row.read == nullptr || row.write == nullptr || !HoldsTheComposer(row)) continue;
    holding.push_back(row.name);
    for (int round = 0; round < 50; ++round) {
      const std::vector<Note> notes =
          testing::ComposerSample(random, 1 + round % static_cast<int>(kComposerMaxNotes));
      ASSERT_EQ(ThereAndBack(row, notes), notes) << row.name;
    }
  }
  // Among them at least the Composer's two and RTTTL.
  for (std::string_view name : {"nokia", "nokia-keys", "rtttl"}) {
    EXPECT_NE(std::find(holding.begin(), holding.end(), name), holding.end()) << name;
  }
}

}  // namespace

}  // namespace quavix
