#include "notation/profile_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quavix {

namespace {

// Notes written as "4c2", "8.#f3" (dots after the length), "16t-" (one of a
// triplet, a rest), separated by spaces; "N*" before a word repeats it N
// times.
std::vector<Note> Notes(std::string_view text) {
  std::vector<Note> notes;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? "" : text.substr(space + 1);
    int times = 1;
    if (const std::size_t star = word.find('*'); star != std::string_view::npos) {
      times = std::stoi(std::string(word.substr(0, star)));
      word.remove_prefix(star + 1);
    }
    Note note;
    std::size_t i = 0;
    note.length = 0;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9')
      note.length = note.length * 10 + (word[i++] - '0');
    while (i < word.size() && word[i] == '.') ++note.dots, ++i;
    if (i < word.size() && word[i] == 't') note.triplet = true, ++i;
    if (word[i] == '-') {
      note.rest = true;
    } else {
      if (word[i] == '#') note.sharp = true, ++i;
      note.letter = word[i++];
      note.octave = std::stoi(std::string(word.substr(i)));
    }
    for (int n = 0; n < times; ++n) notes.push_back(note);
  }
  return notes;
}

// The problems, one a line: "NOTE kind value limit limit2", NOTE "-" for
// the whole tune.
std::string Shown(const std::vector<ProfileProblem>& problems) {
  static const char* const kKinds[] = {"notes",  "length", "dots", "triplet",
                                       "octave", "tempo",  "name"};
  std::string shown;
  for (const ProfileProblem& p : problems) {
    shown += p.note == kWholeTune ? "-" : std::to_string(p.note);
    shown += std::string(" ") + kKinds[static_cast<int>(p.kind)] + " " + std::to_string(p.value) +
             " " + std::to_string(p.limit) + " " + std::to_string(p.limit2) + "\n";
  }
  return shown;
}

