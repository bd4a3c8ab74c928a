#include "melody/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "melody/fit.h"
#include "notation/notations.h"

namespace quavix {

namespace {

// Each problem as "LINE:COLUMN kind 'token' value limit limit2 fitted".
std::string Shown(const std::vector<MelodyProblem>& problems) {
  static const char* const kKinds[] = {
      "swallowed", "skipped",    "cut",         "notes", "length",       "dots",
      "triplet",   "octave",     "tempo",       "name",  "chars",        "bytes",
      "shift",     "dot-octave", "tempo-range", "hertz", "name-written", "tempo-written"};
  std::string shown;
  for (const MelodyProblem& p : problems) {
    shown += std::to_string(p.line) + ":" + std::to_string(p.column) + " " +
             kKinds[static_cast<int>(p.kind)] + " '" + p.token + "'";
    if (!p.after.empty()) shown += " after '" + p.after + "'";
    shown += " " + std::to_string(p.value) + " " + std::to_string(p.limit) + " " +
             std::to_string(p.limit2) + " " + std::to_string(p.fitted) + "\n";
  }
  return shown;
}

// A tune of quarter notes "c2 e9 -", and where each starts in `text`: at
// each word of it.
Tune TuneOf(std::string_view text, std::vector<std::size_t>* offsets) {
  // Expects complete words: digits, then '-' or a letter and a one-digit octave, since text[i] is
  // read without a look at the end. "16d2" gives length 16, letter d, octave 2.
  Tune tune;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \n,", at)) != std::string_view::npos) {
    offsets->push_back(at);
    Note note;
    std::size_t i = at;
    note.length = 0;
    while (text[i] >= '0' && text[i] <= '9') note.length = note.length * 10 + (text[i++] - '0');
    if (text[i] == '-') {
      note.rest = true;
      ++i;
    } else {
      note.letter = text[i++];
      note.octave = text[i++] - '0';
    }
    tune.notes.push_back(note);
    at = i;
  }
  return tune;
}

// FitProblems says a problem exactly when the fit changes a note or cuts
// one, each at the note's word, with what the fit makes of it.
TEST(FitProblems, SayWhatTheFitChangesAndNothingElse) {
  const Profile* buzzer = FindProfile("arduino-uno");
  ASSERT_NE(buzzer, nullptr);
  FitTarget few = kPhonesTarget;
  few.max_notes = 2;
  const FitTarget targets[] = {kPhonesTarget, few, FitTargetFor(FindNotation("rtttl"), nullptr),
                               FitTargetFor(FindNotation("arduino"), buzzer), FitTarget{}};
  const char* const melodies[] = {"4c2 8d3 2-", "4c2 16d3 1- 4e4", "4c1 4c-4 32c6", "",
                                  "4c2 4d2 4e2"};
  for (const FitTarget& target : targets) {
    for (const char* text : melodies) {
      SCOPED_TRACE(text);
      std::vector<std::size_t> offsets;
      const Tune tune = TuneOf(text, &offsets);
      const FittedMelody fit = Fit(tune.notes, target);
      const std::vector<MelodyProblem> problems =
          FitProblems(text, tune.notes, offsets, target, OctaveFit::kFold, *buzzer);
      EXPECT_EQ(problems.empty(), fit.counts.changed == 0 && fit.counts.cut == 0);
      for (const MelodyProblem& problem : problems) {
        EXPECT_NE(std::find(offsets.begin(), offsets.end(), problem.offset), offsets.end());
      }
    }
  }
  std::vector<std::size_t> offsets;
  const std::string text = "4c2 16d3 1- 4e4";
  const Tune tune = TuneOf(text, &offsets);
  EXPECT_EQ(Shown(FitProblems(text, tune.notes, offsets, few, OctaveFit::kFold, *buzzer)),
            "1:5 length '16d3' 16 0 0 8\n"
            "1:10 notes '1-' 5 2 0 3\n");
  EXPECT_EQ(Shown(FitProblems(text, tune.notes, offsets, kPhonesTarget, OctaveFit::kFold, *buzzer)),
            "1:5 length '16d3' 16 0 0 8\n"
            "1:10 length '1-' 1 0 0 2\n"
            "1:13 octave '4e4' 4 2 3 3\n");
}

TEST(KeypadProblems, AreTheKeypadChecksFindings) {
  const std::string text = "123\n1 x\n" + std::string(kMelodyMaxChars, ' ');
  EXPECT_EQ(Shown(KeypadProblems(CheckKeypad(text), kMelodyMaxChars)),
            "1:2 swallowed '2' after '1' 0 0 0 0\n"
            "2:3 skipped 'x' 0 0 0 0\n"
            "3:292 cut '' 0 299 0 0\n");
}

TEST(ProfileProblems, PlaceEachAtItsNoteAndSayWhatTheFitMakesOfIt) {
  struct Case {
    const char* profile;
    const char* text;
    OctaveFit octaves;
    const char* problems;
  };
  // An octave is reported as it stands after the shift, its token as written: in the last case 4c3
  // moves up to octave 4 and is folded to 3.
  const Case cases[] = {
      {"sendo", "4c2 8d3\n2-", OctaveFit::kFold, ""},
      {"sendo", "4c2 16d2\n 4e9,1-", OctaveFit::kFold,
       "1:5 length '16d2' 16 0 0 8\n"
       "2:2 octave '4e9' 9 2 3 3\n"
       "2:6 length '1-' 1 0 0 2\n"},
      // Shifted down two octaves, every note is in.
      {"sendo", "4c4 4e4 4g5", OctaveFit::kShift, "1:1 shift '' -2 3 3 0\n"},
      {"sendo", "4c4 4e4 4g5", OctaveFit::kFold,
       "1:1 octave '4c4' 4 2 3 3\n1:5 octave '4e4' 4 2 3 3\n1:9 octave '4g5' 5 2 3 3\n"},
      // The shift that brings three in takes the fourth out: it is folded.
      {"sendo", "4c1 4c1 4c1 4c3", OctaveFit::kShift,
       "1:1 shift '' 1 3 4 0\n1:13 octave '4c3' 4 2 3 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::size_t> offsets;
    const Tune tune = TuneOf(c.text, &offsets);
    EXPECT_EQ(Shown(ProfileProblems(c.text, tune, offsets, *FindProfile(c.profile), c.octaves)),
              c.problems);
  }
}

// A player limited by its frequencies, not by octaves (a buzzer's tone()):
// each note moved says its hertz against the one it passes, and by how
// many octaves it moves.
TEST(ProfileProblems, SayTheHertzOfANoteOutsideThePlayersFrequencies) {
  Profile buzzer;
  buzzer.name = "buzzer";
  buzzer.min_hz = 200;
  buzzer.max_hz = 1000;
  buzzer.frequency_source = {"a test"};
  const std::string text = "4c0 4c1 4b2 4c3 4c4";
  std::vector<std::size_t> offsets;
  const Tune tune = TuneOf(text, &offsets);
  const std::string problems =
      "1:1 hertz '4c0' 131 200 0 1\n"
      "1:13 hertz '4c3' 1047 1000 0 -1\n"
      "1:17 hertz '4c4' 2093 1000 0 -2\n";
  EXPECT_EQ(Shown(ProfileProblems(text, tune, offsets, buzzer, OctaveFit::kFold)), problems);
  // With octaves of its own as well, a note outside them is an octave's.
  buzzer.min_octave = 1;
  buzzer.max_octave = 3;
  buzzer.octave_source = {"a test"};
  EXPECT_EQ(Shown(ProfileProblems(text, tune, offsets, buzzer, OctaveFit::kFold)),
            "1:1 octave '4c0' 0 1 3 1\n"
            "1:13 hertz '4c3' 1047 1000 0 -1\n"
            "1:17 octave '4c4' 4 1 3 2\n");
}

TEST(ProfileProblems, SayWhatIsCutFromTheEndAndOfTheWholeMelody) {
  std::string text;
  // The 59th note is the first past the limit of 58; it starts at byte 58 * 4 = 232, hence column
  // 233. The 60th has octave 9, but being dropped it is expected to raise no octave problem.
  for (int i = 0; i < 60; ++i) text += i == 59 ? "4c9" : "4c2 ";
  std::vector<std::size_t> offsets;
  Tune tune = TuneOf(text, &offsets);
  tune.name = "twelve chars";
  tune.tempo = 120;
  EXPECT_EQ(
      Shown(ProfileProblems(text, tune, offsets, *FindProfile("nokia-7110"), OctaveFit::kFold)),
      "1:1 tempo '' 120 125 0 125\n"
      "1:1 name '' 12 10 0 10\n"
      "1:233 notes '4c2' 60 58 0 2\n");
  // Without the places of the notes, everything is at the start.
  EXPECT_EQ(Shown(ProfileProblems(text, tune, {}, *FindProfile("nokia-7110"), OctaveFit::kFold)),
            "1:1 notes '' 60 58 0 2\n"
            "1:1 tempo '' 120 125 0 125\n"
            "1:1 name '' 12 10 0 10\n");
}

}  // namespace

}  // namespace quavix
