#include "melody/fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/imelody.h"
#include "notation/keypad.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

Note At(char letter, int octave, int length = 4) {
  Note note;
  note.letter = letter;
  note.octave = octave;
  note.length = length;
  return note;
}

Tune TuneOf(std::vector<Note> notes) {
  Tune tune;
  tune.notes = std::move(notes);
  for (std::size_t i = 0; i < tune.notes.size(); ++i) tune.offsets.push_back(4 * i);
  return tune;
}

// The letter 'p' asks for a rest. The note then gets the letter 'c', and keeps the octave given,
// which Fit is to ignore.
Note Wide(int length, bool dotted, char letter, int octave) {
  Note note;
  note.length = length;
  note.dots = dotted ? 1 : 0;
  note.rest = letter == 'p';
  note.letter = letter == 'p' ? 'c' : letter;
  note.octave = octave;
  return note;
}

TEST(Fit, KeepsWhatThePhonesPlay) {
  std::vector<Note> notes;
  for (int length : {2, 4, 8}) {
    for (char letter : {'c', 'b', 'p'}) {
      for (int octave : {2, 3}) notes.push_back(Wide(length, false, letter, octave));
    }
  }
  // Index 3 is the half note b in octave 3: each letter takes two places, one for each octave, so
  // c fills 0 and 1 and b fills 2 and 3. It shows as "2#b3".
  notes[3].sharp = true;
  const FittedMelody fitted = Fit(notes, kPhonesTarget);
  EXPECT_EQ(SendoText(fitted.notes),
            "2c2 2c3 2b2 2#b3 2- 2- 4c2 4c3 4b2 4b3 4- 4- 8c2 8c3 8b2 8b3 8- 8- ");
  EXPECT_EQ(fitted.counts.changed, 0);
}

