#include "melody/words.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quavix {
namespace {

// A catalogue that marks what it translates: every text "<" and ">" around
// it, so that a line shows which of its words came through the catalogue.
class Marked : public Translation {
 public:
  const char* Text(const char* text) const override { return Keep("<" + std::string(text) + ">"); }
  const char* Plural(const char* singular, const char* plural, unsigned long n) const override {
    return Text(n == 1 ? singular : plural);
  }

 private:
  const char* Keep(std::string text) const {
    kept_.push_back(std::move(text));
    return kept_.back().c_str();
  }
  // What was handed out, where it stays put.
  mutable std::deque<std::string> kept_;
};

// Columns counted as the front end counts them: here, one more than the
// readers' bytes, to show whose count the words use.
std::size_t ColumnPlusOne(std::string_view, const TextError& error) {
  return error.column + 1;
}

SaidInput Input(std::string_view text) {
  SaidInput input;
  input.input = "in";
  input.text = text;
  input.first_line = 3;
  input.column = ColumnPlusOne;
  input.name = [](std::string_view name) { return "[" + std::string(name) + "]"; };
  return input;
}

// What the fit counts of 3 notes raised by an octave.
FitCounts ThreeRaised() {
  FitCounts raised;
  raised.raised = 3;
  raised.raised_least = raised.raised_most = 1;
  raised.changed = 3;
  return raised;
}

// Every line is one translated format, with nothing said outside the
// catalogue.
void ExpectAllTranslated(const std::vector<SaidLine>& lines, const std::string& what) {
  EXPECT_FALSE(lines.empty()) << what;
  for (const SaidLine& line : lines) {
    EXPECT_EQ(line.text.front(), '<') << what << ": " << line.text;
    EXPECT_EQ(line.text.back(), '>') << what << ": " << line.text;
  }
}

TEST(Words, EveryOutcomeIsSaidThroughTheCatalogueHandedIn) {
  const Marked words;
  const FitCounts raised = ThreeRaised();
  MidiMelody midi;
  midi.overlapped = 2;
  midi.left_out = {{4, 2, 3}};
  OctaveShift shift;
  shift.octaves = -1;
  shift.inside = 5;
  shift.outside = 1;
  struct Case {
    Outcome outcome;
    bool error;
  };
  const std::vector<Case> cases = {
      {InputTooLong{400, 299}, true},
      {InputTooLong{400, 299, true}, true},
      {FitChanged{raised}, false},
      {FitChanged{raised, 2}, false},
      {FitChanged{raised, 2, true}, false},
      {TempoBrought{1000, 900}, false},
      {OutputTooLong{400, 299}, false},
      {NoNotes{}, false},
      {OctavesShifted{shift}, false},
      {OctavesShifted{OctaveShift{}}, false},
      {PhoneCut{"phone", 2, 60, 50, true, false}, false},
      {PhoneCut{"phone", 2, 60, 50, true, true}, false},
      {PhoneCut{"phone", 1, 60, 50, false, false}, false},
      {PhoneTempo{"phone", 40, 60}, false},
      {PhoneName{"phone", 30, 20}, false},
      {MidiTaken{midi, MidiVoice::kLatest}, false},
      {MidiNoMelody{MidiMelody::Status::kNoTrack, {}, 2}, true},
      {MidiNoMelody{MidiMelody::Status::kOnlyPercussion, {}, 2}, true},
      {WriteFailed{70000}, true},
      {TempoWritten{123, 125}, false},
      {NameChanged{"a\tb", "ab"}, false},
  };
  for (const Case& c : cases) {
    const std::vector<SaidLine> lines = OutcomeSaid(c.outcome, Input("c d e"), words);
    const std::string what = "outcome " + std::to_string(c.outcome.index());
    ExpectAllTranslated(lines, what);
    for (const SaidLine& line : lines) EXPECT_EQ(line.error, c.error) << what;
  }
  // Every kind of remark, placed or not.
  for (int kind = 0; kind <= static_cast<int>(ReadRemark::Kind::kLoopsPlayedOnce); ++kind) {
    for (const std::size_t offset : {kNoOffset, std::size_t{2}}) {
      ReadRemark remark;
      remark.kind = static_cast<ReadRemark::Kind>(kind);
      remark.count = 2;
      remark.line = remark.column = 1;
      remark.offset = offset;
      const std::vector<SaidLine> lines = OutcomeSaid(Remarked{remark}, Input("c d e"), words);
      ExpectAllTranslated(lines, "remark " + std::to_string(kind));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_FALSE(lines[0].error);
    }
  }
  // Every kind of read error but those that an outcome says.
  for (int kind = 1; kind <= static_cast<int>(TextError::Kind::kFlipperUnheld); ++kind) {
    if (static_cast<TextError::Kind>(kind) == TextError::Kind::kMidiNoMelody) continue;
    TextError error = TextErrorAt("c d e", 2, 1, static_cast<TextError::Kind>(kind));
    error.token = "d";
    const std::vector<SaidLine> lines = OutcomeSaid(ReadFailed{error}, Input("c d e"), words);
    ExpectAllTranslated(lines, "read error " + std::to_string(kind));
    for (const SaidLine& line : lines) EXPECT_TRUE(line.error);
  }
}

TEST(Words, PlacesAsTheFrontEndCountsAndNamesAsItShows) {
  const Marked words;
  const FitCounts raised = ThreeRaised();
  const std::string text = "c\nd e";
  const std::vector<SaidLine> fit = OutcomeSaid(FitChanged{raised, 4}, Input(text), words);
  ASSERT_EQ(fit.size(), 1u);
  // The input's line 3 is the text's first: its second line is line 4; the
  // column (3 in bytes) is the front end's.
  EXPECT_EQ(fit[0].text, "<in, line 4, column 4: <3 notes raised by an octave>, the first here>");
  const std::vector<SaidLine> name = OutcomeSaid(NameChanged{"a\tb", "ab"}, Input(text), words);
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].text,
            "<in, line 3: name \"[a\tb]\" written as \"[ab]\", as the output notation writes "
            "names>");
  // Several RTTTL melodies read as one: the error, then the hint.
  const std::string rtttl = "a:d=4:c,x\nb:d=4:c";
  TextError error = TextErrorAt(rtttl, 8, 1, TextError::Kind::kRtttlNote);
  error.token = "x";
  const std::vector<SaidLine> lines = ReadErrorSaid(error, Input(rtttl), words);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text,
            "<in, line 3, column 10: <\"x\" is not an RTTTL note (such as 8c#6, 4.p or 2h)>>");
  EXPECT_EQ(lines[1].text, "<in holds an RTTTL melody on each line: did you mean --lines?>");
}

}  // namespace
}  // namespace quavix
