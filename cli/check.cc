#include "cli/check.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/message.h"
#include "cli/options.h"
#include "cli/outcomes.h"
#include "cli/platform.h"
#include "cli/notation_hint.h"
#include "cli/stream.h"
#include "cli/window_text.h"
#include "converter/melody.h"
#include "melody/check.h"
#include "melody/fit.h"
#include "melody/session.h"
#include "notation/imelody.h"
#include "notation/keypad.h"
#include "notation/keypad_check.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"
#include "notation/text_error.h"
#include "notation/window_text.h"

namespace quavix {

namespace {

// Whether the output `path` is standard output, as the conversion takes it.
bool IsStandardOutput(const char* path) {
  return path != nullptr && (std::string_view(path) == "-" || IsStandardOutputDevice(path));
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
    case Kind::kNameWritten:
      return Format(_("the name \"%s\" would be written \"%s\", as the output notation writes "
                      "names"),
                    ShownName(problem.after).c_str(), ShownName(problem.written).c_str());
    case Kind::kTempoWritten:
      return Format(_("tempo %d would be written as %d, the nearest that the output notation has"),
                    problem.value, problem.fitted);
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

// The bytes of a keypad melody that its first kMelodyMaxChars characters
// take at most: a character of the locale's set takes up to 8, and a byte
// that ends none one more.
constexpr std::size_t kKeypadBytesKept = 16 * kMelodyMaxChars;

// A keypad melody's window text (the cells that the conversion reads) and
// the bytes it was made of, as the input has them.
struct KeypadSource {
  const WindowText* window = nullptr;
  std::string_view bytes;
};

// The bytes of `count` cells of `source`'s window from the cell `first`.
std::string CellBytes(const KeypadSource& source, std::size_t first, std::size_t count) {
  const WindowText& window = *source.window;
  const std::size_t kept = window.text().size();
  if (count == 0 || first + count > kept) return {};
  const std::size_t last = first + count - 1;
  const std::uint64_t end = last + 1 < kept ? window.start(last + 1) : window.kept_bytes();
  const std::size_t from = std::min<std::size_t>(window.start(first), source.bytes.size());
  const std::size_t to = std::clamp<std::size_t>(end, from, source.bytes.size());
  return std::string(source.bytes.substr(from, to - from));
}

// The problems of one melody; false when it could not be read (reported).
// What the conversion would say in no words of --check is said in its own,
// and `said` set. A keypad melody's `melody` is its window text, made of
// `keypad_source`.
bool CheckMelody(const Settings& settings, const char* path, const char* input,
                 const Melody& melody, const KeypadSource& keypad_source,
                 std::vector<MelodyProblem>* problems, bool* said) {
  const Profile profile = CheckedProfile(settings);
  Tune tune;
  if (settings.from->max_input == 0) {
    // The keypad: the window's own text, its columns in characters; what
    // is skipped or dropped is said as the bytes that the input has.
    KeypadCheck keypad = CheckKeypad(melody.text, melody.text.size());
    for (KeypadFinding& finding : keypad.findings) {
      if (finding.kind != KeypadFinding::Kind::kCut)
        finding.token = CellBytes(keypad_source, finding.offset, finding.token.size());
    }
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
      // Every error the reader found, the hint once, after the first.
      ReportReadError(input, melody, read.error, true);
      for (const TextError& error : read.further_errors)
        ReportReadError(input, melody, error, true, false);
      return false;
    }
    tune = std::move(read.tune);
  }
  // The session, run as the conversion runs it: what it changes is what
  // is said, each note's change at its place.
  const bool play = settings.wav != nullptr || settings.midi != nullptr;
  SessionOptions options;
  options.tempo = settings.tempo_given ? settings.tempo : 0;
  options.name = settings.name;
  options.file = FileName(path);
  options.length = melody.length;
  options.sound = play;
  options.text = !IsStandardOutput(settings.wav) && !IsStandardOutput(settings.midi);
  options.semitones = settings.transpose + 12 * settings.octave;
  options.octaves = settings.fit;
  options.phone = settings.phone;
  options.midi = settings.midi_choice;
  options.pin = settings.pin;
  const SessionResult session = RunSession(melody.text, *settings.from, *settings.format, options);
  const FitTarget target = options.text ? FitTargetFor(settings.format, settings.phone)
                                        : FitTargetFor(nullptr, settings.phone);
  std::vector<Note> notes = tune.notes;
  if (options.semitones != 0) notes = Transposed(notes, options.semitones);
  std::vector<MelodyProblem> found =
      FitProblems(melody.text, notes, tune.offsets, target, settings.fit, profile);
  problems->insert(problems->end(), found.begin(), found.end());
  if (settings.from->name == "rtttl") {
    found = DotProblems(melody.text, tune, tune.offsets, profile);
    problems->insert(problems->end(), found.begin(), found.end());
  }
  // What the session says of the whole melody; what it says in no words of
  // --check, in its own.
  std::vector<Outcome> others;
  auto whole = [&](MelodyProblem::Kind kind, int value, int limit, int limit2, int fitted) {
    problems->push_back(WholeProblem(kind, value, limit, limit2, fitted));
  };
  for (const Outcome& outcome : session.outcomes) {
    std::visit(Overloaded{
                   [&](const TempoBrought& tempo) {
                     whole(MelodyProblem::Kind::kTempoRange, tempo.own, kMinTempo, kMaxTempo,
                           tempo.used);
                   },
                   [&](const PhoneTempo& tempo) {
                     whole(MelodyProblem::Kind::kTempo, tempo.own, 0, 0, tempo.used);
                   },
                   [&](const PhoneName& name) {
                     whole(MelodyProblem::Kind::kName, static_cast<int>(name.length),
                           static_cast<int>(name.max), 0, 0);
                   },
                   [&](const PhoneCut& cut) {
                     // Notes past the most the phone holds are FitProblems'.
                     if (!cut.text) return;
                     whole(cut.bytes ? MelodyProblem::Kind::kTooManyBytes
                                     : MelodyProblem::Kind::kTooManyChars,
                           static_cast<int>(cut.size), static_cast<int>(cut.max), 0, cut.dropped);
                   },
                   [&](const NameChanged& name) {
                     MelodyProblem problem;
                     problem.kind = MelodyProblem::Kind::kNameWritten;
                     problem.after = name.given;
                     problem.written = name.written;
                     problems->push_back(problem);
                   },
                   [&](const TempoWritten& tempo) {
                     whole(MelodyProblem::Kind::kTempoWritten, tempo.own, 0, 0, tempo.used);
                   },
                   // Said note by note above.
                   [](const FitChanged&) {},
                   [](const OctavesShifted&) {},
                   // In the conversion's words.
                   [&](const ReadFailed&) { others.push_back(outcome); },
                   [&](const InputTooLong&) { others.push_back(outcome); },
                   [&](const Remarked&) { others.push_back(outcome); },
                   [&](const OutputTooLong&) { others.push_back(outcome); },
                   [&](const NoNotes&) { others.push_back(outcome); },
                   [&](const MidiTaken&) { others.push_back(outcome); },
                   [&](const MidiNoMelody&) { others.push_back(outcome); },
                   [&](const WriteFailed&) { others.push_back(outcome); },
               },
               outcome);
  }
  if (!others.empty() && ReportOutcomes(others, input, melody)) *said = true;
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
  const bool keypad = settings.from->max_input == 0;
  // A keypad melody's window text, made here of its bytes.
  WindowText window(InputEncoding(), !settings.lines);
  for (const char* path : settings.inputs) {
    const char* input = InputName(path);
    NotationWatch watch(watch_notation ? input : nullptr);
    auto handle = [&](const Melody& given) {
      Melody melody = given;
      KeypadSource source;
      if (keypad) {
        window.Clear();
        window.Add(given.text.data(), given.text.size());
        window.Finish();
        source = {&window, given.text};
        // Bytes left out of the text are past the window's cut.
        melody.text = window.text();
        melody.length = window.length();
      }
      watch.Check(melody);
      std::vector<MelodyProblem> problems;
      bool said = false;
      const bool read = CheckMelody(settings, path, input, melody, source, &problems, &said);
      found |= said;
      if (!read) {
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
    const InputStatus status = keypad
                                   ? ReadKeypadBytes(path, settings.lines, kKeypadBytesKept, handle)
                                   : ReadLongMelodies(path, settings.lines, longest, handle);
    if (status == InputStatus::kUnreadable) failed = true;
  }
  return found || failed ? kExitFailure : kExitOk;
}

}  // namespace quavix
