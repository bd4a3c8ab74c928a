/*
 * Runs whole conversions through RunSession on short literal melodies and compares the output
 * text, the tune and sound it returns, and the outcomes with their order. Row and Session turn
 * notation names into the rows that RunSession takes, so a case can be written as plain strings.
 * One test leaves the session aside and checks FitTargetFor, the choice of limits that the
 * conversions depend on. The tests share no state and can run in any order.
 */
#include "melody/session.h"

#include <gtest/gtest.h>

#include <string>

#include "converter/melody.h"

namespace quavix {

namespace {

// An EXPECT does not end the function, and an ASSERT cannot be used in one that returns a value.
// An unknown name is therefore recorded as a failure and the default input row stands in, which
// keeps the reference valid.
const NotationRow& Row(std::string_view name) {
  const NotationRow* row = FindNotation(name);
  EXPECT_NE(row, nullptr) << name;
  return row != nullptr ? *row : DefaultInputNotation();
}

// SessionOptions holds its name and file as views, so the strings behind them must live until the
// call returns.
SessionResult Session(std::string_view input, std::string_view from, std::string_view to,
                      const SessionOptions& options = {}) {
  return RunSession(input, Row(from), Row(to), options);
}

TEST(RunSession, ConvertsBetweenTheNotations) {
  struct Case {
    const char* input;
    const char* from;
    const char* to;
    const char* output;
  };
  // In the keypad text a bare key is a quarter, one 8 after it makes a half and 88 an eighth,
  // while * goes an octave up: 3*88 is 8e3 in Sendo and 8e6 in RTTTL, whose octave numbers are
  // three higher.
  const Case cases[] = {
      {"1 2#8 3*88 0", "alcatel", "sendo", "4c2 2#d2 8e3 4- "},
      {"1 2#8 3*88 0", "alcatel", "alcatel", "1 2#8 3*88 0"},
      {"1 2#8 3*88 0", "alcatel", "rtttl", "quavix:d=4,o=5,b=125:c,2d#,8e6,p"},
      {"4c2 2#d2\n8e3 4-", "sendo", "alcatel", "1 2#8 3*88 0"},
      {"air:d=8,o=5,b=160:c,2d#6,p", "rtttl", "sendo", "8c2 2#d3 8- "},
      {"air:d=8,o=5,b=160:c,2d#6,p", "rtttl", "rtttl", "air:d=4,o=5,b=160:8c,2d#6,8p"},
      {"", "alcatel", "sendo", ""},
  };
  for (const Case& c : cases) {
    const SessionResult result = Session(c.input, c.from, c.to);
    SCOPED_TRACE(c.input);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(result.output, c.output);
    // None of these melodies needs fitting, and neither a default name nor a tempo that the output
    // cannot carry counts as an outcome.
    EXPECT_TRUE(result.outcomes.empty());
  }
  // What the keypad reads and the converter writes are one.
  EXPECT_EQ(Session("1 2#8 3*88 0 5#*8", "alcatel", "sendo").output,
            std::string(ConvertMelody("1 2#8 3*88 0 5#*8")));
}

TEST(RunSession, ReportsTheReadErrorAndNothingElse) {
  const SessionResult result = Session("4c2\n4h2", "sendo", "rtttl");
  EXPECT_FALSE(result.read);
  EXPECT_TRUE(result.output.empty());
  // ASSERT rather than EXPECT: the next line indexes the list, and would read past its end if it
  // were empty.
  ASSERT_EQ(result.outcomes.size(), 1u);
  const auto* failed = std::get_if<ReadFailed>(&result.outcomes[0]);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->error.kind, TextError::Kind::kSendoToken);
  EXPECT_EQ(failed->error.line, 2u);
  EXPECT_EQ(failed->error.column, 1u);
  EXPECT_EQ(failed->error.token, "4h2");
}

TEST(RunSession, TakesNoMoreThanTheReaderReads) {
  const std::string longest(kImportMaxChars, ' ');
  EXPECT_TRUE(Session(longest, "sendo", "sendo").read);
  SessionOptions cut;
  // The text itself is just within the limit; only the stated length is one over, which shows that
  // a length other than 0 is used instead of the input's size.
  cut.length = kImportMaxChars + 1;
  const SessionResult result = Session(longest, "rtttl", "sendo", cut);
  EXPECT_FALSE(result.read);
  ASSERT_EQ(result.outcomes.size(), 1u);
  const auto* too_long = std::get_if<InputTooLong>(&result.outcomes[0]);
  ASSERT_NE(too_long, nullptr);
  EXPECT_EQ(too_long->length, kImportMaxChars + 1);
  EXPECT_EQ(too_long->max, kImportMaxChars);
}

TEST(RunSession, SaysWhatTheFitChangedThenTheTempoInThatOrder) {
  SessionOptions sound;
  sound.sound = true;
  // The sound makes the tempo matter, as the keypad text has none. 1c4 is raised an octave and
  // shortened to a half, 16d is lengthened to an eighth, and 8e. loses its dot.
  const SessionResult result = Session("a:b=1000:1c4,16d,8e.", "rtttl", "alcatel", sound);
  EXPECT_EQ(result.output, "18 2*88 3*88");
  ASSERT_EQ(result.outcomes.size(), 2u);
  const auto* fit = std::get_if<FitChanged>(&result.outcomes[0]);
  ASSERT_NE(fit, nullptr);
  // Counts notes, not changes: the first note is both raised and shortened but adds one here.
  EXPECT_EQ(fit->counts.changed, 3);
  EXPECT_EQ(fit->counts.shorter, 1);
  EXPECT_EQ(fit->counts.longer, 1);
  EXPECT_EQ(fit->counts.dotted, 1);
  EXPECT_EQ(fit->counts.raised, 1);
  const auto* tempo = std::get_if<TempoBrought>(&result.outcomes[1]);
  ASSERT_NE(tempo, nullptr);
  EXPECT_EQ(tempo->own, 1000);
  EXPECT_EQ(tempo->used, kMaxTempo);
  EXPECT_EQ(result.tune.tempo, kMaxTempo);
  EXPECT_EQ(result.own_tempo, 1000);
}

TEST(RunSession, ChoosesTheTempo) {
  struct Case {
    const char* input;
    const char* from;
    const char* to;
    int asked;
    bool sound;
    int used;
    bool brought;
  };
  // A tempo of 10 becomes 25 only where it matters; into Sendo without a sound it is ignored and
  // 125 is used, with no outcome. The 63 of "a::c" comes from reading RTTTL that states no tempo.
  const Case cases[] = {
      {"a:b=10:c", "rtttl", "rtttl", 0, false, kMinTempo, true},
      {"a:b=10:c", "rtttl", "rtttl", 200, false, 200, false},
      {"a:b=10:c", "rtttl", "sendo", 0, false, kDefaultTempo, false},
      {"a:b=10:c", "rtttl", "sendo", 0, true, kMinTempo, true},
      {"a::c", "rtttl", "rtttl", 0, false, 63, false},
      {"4c2", "sendo", "rtttl", 0, true, kDefaultTempo, false},
      {"4c2", "sendo", "rtttl", 900, false, 900, false},
  };
  for (const Case& c : cases) {
    SessionOptions options;
    options.tempo = c.asked;
    options.sound = c.sound;
    const SessionResult result = Session(c.input, c.from, c.to, options);
    SCOPED_TRACE(std::string(c.input) + " to " + c.to);
    EXPECT_EQ(result.tune.tempo, c.used);
    // The size alone is enough, because these single notes need no fitting and leave the tempo as
    // the one thing to report.
    EXPECT_EQ(result.outcomes.size(), c.brought ? 1u : 0u);
  }
  EXPECT_FALSE(IsTempo(kMinTempo - 1));
  EXPECT_TRUE(IsTempo(kMinTempo));
  EXPECT_TRUE(IsTempo(kMaxTempo));
  EXPECT_FALSE(IsTempo(kMaxTempo + 1));
}

TEST(RunSession, ChoosesTheName) {
  struct Case {
    const char* input;
    const char* from;
    const char* name;
    const char* file;
    const char* chosen;
  };
  // Only the last extension is taken off a file name, so my.song.txt gives my.song. An asked name
  // with nothing writable in it, as ":,", ends at quavix and does not go back to the file's name.
  const Case cases[] = {
      {"Air:d=4:c", "rtttl", "", "tune.txt", "Air"},
      {"Air:d=4:c", "rtttl", "la vie", "tune.txt", "lavie"},
      {":d=4:c", "rtttl", "", "tune.txt", "tune"},
      {": , :c", "rtttl", "", "tune.txt", "tune"},
      {"quavix:d=4:c", "rtttl", "", "tune.txt", "quavix"},
      {":d=4:c", "rtttl", "", "", "quavix"},
      {"1", "alcatel", "", "my.song.txt", "my.song"},
      {"1", "alcatel", "", "", "quavix"},
      {"1", "alcatel", ":,", "x.txt", "quavix"},
  };
  for (const Case& c : cases) {
    SessionOptions options;
    options.name = c.name;
    options.file = c.file;
    const SessionResult result = Session(c.input, c.from, "rtttl", options);
    EXPECT_EQ(result.tune.name, c.chosen) << c.input << " " << c.name << " " << c.file;
    EXPECT_EQ(result.output.substr(0, result.output.find(':')), c.chosen);
  }
}

TEST(RunSession, SaysWhenTheOutputCannotHoldTheMelody) {
  // RTTTL has no melody without notes.
  const SessionResult empty = Session("a::", "rtttl", "rtttl");
  EXPECT_TRUE(empty.read);
  EXPECT_TRUE(empty.output.empty());
  ASSERT_EQ(empty.outcomes.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<NoNotes>(empty.outcomes[0]));
  // An empty keypad text is a valid melody, so unlike RTTTL it brings no NoNotes.
  EXPECT_TRUE(Session("", "alcatel", "alcatel").outcomes.empty());

  // The window reads kMelodyMaxChars characters: 150 notes "1" are 299.
  std::string sendo;
  for (int k = 0; k < 150; ++k) sendo += "4c2 ";
  EXPECT_TRUE(Session(sendo, "sendo", "alcatel").outcomes.empty());
  const SessionResult longer = Session(sendo + "4c2 ", "sendo", "alcatel");
  ASSERT_EQ(longer.outcomes.size(), 1u);
  const auto* too_long = std::get_if<OutputTooLong>(&longer.outcomes[0]);
  ASSERT_NE(too_long, nullptr);
  // Note 151 adds a space and a key: 151 keys and 150 spaces are 301 characters, two over 299.
  EXPECT_EQ(too_long->chars, kMelodyMaxChars + 2);
  EXPECT_EQ(too_long->max, kMelodyMaxChars);
}

TEST(RunSession, KeepsWhatTheOutputHolds) {
  // RTTTL into RTTTL: every length, a dot, octaves 4 to 7.
  const SessionResult rtttl =
      Session("x:d=16,o=5,b=120:c,d,e,f,g,a,b,c6,1p,32c7.,4c4", "rtttl", "rtttl");
  // The writer states d=4 and o=5 and leaves out what equals them, so 4c4 becomes c4 and the c of
  // octave 5 is 16c.
  EXPECT_EQ(rtttl.output, "x:d=4,o=5,b=120:16c,16d,16e,16f,16g,16a,16b,16c6,1p,32c7.,c4");
  EXPECT_TRUE(rtttl.outcomes.empty());
  // The same into the Sendo text: its lengths and octaves, the whole rest
  // as two half ones.
  const SessionResult sendo = Session("x:d=16,o=5,b=120:c,1p,c4", "rtttl", "sendo");
  EXPECT_EQ(sendo.output, "8c2 2- 2- 8c2 ");
  // A sound file plays every note as long as it lasts.
  SessionOptions sound;
  sound.sound = true;
  const SessionResult played = Session("x:d=16,o=5,b=120:c,1p,32c7.", "rtttl", "sendo", sound);
  // Three notes, since the whole rest stays one here, while the Sendo text splits it into two
  // halves.
  ASSERT_EQ(played.sound.size(), 3u);
  EXPECT_EQ(played.sound[0].length, 16);
  EXPECT_EQ(played.sound[1].length, 1);
  EXPECT_EQ(played.sound[2].octave, 4);
  EXPECT_EQ(played.sound[2].dots, 1);
  EXPECT_EQ(played.sound_tempo, 120);
}

TEST(FitTargetFor, BringsOnlyTheKeypadAndTheSendoTextToThePhones) {
  for (const NotationRow& row : Notations()) {
    // A row without a writer cannot be an output, so it has no target to check.
    if (row.write == nullptr) continue;
    const bool phones = row.name == "alcatel" || row.name == "sendo";
    EXPECT_EQ(FitTargetFor(&row, nullptr) == kPhonesTarget, phones) << row.name;
    // Each row holds what its profile holds.
    if (const Profile* own = FindProfile(row.profile)) {
      const FitTarget of_profile = FitTargetOf(*own);
      const FitTarget target = FitTargetFor(&row, nullptr);
      EXPECT_EQ(target.lengths, of_profile.lengths) << row.name;
      EXPECT_EQ(target.min_octave, of_profile.min_octave) << row.name;
      EXPECT_EQ(target.max_octave, of_profile.max_octave) << row.name;
    }
  }
  // A sound file holds the model; a phone brings its own limits.
  EXPECT_TRUE(FitTargetFor(nullptr, nullptr) == FitTarget{});
  const Profile* nokia = FindProfile("nokia-3310");
  const FitTarget for_nokia = FitTargetFor(FindNotation("sendo"), nokia);
  // The two limits combine: the lengths stay those of the Sendo text, and the phone adds its cap
  // on notes.
  EXPECT_EQ(for_nokia.lengths, kPhonesTarget.lengths);
  EXPECT_EQ(for_nokia.max_notes, 63u);
  EXPECT_EQ(FitTargetFor(nullptr, nokia).max_octave, nokia->max_octave);
}

TEST(RunSession, EveryOctaveAndLengthOfTheWildIsKeptWhereTheTargetHoldsThem) {
  // What the note model holds, as a sound file plays it: RTTTL's octaves 0
  // and 9 and its 128th notes come through unchanged; RTTTL's own target
  // brings them to its lengths 1 to 32 and octaves 4 to 7, the phones' into
  // theirs, with the fit's counts.
  SessionOptions options;
  options.sound = true;
  const std::string wild = "a:d=128,o=0:c,b9,64.p,4a_4";
  const SessionResult kept = Session(wild, "rtttl", "rtttl", options);
  ASSERT_TRUE(kept.read);
  ASSERT_EQ(kept.sound.size(), 4u);
  // RTTTL's octave 0 less three is -3 in the note model, and its octave 9 is 6.
  EXPECT_EQ(kept.sound[0].octave, -3);
  EXPECT_EQ(kept.sound[0].length, 128);
  EXPECT_EQ(kept.sound[1].octave, 6);
  EXPECT_EQ(kept.sound[2].length, 64);
  EXPECT_EQ(kept.sound[2].dots, 1);
  EXPECT_EQ(MidiNumber(kept.sound[3]), 70);
  // The text is fitted apart from the sound: octave 0 rises to 4, 9 falls to 7, and the 128ths and
  // the dotted 64th become 32nds, the dot kept.
  EXPECT_EQ(kept.output, "a:d=4,o=5,b=63:32c4,32b7,32p.,a#4");
  const SessionResult phones = Session(wild, "rtttl", "sendo");
  ASSERT_EQ(phones.tune.notes.size(), 4u);
  EXPECT_EQ(phones.tune.notes[0].octave, 2);
  EXPECT_EQ(phones.tune.notes[1].octave, 3);
  const FitChanged* fit = nullptr;
  // Looks the outcome up by kind, so the check does not depend on its place in the list.
  for (const Outcome& outcome : phones.outcomes) {
    if (const auto* changed = std::get_if<FitChanged>(&outcome)) fit = changed;
  }
  ASSERT_NE(fit, nullptr);
  // The c and the a sharp, from octaves -3 and 1, both rise to 2; the b falls from 6 to 3. The
  // quarter is the one length kept, hence three longer.
  EXPECT_EQ(fit->counts.raised, 2);
  EXPECT_EQ(fit->counts.lowered, 1);
  EXPECT_EQ(fit->counts.longer, 3);
}

}  // namespace

}  // namespace quavix
