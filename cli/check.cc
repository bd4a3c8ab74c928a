#include "cli/check.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/message.h"
#include "cli/outcomes.h"
#include "cli/notation_hint.h"
#include "cli/stream.h"
#include "converter/melody.h"
#include "melody/check.h"
#include "melody/fit.h"
#include "notation/imelody.h"
#include "notation/keypad.h"
#include "notation/keypad_check.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"
#include "notation/text_error.h"

namespace quavix {

namespace {

// The text of `tune` in the profile's notation, where the profile counts
// the characters or bytes of it; empty when it counts none, or when the
// melody's own text is what it counts.
std::string WrittenFor(const Profile& profile, const Tune& tune) {
  if (profile.notation == "alcatel") return KeypadText(Fit(tune.notes, kPhonesTarget).notes);
  if (profile.notation == "imelody") return WriteImelody(FitToImelody(tune).tune).text;
  return {};
}

// What `problem` is, in the user's words: octaves as `notation` (the
// input's) writes them, `phone` the profile's name.
std::string Said(const MelodyProblem& problem, std::string_view notation, const char* phone) {
  const std::string token = ShownToken(problem.token);
  const char* note = token.c_str();
  auto octave = [&](int value) { return OctaveAsWritten(notation, value); };
  using Kind = MelodyProblem::Kind;
  switch (problem.kind) {
    case Kind::kSwallowed:
      return Format(_("'%s' right after '%s' is taken as its separator and dropped"), note,
                    ShownToken(problem.after).c_str());
    case Kind::kSkipped:
      return Format(_("'%s' is skipped: it starts no note and marks none"), note);
    case Kind::kCut:
      return Format(_("the window converts only the first %d characters: the rest is dropped"),
                    problem.limit);
    case Kind::kTooManyNotes:
      return Format(TranslatePlural("'%s' is note %d of %d, %s takes %d: %d note would be dropped",
                                    "'%s' is note %d of %d, %s takes %d: %d notes would be dropped",
                                    static_cast<unsigned long>(problem.fitted)),
                    note, problem.limit + 1, problem.value, phone, problem.limit, problem.fitted);
    case Kind::kLength:
      return Format(_("'%s': %s plays no note of 1/%d; it would be 1/%d"), note, phone,
                    problem.value, problem.fitted);
    case Kind::kDots:
      return Format(TranslatePlural("'%s': %d dot, %s plays at most %d; it would have %d",
                                    "'%s': %d dots, %s plays at most %d; it would have %d",
                                    static_cast<unsigned long>(problem.value)),
                    note, problem.value, phone, problem.limit, problem.fitted);
    case Kind::kTriplet:
      return Format(_("'%s': %s plays no triplet; it would be played at its plain length"), note,
                    phone);
    case Kind::kOctave:
      return Format(_("'%s': octave %d, outside the %d to %d of %s; it would be in octave %d"),
                    note, octave(problem.value), octave(problem.limit), octave(problem.limit2),
                    phone, octave(problem.fitted));
    case Kind::kFrequency: {
      const int octaves = problem.fitted < 0 ? -problem.fitted : problem.fitted;
      const auto plural = static_cast<unsigned long>(octaves);
      return Format(
          problem.fitted > 0
              ? TranslatePlural("'%s': %d Hz, below the %d Hz that %s plays; it would be an "
                                "octave up",
                                "'%s': %d Hz, below the %d Hz that %s plays; it would be %d "
                                "octaves up",
                                plural)
              : TranslatePlural("'%s': %d Hz, above the %d Hz that %s plays; it would be an "
                                "octave down",
                                "'%s': %d Hz, above the %d Hz that %s plays; it would be %d "
                                "octaves down",
                                plural),
          note, problem.value, problem.limit, phone, octaves);
    }
    case Kind::kTempo:
      return Format(_("tempo %d, which %s does not play; it would be %d"), problem.value, phone,
                    problem.fitted);
    case Kind::kName:
      return Format(_("a name of %d characters, %s takes %d; it would be cut"), problem.value,
                    phone, problem.limit);
    case Kind::kTooManyChars:
      return Format(
          TranslatePlural("%d characters, %s takes %d: the last %d note would be dropped",
                          "%d characters, %s takes %d: the last %d notes would be dropped",
                          static_cast<unsigned long>(problem.fitted)),
          problem.value, phone, problem.limit, problem.fitted);
    case Kind::kTooManyBytes:
      return Format(TranslatePlural("%d bytes, %s takes %d: the last %d note would be dropped",
                                    "%d bytes, %s takes %d: the last %d notes would be dropped",
                                    static_cast<unsigned long>(problem.fitted)),
                    problem.value, phone, problem.limit, problem.fitted);
    case Kind::kTempoRange:
      return Format(_("tempo b=%d outside %d to %d; it would be %d"), problem.value, problem.limit,
                    problem.limit2, problem.fitted);
    case Kind::kDotAfterOctave:
      return Format(_("'%s': %s reads a dot only before the octave; it would be written so"), note,
                    phone);
    case Kind::kShift:
      return Format(
          TranslatePlural(
              "the whole melody would move by %+d octave: %d of its %d notes in the "
              "octaves of %s",
              "the whole melody would move by %+d octaves: %d of its %d notes in the "
              "octaves of %s",
              static_cast<unsigned long>(problem.value < 0 ? -problem.value : problem.value)),
          problem.value, problem.limit, problem.limit2, phone);
  }
  return {};
}

// The problems of one melody; false when it could not be read (reported).
bool CheckMelody(const Settings& settings, const char* input, const Melody& melody,
                 std::vector<MelodyProblem>* problems) {
  const Profile profile = CheckedProfile(settings);
  Tune tune;
  if (settings.from->max_input == 0) {
    // The keypad: the window's own text.
    const KeypadCheck keypad = CheckKeypad(melody.text, melody.text.size());
    *problems = KeypadProblems(keypad, static_cast<int>(kMelodyMaxChars));
    if (melody.length > kMelodyMaxChars) {
      // The window's text ends at the cut; a line break cut in two leaves
      // its CR, where the break is.
      std::size_t at = melody.text.size();
      if (at > 0 && melody.text[at - 1] == '\r') --at;
      const TextError end = TextErrorAt(melody.text, at, 0, TextError::Kind::kNone);
      MelodyProblem cut;
      cut.kind = MelodyProblem::Kind::kCut;
      cut.line = end.line;
      cut.column = end.column;
      cut.offset = end.offset;
      cut.limit = static_cast<int>(kMelodyMaxChars);
      problems->push_back(cut);
    }
    TuneRead read = ReadSendo(ConvertMelody(melody.text));
    tune = std::move(read.tune);
    tune.offsets.clear();
    for (const KeypadToken& token : keypad.tokens) tune.offsets.push_back(token.offset);
  } else {
    if (melody.length > settings.from->max_input) {
      ReportOutcomes({InputTooLong{melody.length, settings.from->max_input}}, input, melody);
      return false;
    }
    TuneRead read = settings.from->read(melody.text);
    if (!read.ok()) {
      ReportReadError(input, melody, read.error, true);
      return false;
    }
    tune = std::move(read.tune);
  }
  // A tempo of its own outside kMinTempo to kMaxTempo, which the
  // conversion brings in where a tempo is written or played.
  // (--check leaves the format as it is: a phone's melody is in its own.)
  const NotationRow* phone_notation =
      settings.phone != nullptr ? FindNotation(settings.phone->notation) : nullptr;
  const bool tempo_used = settings.format->has_tempo || settings.wav != nullptr ||
                          settings.midi != nullptr ||
                          (phone_notation != nullptr && phone_notation->has_tempo);
  if (!settings.tempo_given && tempo_used && tune.tempo != 0 && !IsTempo(tune.tempo)) {
    MelodyProblem tempo;
    tempo.kind = MelodyProblem::Kind::kTempoRange;
    tempo.value = tune.tempo;
    tempo.limit = kMinTempo;
    tempo.limit2 = kMaxTempo;
    tempo.fitted = std::clamp(tune.tempo, kMinTempo, kMaxTempo);
    problems->push_back(tempo);
    tune.tempo = tempo.fitted;
  }
  if (settings.tempo_given) tune.tempo = settings.tempo;
  if (!settings.name.empty()) tune.name = settings.name;
  const int semitones = settings.transpose + 12 * settings.octave;
  if (semitones != 0) tune.notes = Transposed(tune.notes, semitones);
  std::vector<MelodyProblem> found =
      ProfileProblems(melody.text, tune, tune.offsets, profile, settings.fit);
  problems->insert(problems->end(), found.begin(), found.end());
  if (settings.from->name == "rtttl") {
    found = DotProblems(melody.text, tune, tune.offsets, profile);
    problems->insert(problems->end(), found.begin(), found.end());
  }

  // The size of its text, where the phone counts it.
  if (profile.max_chars > 0 || profile.max_bytes > 0) {
    Tune fitted = FitToProfile(tune, profile, settings.fit).tune;
    const std::string written = WrittenFor(profile, fitted);
    if (!written.empty()) {
      const FittedText text =
          WriteToFit(fitted, profile, [&](const Tune& t) { return WrittenFor(profile, t); });
      if (text.dropped > 0) {
        MelodyProblem size;
        size.kind = profile.max_chars > 0 ? MelodyProblem::Kind::kTooManyChars
                                          : MelodyProblem::Kind::kTooManyBytes;
        size.value = static_cast<int>(text.size);
        size.limit = profile.max_chars > 0 ? profile.max_chars : profile.max_bytes;
        size.fitted = text.dropped;
        problems->push_back(size);
      }
    }
  }
  SortProblems(problems);
  return true;
}

}  // namespace

Profile CheckedProfile(const Settings& settings) {
  if (settings.phone != nullptr) return *settings.phone;
  // The notation's own limits, but its tempos: the conversion writes any
  // from kMinTempo to kMaxTempo unless a phone asks for its own.
  Profile own = *FindProfile(settings.format->profile);
  own.tempo_source = {};
  return own;
}

int CheckInputs(const Settings& settings) {
  const Profile profile = CheckedProfile(settings);
  const std::string phone(profile.name);
  const std::string_view notation = settings.from->name;
  bool found = false;
  bool failed = false;
  // As a conversion does: keys read without --from that plainly are
  // another notation are said to be.
  const bool watch_notation = !settings.from_given && settings.from == &DefaultInputNotation();
  for (const char* path : settings.inputs) {
    const char* input = InputName(path);
    NotationWatch watch(watch_notation ? input : nullptr);
    auto handle = [&](const Melody& melody) {
      watch.Check(melody);
      std::vector<MelodyProblem> problems;
      if (!CheckMelody(settings, input, melody, &problems)) {
        failed = true;
        return true;
      }
      for (const MelodyProblem& problem : problems) {
        found = true;
        LocatedWarning(input, melody.line + problem.line - 1, problem.column, "%s",
                       Said(problem, notation, phone.c_str()).c_str());
      }
      return true;
    };
    const std::size_t longest = settings.from->max_input;
    const InputStatus status = longest == 0
                                   ? ReadKeypadMelodies(path, settings.lines, handle)
                                   : ReadLongMelodies(path, settings.lines, longest, handle);
    if (status == InputStatus::kUnreadable) failed = true;
  }
  return found || failed ? kExitFailure : kExitOk;
}

}  // namespace quavix