TEST(CheckAgainstProfile, PassesWhatEachProfileTakesAndFailsEachLimit) {
  struct Case {
    const char* profile;
    const char* name;
    int tempo;
    const char* notes;
    const char* problems;
  };
  const Case cases[] = {
      // The keypad: lengths 2 to 8 plain, octaves 2 and 3, no tempo, no name.
      {"alcatel-302", "", 0, "2c2 4#d3 8- 40*4c2", ""},
      {"alcatel-302", "any", 900, "1c2 16d2 4.e2 4tf2 4g1 4a4",
       "0 length 1 0 0\n1 length 16 0 0\n"
       "2 dots 1 0 0\n3 triplet 0 0 0\n4 octave 1 2 3\n5 octave 4 2 3\n"},
      {"sendo", "", 0, "8g3 2-", ""},
      {"sendo", "", 0, "32g3", "0 length 32 0 0\n"},
      // Nokia Composer: 50 notes, one dot, octaves 1 to 3 (2 to 4 here).
      {"nokia-composer", "", 0, "50*4.c2", ""},
      {"nokia-composer", "", 0, "49*4c4 4c5 4..c3",
       "49 octave 5 2 4\n50 notes 51 50 0\n"
       "50 dots 2 1 0\n"},
      // RTTTL by SMS: 63 notes, 58 for the 7110, names of 10, 32 tempos.
      {"nokia-3310", "abcdefghij", 63, "63*32..c1 1t-", "63 notes 64 63 0\n"},
      {"nokia-3310", "abcdefghijk", 64, "4c0 4c4",
       "0 octave 0 1 4\n- tempo 64 63 0\n"
       "- name 11 10 0\n"},
      {"nokia-7110", "", 0, "58*4c2", ""},
      {"nokia-7110", "", 0, "59*4c2", "58 notes 59 58 0\n"},
      // One EMS sound: any length of iMelody, octaves *0 to *8, BEAT 25-900.
      {"ems-imelody", "a long name for an EMS sound", 900, "1..t#a-2 32b6", ""},
      {"ems-imelody", "", 24, "4c-3 4c7", "0 octave -3 -2 6\n1 octave 7 -2 6\n- tempo 24 25 0\n"},
      // ESPHome: one dot, octaves 4 to 7 (1 to 4 here), b= up to 255, names of 15.
      {"esphome", "fifteen chars..", 255, "32.c1 1b4", ""},
      {"esphome", "sixteen chars...", 256, "4..c2 4tc2",
       "0 dots 2 1 0\n1 triplet 0 0 0\n"
       "- tempo 256 255 0\n- name 16 15 0\n"},
      // Bluejay: 62 notes, nothing else known.
      {"bluejay", "a very long name indeed", 7, "62*64..t#c9", ""},
      {"bluejay", "", 0, "63*4c2", "62 notes 63 62 0\n"},
      // Any RTTTL player.
      {"generic-rtttl", "ten chars.", 125, "1.c1 32b4", ""},
      {"generic-rtttl", "", 120, "24c2", "0 length 24 0 0\n- tempo 120 125 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " " + c.notes);
    Tune tune;
    tune.name = c.name;
    tune.tempo = c.tempo;
    tune.notes = Notes(c.notes);
    EXPECT_EQ(Shown(CheckAgainstProfile(tune, *FindProfile(c.profile))), c.problems);
  }
}

TEST(FitToProfile, BringsTheTuneToWhatTheProfileTakes) {
  Tune tune;
  tune.name = "sixteen chars...";
  tune.tempo = 300;
  tune.notes = Notes("1c1 16..d2 4t#e3 4c5 4- 4c0 8c2 8c2");
  const Profile& keypad = *FindProfile("alcatel-302");
  ProfileFit fit = FitToProfile(tune, keypad, OctaveFit::kFold);
  EXPECT_EQ(Shown(CheckAgainstProfile(fit.tune, keypad)), "");
  const std::vector<Note> folded = Notes("2c2 8d2 4#e3 4c3 4- 4c2 8c2 8c2");
  EXPECT_EQ(fit.tune.notes, folded);
  EXPECT_EQ(fit.counts.changed, 5);
  EXPECT_EQ(fit.counts.shorter + fit.counts.longer, 2);
  EXPECT_EQ(fit.counts.dotted, 1);
  EXPECT_EQ(fit.counts.triplets, 1);
  EXPECT_EQ(fit.counts.raised, 2);
  EXPECT_EQ(fit.counts.lowered, 1);
  EXPECT_EQ(fit.counts.cut, 0);
  // The keypad has neither tempo nor name to fit.
  EXPECT_EQ(fit.tune.tempo, 300);
  EXPECT_EQ(fit.tempo, 0);

  const Profile& esphome = *FindProfile("esphome");
  fit = FitToProfile(tune, esphome, OctaveFit::kFold);
  EXPECT_EQ(Shown(CheckAgainstProfile(fit.tune, esphome)), "");
  EXPECT_EQ(fit.tune.tempo, 255);
  EXPECT_EQ(fit.tempo, 300);
  EXPECT_EQ(fit.tune.name, "sixteen chars..");
  EXPECT_EQ(fit.name, 16);
  EXPECT_EQ(fit.counts.dotted, 1);
  EXPECT_EQ(fit.tune.notes[1].dots, 1);

  // The notes past the most are cut from the end.
  tune.notes = Notes("60*4c2 4d2 4e2 4f2");
  fit = FitToProfile(tune, *FindProfile("nokia-7110"), OctaveFit::kFold);
  EXPECT_EQ(fit.tune.notes.size(), 58u);
  EXPECT_EQ(fit.counts.cut, 5);
  EXPECT_EQ(fit.counts.changed, 0);
  EXPECT_EQ(fit.tune.tempo, 285);
}

TEST(FitToProfile, ShiftsTheWholeTuneWhenAsked) {
  Tune tune;
  // A tune of RTTTL's octaves 6 to 8 for the Sendo phones' two octaves.
  tune.notes = Notes("4c3 4e4 4g4 4c5 4-");
  const Profile& sendo = *FindProfile("sendo");
  ProfileFit fold = FitToProfile(tune, sendo, OctaveFit::kFold);
  EXPECT_EQ(fold.tune.notes, Notes("4c3 4e3 4g3 4c3 4-"));
  EXPECT_EQ(fold.counts.lowered, 3);
  EXPECT_EQ(fold.shift, 0);
  ProfileFit shift = FitToProfile(tune, sendo, OctaveFit::kShift);
  EXPECT_EQ(shift.tune.notes, Notes("4c2 4e3 4g3 4c3 4-"));
  EXPECT_EQ(shift.shift, -1);
  EXPECT_EQ(shift.counts.lowered, 1);
  EXPECT_EQ(shift.counts.raised, 0);
  // Where nothing is known of octaves, nothing moves.
  EXPECT_EQ(FitToProfile(tune, *FindProfile("bluejay"), OctaveFit::kShift).tune.notes, tune.notes);
}

}  // namespace

}  // namespace quavix