TEST(Fit, BringsEachNoteToTheNearestThePhonesPlay) {
  struct Case {
    Note note;
    const char* sendo;
    // changed, shorter, longer, dotted, raised, lowered, split
    int changed, shorter, longer, dotted, raised, lowered, split;
  };
  const Case cases[] = {
      {Wide(1, false, 'c', 2), "2c2 ", 1, 1, 0, 0, 0, 0, 0},
      // A rest lasts as long: a whole rest two half ones, a dotted half a
      // half and a quarter; a 32nd rest, shorter than any, an eighth.
      {Wide(1, false, 'p', 2), "2- 2- ", 1, 0, 0, 0, 0, 0, 1},
      {Wide(16, false, 'd', 3), "8d3 ", 1, 0, 1, 0, 0, 0, 0},
      {Wide(32, false, 'p', 3), "8- ", 1, 0, 1, 0, 0, 0, 0},
      {Wide(4, true, 'e', 2), "4e2 ", 1, 0, 0, 1, 0, 0, 0},
      {Wide(2, true, 'p', 2), "2- 4- ", 1, 0, 0, 0, 0, 0, 1},
      {Wide(4, false, 'f', 1), "4f2 ", 1, 0, 0, 0, 1, 0, 0},
      {Wide(4, false, 'g', 4), "4g3 ", 1, 0, 0, 0, 0, 1, 0},
      {Wide(16, true, 'a', 4), "8a3 ", 1, 0, 1, 1, 0, 1, 0},
      {Wide(1, true, 'b', 1), "2b2 ", 1, 1, 0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const FittedMelody fitted = Fit({c.note}, kPhonesTarget);
    SCOPED_TRACE(c.sendo);
    EXPECT_EQ(SendoText(fitted.notes), c.sendo);
    EXPECT_EQ(fitted.counts.changed, c.changed);
    EXPECT_EQ(fitted.counts.shorter, c.shorter);
    EXPECT_EQ(fitted.counts.longer, c.longer);
    EXPECT_EQ(fitted.counts.dotted, c.dotted);
    EXPECT_EQ(fitted.counts.raised, c.raised);
    EXPECT_EQ(fitted.counts.lowered, c.lowered);
    EXPECT_EQ(fitted.counts.split, c.split);
  }
}

TEST(Fit, PlaysTwoDotsAndTripletsPlain) {
  Note twice = Wide(8, false, 'c', 2);
  twice.dots = 2;
  Note triplet = Wide(16, false, 'd', 5);
  triplet.triplet = true;
  Note rest = Wide(4, true, 'p', 2);
  rest.triplet = true;
  const FittedMelody fitted = Fit({twice, triplet, rest}, kPhonesTarget);
  // The dotted triplet quarter rest lasts a quarter.
  EXPECT_EQ(SendoText(fitted.notes), "8c2 8d3 4- ");
  EXPECT_EQ(fitted.counts.changed, 3);
  EXPECT_EQ(fitted.counts.dotted, 1);
  EXPECT_EQ(fitted.counts.triplets, 1);
  EXPECT_EQ(fitted.counts.split, 1);
  EXPECT_EQ(fitted.counts.longer, 1);
  EXPECT_EQ(fitted.counts.lowered, 1);
  for (const Note& note : fitted.notes) {
    EXPECT_EQ(note.dots, 0);
    EXPECT_FALSE(note.triplet);
  }
}

TEST(Fit, CountsEachHeadingOverTheMelody) {
  Note sharp_low = Wide(8, false, 'c', 1);
  sharp_low.sharp = true;
  const FittedMelody fitted =
      Fit({Wide(4, false, 'c', 1), Wide(4, false, 'd', 1), sharp_low, Wide(8, true, 'e', 2),
           Wide(4, true, 'p', 2), Wide(4, false, 'f', 2)},
          kPhonesTarget);
  EXPECT_EQ(SendoText(fitted.notes), "4c2 4d2 8#c2 8e2 4- 8- 4f2 ");
  EXPECT_EQ(fitted.counts.changed, 5);
  EXPECT_EQ(fitted.counts.raised, 3);
  EXPECT_EQ(fitted.counts.dotted, 1);
  EXPECT_EQ(fitted.counts.split, 1);
  EXPECT_EQ(fitted.counts.lowered + fitted.counts.shorter + fitted.counts.longer, 0);
}

TEST(Fit, TakesTheNearestLengthOfAnyTarget) {
  // Whole notes, quarters and 32nds only; two dots; no triplet; octaves 1 to 4.
  const FitTarget target = {
      .lengths = 0x25, .max_dots = 2, .triplets = false, .min_octave = 1, .max_octave = 4};
  Note dotted = Wide(16, true, 'g', 4);
  dotted.dots = 2;
  Note triplet = Wide(4, false, 'a', 0);
  triplet.triplet = true;
  const FittedMelody fitted =
      Fit({Wide(8, false, 'c', 1), Wide(2, false, 'd', 5), dotted, triplet}, target);
  ASSERT_EQ(fitted.notes.size(), 4u);
  // An eighth is nearer a quarter than a 32nd; a half is as near a whole
  // note as a quarter, and takes the longer.
  EXPECT_EQ(fitted.notes[0].length, 4);
  EXPECT_EQ(fitted.notes[1].length, 1);
  EXPECT_EQ(fitted.notes[1].octave, 4);
  EXPECT_EQ(fitted.notes[2].length, 32);
  EXPECT_EQ(fitted.notes[2].dots, 2);
  EXPECT_EQ(fitted.notes[3].octave, 1);
  EXPECT_FALSE(fitted.notes[3].triplet);
  EXPECT_EQ(fitted.counts.changed, 4);
  EXPECT_EQ(fitted.counts.longer, 2);
  EXPECT_EQ(fitted.counts.shorter, 1);
  EXPECT_EQ(fitted.counts.dotted, 0);
  EXPECT_EQ(fitted.counts.lowered, 1);
  EXPECT_EQ(fitted.counts.raised, 1);
  EXPECT_EQ(fitted.counts.triplets, 1);
}

TEST(FitTargetOf, ThePhonesProfilesAreThePhonesTarget) {
  for (const char* name : {"alcatel-302", "sendo"}) {
    const Profile* profile = FindProfile(name);
    ASSERT_NE(profile, nullptr) << name;
    EXPECT_TRUE(FitTargetOf(*profile) == kPhonesTarget) << name;
  }
  // A profile that names no source for its limits sets none.
  EXPECT_TRUE(FitTargetOf(Profile{}) == FitTarget{});
}

// A player's frequencies are the notes whose frequency in whole hertz lies
// within them: B0 (30.87 Hz) plays where 31 Hz is the lowest.
TEST(FitTargetOf, TakesTheNotesOfTheFrequencies) {
  Profile profile;
  profile.frequency_source = {"test", false};
  profile.min_hz = 31;
  profile.max_hz = 4978;
  const FitTarget target = FitTargetOf(profile);
  EXPECT_EQ(target.min_midi, 23);   // B0
  EXPECT_EQ(target.max_midi, 111);  // D#8, 4978.03 Hz
  profile.min_hz = 32;
  EXPECT_EQ(FitTargetOf(profile).min_midi, 24);
}

// Notes outside the lowest and the highest are moved by octaves into them,
// and counted as any octave the fit changes.
TEST(Fit, BringsNotesIntoTheLowestAndTheHighestByOctaves) {
  FitTarget target;
  target.min_midi = 23;   // B0
  target.max_midi = 111;  // D#8
  std::vector<Note> notes(5);
  notes[0] = {.letter = 'd', .sharp = true, .octave = 5};  // D#8 stays
  notes[1] = {.letter = 'e', .octave = 5};                 // E8 down to E7
  notes[2] = {.letter = 'b', .octave = 6};                 // B9 down to B7
  notes[3] = {.letter = 'c', .octave = -2};                // C1 stays
  notes[4] = {.rest = true};
  const FittedMelody fitted = Fit(notes, target);
  EXPECT_EQ(fitted.notes[0].octave, 5);
  EXPECT_EQ(fitted.notes[1].octave, 4);
  EXPECT_EQ(fitted.notes[2].octave, 4);
  EXPECT_EQ(fitted.notes[3].octave, -2);
  EXPECT_EQ(fitted.counts.lowered, 2);
  EXPECT_EQ(fitted.counts.changed, 2);
  for (const Note& note : fitted.notes) {
    if (!note.rest) {
      EXPECT_LE(MidiNumber(note), 111);
    }
  }
}

TEST(WriteToFit, CutsNotesFromTheEndUntilTheTextFits) {
  // 299 characters of keypad keys: "1 " is two a note, so 150 notes fit.
  const Profile& keypad = *FindProfile("alcatel-302");
  auto keys = [](const Tune& tune) { return KeypadText(tune.notes); };
  for (std::size_t count : {149u, 150u, 151u, 400u}) {
    SCOPED_TRACE(count);
    const Tune tune = TuneOf(std::vector<Note>(count, At('c', 2)));
    const FittedText fitted = WriteToFit(tune, keypad, keys);
    EXPECT_EQ(fitted.size, KeypadText(tune.notes).size());
    EXPECT_LE(fitted.text.size(), 299u);
    EXPECT_EQ(fitted.dropped, count > 150 ? static_cast<int>(count) - 150 : 0);
    EXPECT_EQ(fitted.text, KeypadText(std::vector<Note>(count - fitted.dropped, At('c', 2))));
  }
  // An EMS message holds 128 bytes of iMelody.
  const Profile& ems = *FindProfile("ems-imelody");
  auto imelody = [](const Tune& tune) { return WriteImelody(tune).text; };
  const Tune long_tune = TuneOf(std::vector<Note>(100, At('d', 2, 8)));
  const FittedText fitted = WriteToFit(long_tune, ems, imelody);
  EXPECT_GT(fitted.size, 128u);
  EXPECT_LE(fitted.text.size(), 128u);
  EXPECT_GT(fitted.dropped, 0);
  // One note more would not fit.
  Tune one_more = long_tune;
  one_more.notes.resize(100 - fitted.dropped + 1);
  EXPECT_GT(imelody(one_more).size(), 128u);
  // No limit: the whole text.
  EXPECT_EQ(WriteToFit(long_tune, *FindProfile("generic-rtttl"), imelody).dropped, 0);
}

}  // namespace

}  // namespace quavix
