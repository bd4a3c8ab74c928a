/*
 * Turns what happened while a melody was read, fitted and converted into lines of text for the
 * user, each flagged as an error or a warning and worded through the Translation passed in.
 * OutcomeSaid is the widest entry: it visits one Outcome, and the branch for its type adds lines
 * to a local Lines, which is handed back at the end. A failed read goes to ReadErrorSaid, which
 * tries the wordings that give a byte first and then the one that gives a line and column. Helpers
 * answer with an empty string or false when a case is not theirs, and the caller then tries the
 * next. Nothing is kept between calls.
 */
#include "melody/words.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>
#include <variant>

#include "converter/melody.h"
#include "melody/said.h"
#include "notation/imelody.h"
#include "notation/midi_reader.h"
#include "notation/rtttl.h"

// The printf dialect of the C library's formatting functions, for format
// checks: MinGW-w64's C++ programs use its C99 printf, not the system's.
#if defined(__MINGW32__)
#define QUAVIX_SAID_FORMAT(format_index, first_arg) \
  __attribute__((format(gnu_printf, format_index, first_arg)))
#else
// Both positions count from 1, and a member function's hidden `this` takes position 1, hence (2,
// 3) in Lines. A first_arg of 0 stands for a va_list, where the format can be checked but not its
// arguments.
#define QUAVIX_SAID_FORMAT(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#endif

namespace quavix {

// The texts are marked as quavix-convert's sources mark them, so that
// xgettext finds them here; `words` is the catalogue of the function at hand.
#define _(text) words.Text(text)
// The number given here picks the form of the words and is not printed by it: the calls below pass
// the number again among the printf arguments.
#define TranslatePlural(singular, plural, n) words.Plural(singular, plural, n)

namespace {

// Counted in bytes of the token, not of the text shown: a byte that ShownToken escapes takes four
// characters, so 40 such bytes make 160, before any "...".
constexpr std::size_t kShownTokenMaxBytes = 40;

// `format` filled in as printf fills it.
QUAVIX_SAID_FORMAT(1, 0) std::string FormatList(const char* format, va_list args) {
  // The text is formatted twice, once to measure and once to write. The first pass uses up `args`,
  // so the second needs a copy taken before it.
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  std::string text;
  // A negative size means that formatting failed and 0 that there is nothing to write; both give
  // an empty string.
  if (size > 0) {
    // vsnprintf also writes a closing NUL, so the buffer is one byte longer than the text and is
    // cut back afterwards: "128" has size 3, is written into 4 bytes and ends as 3.
    text.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return text;
}

// The text is complete when this returns, so a pointer into a temporary of the calling expression,
// such as ShownToken(...).c_str(), lives long enough. The arguments go through C varargs: pass a
// std::string by its c_str(), and integers in the exact type that the format names.
QUAVIX_SAID_FORMAT(1, 2) std::string Said(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatList(format, args);
  va_end(args);
  return text;
}

// The lines said, one after the other.
class Lines {
 public:
  // An error, formatted as printf formats.
  QUAVIX_SAID_FORMAT(2, 3) void Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The flag is what tells an error from a warning in the result: true here, false in Warn.
    lines_.push_back({true, FormatList(format, args)});
    va_end(args);
  }
  // A warning, formatted as printf formats.
  QUAVIX_SAID_FORMAT(2, 3) void Warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    lines_.push_back({false, FormatList(format, args)});
    va_end(args);
  }
  // Appends after what is already said, keeping the order. The vector comes by value so that its
  // texts can be moved rather than copied.
  void Add(std::vector<SaidLine> lines) {
    for (SaidLine& line : lines) lines_.push_back(std::move(line));
  }
  // Gives the lines away instead of copying them, so it belongs at the very end, once everything
  // is said.
  std::vector<SaidLine> Take() { return std::move(lines_); }

 private:
  std::vector<SaidLine> lines_;
};

unsigned long long LineOf(const SaidInput& input, std::size_t line_in_text) {
  return input.first_line + line_in_text - 1;
}

// The line and the column, in characters, of `offset` in the text.
std::pair<unsigned long long, std::size_t> PlaceOf(const SaidInput& input, std::size_t offset) {
  // Uses the readers' way of placing an error to place a mere offset; kNone is passed because
  // nothing is wrong there and only the place is wanted.
  const TextError place = TextErrorAt(input.text, offset, 0, TextError::Kind::kNone);
  // `column` is called without a test, so a SaidInput needs it set wherever a place in the text
  // may be said. `name`, used in NameShown, may be left null.
  return {LineOf(input, place.line), input.column(input.text, place)};
}

// Without a `name` function the name is shown just as it is.
std::string NameShown(const SaidInput& input, std::string_view name) {
  return input.name != nullptr ? input.name(name) : std::string(name);
}

// The lengths that the RTTTL reader takes, the powers of two to
// kShortestLength, as words write a list: "1, 2, 4, ..., 64 or 128".
std::string RtttlLengthsText(const Translation& words) {
  std::string text;
  for (int length = 1; length <= kShortestLength; length *= 2) {
    // The last length gets " or " because the doubling lands on kShortestLength exactly; with a
    // limit that is no power of two, the list would end without it. The spaces are part of the
    // translated texts.
    if (length > 1) text += length == kShortestLength ? _(" or ") : _(", ");
    text += std::to_string(length);
  }
  return text;
}

// Whether `text` reads as several RTTTL melodies, one a line: two lines or
// more that each hold NAME:SETTINGS: before their notes.
bool SeveralRtttlLines(std::string_view text) {
  int melodies = 0;
  // Two such lines settle the question, so the rest of a long text is not looked at.
  while (!text.empty() && melodies < 2) {
    // npos is the largest size there is, so the minimum turns "no line end found" into "up to the
    // end of the text".
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t first = line.find(':');
    // The first test must come before the second: npos + 1 wraps to 0 and would start the search
    // over from the beginning of the line.
    if (first != std::string_view::npos && line.find(':', first + 1) != std::string_view::npos) {
      ++melodies;
    }
    // Steps over one line-end character, or to the end on a last line without one. In
    // "a:d=4:c\r\nb:d=4:e" the cut after \r leaves "\nb:d=4:e", whose first line is empty, has no
    // colon and counts for nothing; the next one makes the second melody.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return melodies >= 2;
}

using Kind = TextError::Kind;

// A Smart Messaging ringing tone that could not be read: the byte where it
// goes wrong, counted from 0, and that byte when there is one; empty for
// any other error.
std::string RingingToneErrorSaid(const char* input, const TextError& error,
                                 const Translation& words) {
  // The empty answer tells ReadErrorSaid to go on to the wording with a line and column. A new
  // ringing tone kind has to be added here as well as to the reasons below.
  if (error.kind != Kind::kOttCommand && error.kind != Kind::kOttSongType &&
      error.kind != Kind::kOttInstruction && error.kind != Kind::kOttTruncated) {
    return {};
  }
  // The instruction is the last branch and so takes whatever the others do not name: a kind let
  // through above without a branch of its own would be called an undefined instruction.
  const char* why = error.kind == Kind::kOttCommand    ? _("not a ringing tone command")
                    : error.kind == Kind::kOttSongType ? _("a song type other than basic")
                    : error.kind == Kind::kOttTruncated
                        ? _("the bytes end inside the tune")
                        : _("an instruction the format does not define");
  if (error.token.empty()) {
    return Said(_("%s, byte %zu: not a Smart Messaging ringing tone that is read (%s)"), input,
                error.offset, why);
  }
  // The byte is seldom a printable one, so it goes through ShownToken: a byte of value 6 reads
  // \x06.
  return Said(_("%s, byte %zu: %s: not a Smart Messaging ringing tone that is read (%s)"), input,
              error.offset, ShownToken(error.token).c_str(), why);
}

// Says a remark that tells where the first of what it counts is: the line
// and column of a text, or the byte of a file (an iMelody's, a ringing
// tone's). False for any other.
bool PlacedRemarkSaid(const SaidInput& in, const ReadRemark& remark, const Translation& words,
                      Lines* said) {
  // Without an offset there is no place to give. False means that nothing has been said yet, and
  // OutcomeSaid then calls RemarkSaid.
  if (remark.offset == kNoOffset) return false;
  const char* input = in.input;
  // Only for choosing singular or plural; the number printed is remark.count itself, an int to
  // match %d.
  const unsigned long count = static_cast<unsigned long>(remark.count);
  const char* format = nullptr;  // after the line and column, the count
  // There is no default, so a compiler that warns about unhandled enumerators points here when a
  // kind is added. A case either sets `format` for the shared call at the end, or says its own
  // line and returns.
  switch (remark.kind) {
    case ReadRemark::Kind::kEffectsSkipped:
      format = TranslatePlural("%s, line %llu, column %zu: %d light or vibration command skipped",
                               "%s, line %llu, column %zu: %d light or vibration commands "
                               "skipped, the first here",
                               count);
      break;
    case ReadRemark::Kind::kVolumesSkipped:
      format = TranslatePlural("%s, line %llu, column %zu: %d volume change skipped",
                               "%s, line %llu, column %zu: %d volume changes skipped, the first "
                               "here",
                               count);
      break;
    case ReadRemark::Kind::kEndlessRepeats:
      format = TranslatePlural("%s, line %llu, column %zu: %d endless repeat played once",
                               "%s, line %llu, column %zu: %d endless repeats played once, the "
                               "first here",
                               count);
      break;
    case ReadRemark::Kind::kRepeats:
      format = TranslatePlural(
          "%s, line %llu, column %zu: %d repeat \"(...@n)\" played once and "
          "then n times again, as Android plays it; some players play it n "
          "times in all",
          "%s, line %llu, column %zu: %d repeats \"(...@n)\" played once and "
          "then n times again, as Android plays them; some players play them "
          "n times in all; the first here",
          count);
      break;
    case ReadRemark::Kind::kBeatIgnored: {
      // Said at once because it takes the tempo limits instead of a count, which the shared call
      // below could not pass.
      const auto [line, column] = PlaceOf(in, remark.offset);
      said->Warn(_("%s, line %llu, column %zu: BEAT is not a tempo from %d to %d, the player's %d "
                   "used"),
                 input, line, column, kImelodyMinTempo, kImelodyMaxTempo, kImelodyDefaultTempo);
      return true;
    }
    case ReadRemark::Kind::kReadDifferently:
      format = TranslatePlural(
          "%s, line %llu, column %zu: %d note sounds in another octave in "
          "players that take an octave prefix for one note only (gammu)",
          "%s, line %llu, column %zu: %d notes sound in another octave in "
          "players that take an octave prefix for one note only (gammu), the "
          "first here",
          count);
      break;
    case ReadRemark::Kind::kLoopsIgnored:
      // The place here is a byte and not a line and column, so this kind and the next cannot use
      // the shared call either.
      said->Warn(
          TranslatePlural("%s, byte %zu: %d repeated pattern played once",
                          "%s, byte %zu: %d repeated patterns played once, the first here", count),
          input, remark.offset, remark.count);
      return true;
    case ReadRemark::Kind::kTempoChangesIgnored:
      said->Warn(TranslatePlural("%s, byte %zu: %d change of tempo left out, the first tempo kept",
                                 "%s, byte %zu: %d changes of tempo left out, the first tempo "
                                 "kept; the first here",
                                 count),
                 input, remark.offset, remark.count);
      return true;
    case ReadRemark::Kind::kSharpsBefore:
    case ReadRemark::Kind::kSharpsUnderscored:
    case ReadRemark::Kind::kStyleIgnored:
    case ReadRemark::Kind::kLoopsPlayedOnce:
      // These four are left to RemarkSaid even when they have an offset.
      return false;
  }
  // The cases above that do not return all set `format`, so it is null only for a value that is
  // none of the enumerators named.
  if (format == nullptr) return false;
  const auto [line, column] = PlaceOf(in, remark.offset);
  // The formats that reach this call share one list of arguments: a new one must take the input's
  // name, the line, the column and the count, in that order and in these types.
  said->Warn(format, input, line, column, remark.count);
  return true;
}

// Words the remarks that PlacedRemarkSaid turned down, those without an offset and the four kinds
// it leaves out. `line` is the line where the melody starts, and the count is for the melody as a
// whole.
void RemarkSaid(const char* input, unsigned long long line, const ReadRemark& remark,
                const Translation& words, Lines* said) {
  const unsigned long count = static_cast<unsigned long>(remark.count);
  switch (remark.kind) {
    case ReadRemark::Kind::kEffectsSkipped:
      said->Warn(TranslatePlural("%s, line %llu: %d light or vibration command skipped",
                                 "%s, line %llu: %d light or vibration commands skipped", count),
                 input, line, remark.count);
      break;
    case ReadRemark::Kind::kVolumesSkipped:
      said->Warn(TranslatePlural("%s, line %llu: %d volume change skipped",
                                 "%s, line %llu: %d volume changes skipped", count),
                 input, line, remark.count);
      break;
    case ReadRemark::Kind::kEndlessRepeats:
      said->Warn(TranslatePlural("%s, line %llu: %d endless repeat played once",
                                 "%s, line %llu: %d endless repeats played once", count),
                 input, line, remark.count);
      break;
    case ReadRemark::Kind::kRepeats:
      said->Warn(
          TranslatePlural("%s, line %llu: %d repeat \"(...@n)\" played once and then n times "
                          "again, as Android plays it; some players play it n times in all",
                          "%s, line %llu: %d repeats \"(...@n)\" played once and then n times "
                          "again, as Android plays them; some players play them n times in all",
                          count),
          input, line, remark.count);
      break;
    case ReadRemark::Kind::kBeatIgnored:
      said->Warn(_("%s, line %llu: BEAT is not a tempo from %d to %d, the player's %d used"), input,
                 line, kImelodyMinTempo, kImelodyMaxTempo, kImelodyDefaultTempo);
      break;
    case ReadRemark::Kind::kReadDifferently:
      said->Warn(
          TranslatePlural(
              "%s, line %llu: %d note sounds in another octave in players that take an octave "
              "prefix for one note only (gammu), the first at line %zu, column %zu",
              "%s, line %llu: %d notes sound in another octave in players that take an octave "
              "prefix for one note only (gammu), the first at line %zu, column %zu",
              count),
          input, line, remark.count, remark.line, remark.column);
      break;
    case ReadRemark::Kind::kLoopsIgnored:
      said->Warn(TranslatePlural("%s, line %llu: %d repeated pattern played once",
                                 "%s, line %llu: %d repeated patterns played once", count),
                 input, line, remark.count);
      break;
    case ReadRemark::Kind::kTempoChangesIgnored:
      said->Warn(TranslatePlural(
                     "%s, line %llu: %d change of tempo left out, the first tempo kept",
                     "%s, line %llu: %d changes of tempo left out, the first tempo kept", count),
                 input, line, remark.count);
      break;
    case ReadRemark::Kind::kSharpsBefore:
      said->Warn(TranslatePlural("%s, line %llu, column %zu: %d sharp written before its letter "
                                 "(\"#f\") read as after it (\"f#\")",
                                 "%s, line %llu, column %zu: %d sharps written before their letter "
                                 "(\"#f\") read as after it (\"f#\"), the first here",
                                 count),
                 input, line + remark.line - 1, remark.column, remark.count);
      break;
    case ReadRemark::Kind::kSharpsUnderscored:
      said->Warn(TranslatePlural("%s, line %llu, column %zu: %d sharp written \"_\" (\"f_\") read "
                                 "as \"#\"",
                                 "%s, line %llu, column %zu: %d sharps written \"_\" (\"f_\") read "
                                 "as \"#\", the first here",
                                 count),
                 input, line + remark.line - 1, remark.column, remark.count);
      break;
    case ReadRemark::Kind::kStyleIgnored:
      said->Warn(_("%s, line %llu: the style s= left out, the notes are played as written"), input,
                 line);
      break;
    case ReadRemark::Kind::kLoopsPlayedOnce:
      // For this kind `count` is the value of l= and not a number of things found, so there is no
      // plural to choose. From kRtttlMaxLoops up, the value is worded as looping for ever.
      if (remark.count >= kRtttlMaxLoops) {
        said->Warn(_("%s, line %llu: l=%d asks to loop for ever; the melody is played once"), input,
                   line, remark.count);
      } else {
        said->Warn(_("%s, line %llu: l=%d asks for loops; the melody is played once"), input, line,
                   remark.count);
      }
      break;
  }
}

// "3 notes raised by an octave, 2 dotted notes shortened".
std::string Changes(const FitCounts& counts, const Translation& words) {
  // FitChangesSaid gets the catalogue as a function that picks singular or plural for a number,
  // and the translated separator to put between the parts.
  return FitChangesSaid(
      counts,
      [&words](const char* singular, const char* plural, unsigned long n) {
        return words.Plural(singular, plural, n);
      },
      _(", "));
}

// The names are not marked for translation because the messages print them as the value of
// --voice=, which has to read the same in every language.
const char* VoiceName(MidiVoice voice) {
  switch (voice) {
    case MidiVoice::kLowest:
      return "lowest";
    case MidiVoice::kLatest:
      return "latest";
    case MidiVoice::kHighest:
      break;
  }
  // Stands after the switch so that kHighest, and any value outside the enumerators, still gets a
  // name.
  return "highest";
}

// "80 of track 3 (channel 10), 40 of track 4 (channel 2)".
std::string LeftOut(const MidiMelody& melody, const Translation& words) {
  std::string text;
  for (const MidiLeftOut& part : melody.left_out) {
    if (!text.empty()) text += _(", ");
    // Singular and plural are the same in English, but both are given because another language may
    // need to tell them apart.
    text += Said(TranslatePlural("%d of track %d (channel %d)", "%d of track %d (channel %d)",
                                 static_cast<unsigned long>(part.notes)),
                 part.notes, part.track, part.channel);
  }
  return text;
}

// That the MIDI file `input` holds no melody where it was asked for.
void MidiNoMelodySaid(const char* input, const MidiNoMelody& none, const Translation& words,
                      Lines* said) {
  using Status = MidiMelody::Status;
  const MidiChoice& choice = none.choice;
  switch (none.status) {
    // The plural goes by how many tracks the file has, not by the number of the track asked for.
    case Status::kNoTrack:
      said->Error(TranslatePlural("%s: no track %d, the file has %zu (--list-tracks shows them)",
                                  "%s: no track %d, the file has %zu (--list-tracks shows them)",
                                  none.tracks),
                  input, choice.track, none.tracks);
      break;
    case Status::kOnlyPercussion:
      said->Error(_("%s: the only notes are percussion, on channel 10; --channel=10 takes them as "
                    "a melody"),
                  input);
      break;
    default:
      // A track or channel of 0 counts as not asked for. The case with both has to be tested
      // first, or the test for a track alone would take it and the channel would go unsaid.
      if (choice.track != 0 && choice.channel != 0) {
        said->Error(
            _("%s: no notes on channel %d of track %d (--list-tracks shows where they are)"), input,
            choice.channel, choice.track);
      } else if (choice.track != 0) {
        said->Error(_("%s: no notes in track %d (--list-tracks shows where they are)"), input,
                    choice.track);
      } else {
        said->Error(_("%s: no notes on channel %d (--list-tracks shows where they are)"), input,
                    choice.channel);
      }
      break;
  }
}

// What it took to take the melody out of the MIDI file `input`: the tracks
// and channels left out, the notes hidden or cut by the voice, the notes
// moved, the silences cut and the tempo changes not followed.
void MidiTakenSaid(const char* input, const MidiTaken& taken, const Translation& words,
                   Lines* said) {
  // Each loss has its own count and its own line, and a count of 0 says nothing: a melody taken
  // over without loss gives no lines, and one with several kinds of loss gives a line for each.
  const MidiMelody& melody = taken.melody;
  if (!melody.left_out.empty()) {
    // The sum over the parts picks the plural and is printed before the list: parts of 80 and 40
    // notes give "120 notes", followed by the two parts as LeftOut writes them.
    int notes = 0;
    for (const MidiLeftOut& part : melody.left_out) notes += part.notes;
    said->Warn(TranslatePlural("%s: the melody of track %d, channel %d; %d note of the other "
                               "tracks and channels left out: %s",
                               "%s: the melody of track %d, channel %d; %d notes of the other "
                               "tracks and channels left out: %s",
                               static_cast<unsigned long>(notes)),
               input, melody.track, melody.channel, notes, LeftOut(melody, words).c_str());
  }
  if (melody.overlapped > 0) {
    // The voice is printed as the option that sets it, so the user sees which choice decided the
    // notes that were dropped. The next warning does the same.
    said->Warn(TranslatePlural("%s: %d note that sounded with others left out, to keep one line "
                               "(--voice=%s)",
                               "%s: %d notes that sounded with others left out, to keep one line "
                               "(--voice=%s)",
                               static_cast<unsigned long>(melody.overlapped)),
               input, melody.overlapped, VoiceName(taken.voice));
  }
  if (melody.shortened > 0) {
    said->Warn(TranslatePlural("%s: %d note cut short where the next one starts (--voice=%s)",
                               "%s: %d notes cut short where the next one starts (--voice=%s)",
                               static_cast<unsigned long>(melody.shortened)),
               input, melody.shortened, VoiceName(taken.voice));
  }
  if (melody.moved > 0) {
    said->Warn(TranslatePlural("%s: %d note moved by more than a 64th to a length from a whole "
                               "to a 32nd",
                               "%s: %d notes moved by more than a 64th to lengths from a whole "
                               "to a 32nd",
                               static_cast<unsigned long>(melody.moved)),
               input, melody.moved);
  }
  if (melody.long_rests > 0) {
    said->Warn(TranslatePlural("%s: %d silence longer than four whole notes cut to four",
                               "%s: %d silences longer than four whole notes cut to four",
                               static_cast<unsigned long>(melody.long_rests)),
               input, melody.long_rests);
  }
  // Counts events that give no usable tempo, apart from the real changes counted below. Both
  // warnings end with tune.tempo, the one tempo the melody has in the end.
  if (melody.tempos_without_tempo > 0) {
    said->Warn(TranslatePlural("%s: %d tempo event without a tempo (0 microseconds a quarter, or "
                               "fewer than 3 bytes) left out, the file's tempo read as %d",
                               "%s: %d tempo events without a tempo (0 microseconds a quarter, "
                               "or fewer than 3 bytes) left out, the file's tempo read as %d",
                               static_cast<unsigned long>(melody.tempos_without_tempo)),
               input, melody.tempos_without_tempo, melody.tune.tempo);
  }
  if (melody.tempo_changes > 0) {
    said->Warn(TranslatePlural("%s: %d change of tempo not followed, the melody keeps its first "
                               "tempo (%d)",
                               "%s: %d changes of tempo not followed, the melody keeps its first "
                               "tempo (%d)",
                               static_cast<unsigned long>(melody.tempo_changes)),
               input, melody.tempo_changes, melody.tune.tempo);
  }
}

}  // namespace

// Also serves as the test for whether an error is one of a MIDI file: for other kinds the answer
// is empty, and ReadErrorSaid relies on that. Kinds that need nothing but the byte set `format`;
// those with other arguments return their text at once.
std::string MidiErrorSaid(const char* input, const TextError& error, const Translation& words) {
  const char* format = nullptr;
  switch (error.kind) {
    case Kind::kMidiNotMidi:
      format = _("%s, byte %zu: not a Standard MIDI File (it does not start with \"MThd\")");
      break;
    case Kind::kMidiTooLarge:
      // The size of the file as a whole is what is wrong, so no byte is named.
      return Said(_("%s: a MIDI file of more than the %zu bytes that are read"), input,
                  kMidiMaxBytes);
    case Kind::kMidiHeader:
      format = _("%s, byte %zu: the MIDI file's header is not valid");
      break;
    case Kind::kMidiFormat:
      // The token holds the format's number as text, hence %s. For the division below it holds the
      // frames a second in the same way.
      return Said(_("%s, byte %zu: MIDI format %s is not read, only formats 0 and 1 (format 2 "
                    "holds separate songs)"),
                  input, error.offset, error.token.c_str());
    case Kind::kMidiDivision:
      return Said(_("%s, byte %zu: time in SMPTE frames (%s a second) is not read, only ticks a "
                    "quarter note"),
                  input, error.offset, error.token.c_str());
    case Kind::kMidiQuantity:
      format = _("%s, byte %zu: a MIDI number of more than 4 bytes");
      break;
    case Kind::kMidiStatus:
      format = _("%s, byte %zu: a byte that starts no MIDI event");
      break;
    case Kind::kMidiRunningStatus:
      format = _("%s, byte %zu: MIDI data without a status byte before it");
      break;
    case Kind::kMidiDataByte:
      format = _("%s, byte %zu: a MIDI status byte where a data byte belongs");
      break;
    case Kind::kMidiTruncated:
      format = _("%s, byte %zu: the MIDI file is cut short");
      break;
    default:
      // kMidiNoMelody ends here too: its words are in MidiNoMelodySaid, which takes the choice of
      // track and channel that a TextError does not have.
      return {};
  }
  // A format that gets here must take the input's name and then the byte, and nothing more.
  return Said(format, input, error.offset);
}

// Gives the reason alone; ReadErrorSaid puts the input, line and column before it. An empty answer
// means that the kind has no reason to be said in this form.
std::string ReadErrorWhy(const TextError& error, const Translation& words) {
  // Must be a named variable, because `t` points into it for the rest of the function.
  const std::string token = ShownToken(error.token);
  const char* t = token.c_str();
  using Kind = TextError::Kind;
  switch (error.kind) {
    case Kind::kSendoToken:
      return Said(_("\"%s\" is not a Sendo note or rest (such as 4c2, 2#d3 or 8-)"), t);
    case Kind::kRtttlSections:
      return Said(_("\"%s\" is not an RTTTL melody (NAME:d=4,o=5,b=125:NOTES)"), t);
    case Kind::kRtttlSetting:
      // The lengths and octaves come from the same constants that the code shares with the reader,
      // so the message follows if those limits change.
      return Said(_("\"%s\" is not an RTTTL setting (d=%s, o=%d to %d, b=tempo)"), t,
                  RtttlLengthsText(words).c_str(), kRtttlMinOctave, kRtttlMaxOctave);
    case Kind::kRtttlNote:
      return Said(_("\"%s\" is not an RTTTL note (such as 8c#6, 4.p or 2h)"), t);
    case Kind::kComposerNote:
      return Said(_("\"%s\" is not a Nokia Composer note or rest (such as 4c1, 8.#a2 or 16-)"), t);
    case Kind::kComposerKeys:
      return Said(_("\"%s\" are not keys the Nokia Composer takes (such as 788, 1* or 4#9: "
                    "lengths from 1 to 32, no # on 0, 3 or 7)"),
                  t);
    case Kind::kImelodyBegin:
      return Said(_("\"%s\" is not an iMelody (BEGIN:IMELODY first)"), t);
    case Kind::kImelodyVersion:
      return Said(_("\"%s\" is not an iMelody version (1.0 or 1.2)"), t);
    case Kind::kImelodyNoMelody:
      return Said(_("\"%s\" comes before any MELODY: line"), t);
    case Kind::kImelodyNoEnd:
      return Said(_("\"%s\" is not the END:IMELODY line"), t);
    case Kind::kImelodyNote:
      return Said(_("\"%s\" is not an iMelody note or rest (such as *5#c3., e2 or r1)"), t);
    case Kind::kImelodyRepeat:
      return Said(_("\"%s\" is not an iMelody repeat (\"( ... @n)\", not nested)"), t);
    case Kind::kImelodyTooLong:
      // The limit, and the notes the melody makes when they can be counted.
      if (error.count != 0) {
        return Said(_("\"%s\" makes %llu notes and rests, more than the %zu that are read"), t,
                    static_cast<unsigned long long>(error.count), kImelodyMaxNotes);
      }
      return Said(_("\"%s\" makes more notes and rests than the %zu that are read"), t,
                  kImelodyMaxNotes);
    case Kind::kFlipperHeader:
      return Said(_("\"%s\" is not a Flipper Zero music file's header (Filetype: Flipper Music "
                    "Format, then Version: 0)"),
                  t);
    case Kind::kFlipperMissing:
      // Here the token is the key that was looked for and not text found in the input, so the
      // message puts it back into the shape of a line.
      return Said(_("no \"%s: \" line with a value where the Flipper Zero's player looks for it "
                    "(Filetype, Version, BPM, Duration, Octave, then Notes)"),
                  t);
    case Kind::kFlipperValue:
      return Said(_("\"%s\" is not what the Flipper Zero's player reads after a key (a space, "
                    "then a whole number; BPM from 1)"),
                  t);
    case Kind::kFlipperNote:
      return Said(_("\"%s\" is not a note the Flipper Zero's player takes (such as 8C#5., 4P or "
                    "A: lengths 1 to 128, octaves 1 to 16)"),
                  t);
    case Kind::kFlipperPastNote:
      return Said(_("\"%s\" follows a note and the Flipper Zero's player skips it (a comma left "
                    "out, or a dot before the octave: 8C6. plays as written)"),
                  t);
    case Kind::kFlipperUnheld:
      return Said(_("\"%s\" plays on the Flipper Zero but is no note of a melody here (lengths "
                    "1, 2, 4 and so on to 128 or, as triplets, 3, 6 and so on to 96; one dot)"),
                  t);
    // Said with their byte (ReadErrorSaid), or by their outcome.
    case Kind::kNone:
    case Kind::kMidiNotMidi:
    case Kind::kMidiTooLarge:
    case Kind::kMidiTruncated:
    case Kind::kMidiHeader:
    case Kind::kMidiFormat:
    case Kind::kMidiDivision:
    case Kind::kMidiQuantity:
    case Kind::kMidiStatus:
    case Kind::kMidiRunningStatus:
    case Kind::kMidiDataByte:
    case Kind::kMidiNoMelody:
    case Kind::kOttCommand:
    case Kind::kOttSongType:
    case Kind::kOttInstruction:
    case Kind::kOttTruncated:
      break;
  }
  return {};
}

std::string LinesHint(const char* input, std::string_view text, const TextError& error,
                      const Translation& words) {
  // A collection of ringtones read as one melody.
  const bool rtttl = error.kind == Kind::kRtttlSections || error.kind == Kind::kRtttlSetting ||
                     error.kind == Kind::kRtttlNote;
  // The cheap test of the error's kind comes first, so the text is searched only after an RTTTL
  // error; for an error in another notation, advice about RTTTL lines would mislead.
  if (!rtttl || !SeveralRtttlLines(text)) return {};
  return Said(_("%s holds an RTTTL melody on each line: did you mean --lines?"), input);
}

// Gives no line, one, or two when the hint about --lines follows the error. The place in the text
// is worked out by the `column` function of the input.
std::vector<SaidLine> ReadErrorSaid(const TextError& error, const SaidInput& in,
                                    const Translation& words) {
  std::vector<SaidLine> lines;
  // MIDI files and ringing tones are bytes without lines, so their errors are tried first and
  // return at once. No kind is worded by both functions, so it does not matter which of the two is
  // asked first.
  std::string bytes = MidiErrorSaid(in.input, error, words);
  if (bytes.empty()) bytes = RingingToneErrorSaid(in.input, error, words);
  if (!bytes.empty()) {
    lines.push_back({true, std::move(bytes)});
    return lines;
  }
  const std::string why = ReadErrorWhy(error, words);
  // kNone and kMidiNoMelody have no words in any of the three functions, so for them the list
  // comes back empty. A caller cannot count on at least one line.
  if (why.empty()) return lines;
  // TRANSLATORS: where a melody could not be read, then why.
  lines.push_back({true, Said(_("%s, line %llu, column %zu: %s"), in.input, LineOf(in, error.line),
                              in.column(in.text, error), why.c_str())});
  std::string hint = LinesHint(in.input, in.text, error, words);
  // The hint is flagged as an error like the line it explains, so the two stay together wherever
  // errors and warnings are treated apart.
  if (!hint.empty()) lines.push_back({true, std::move(hint)});
  return lines;
}

// Gives the bare text without an error flag, so the caller decides how it is reported. `length` is
// the length of the whole melody; the part kept is named by kMelodyMaxChars.
std::string CutSaid(const char* input, unsigned long long line, unsigned long long length,
                    const Translation& words) {
  return Said(_("%s, line %llu: melody of %llu characters, only the first %zu are converted"),
              input, line, length, kMelodyMaxChars);
}

// Makes a piece of input fit to stand in a message on one line, in plain ASCII: a tab becomes
// \x09, and an "é" in UTF-8 becomes \xC3\xA9.
std::string ShownToken(std::string_view token) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < token.size(); ++i) {
    // Tested before a byte is added, so a token of exactly 40 bytes is shown whole and one of 41
    // shows its first 40 and then "...".
    if (i == kShownTokenMaxBytes) {
      shown += "...";
      break;
    }
    // Where char is signed, a byte from 0x80 up would be negative and c >> 4 would index before
    // the start of kHex.
    const unsigned char c = static_cast<unsigned char>(token[i]);
    // The backslash is printable but is escaped as well, as \x5C; otherwise a token that contains
    // the characters \x41 would look the same as an escaped byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      // The high four bits give the first digit and the low four the second: 0x5C gives 5 and 12,
      // written "5C".
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  return shown;
}

std::vector<SaidLine> OutcomeSaid(const Outcome& outcome, const SaidInput& in,
                                  const Translation& words) {
  Lines said;
  const char* input = in.input;
  // The line where the melody starts, used by the outcomes that have no closer place to give.
  const unsigned long long line = LineOf(in, 1);
  // std::visit needs a branch for each type that Outcome can hold, so a new outcome without words
  // here does not compile. The lambdas capture by reference, which is fine because they run before
  // this function returns.
  std::visit(
      Overloaded{
          [&](const ReadFailed& failed) { said.Add(ReadErrorSaid(failed.error, in, words)); },
          [&](const InputTooLong& too_long) {
            // A file's size belongs to no line, so the wording for bytes leaves the line out.
            if (too_long.bytes) {
              said.Error(_("%s: a file of %llu bytes, more than the %zu that are read"), input,
                         static_cast<unsigned long long>(too_long.length), too_long.max);
            } else {
              said.Error(
                  _("%s, line %llu: melody of %llu characters, more than the %zu that are read"),
                  input, line, static_cast<unsigned long long>(too_long.length), too_long.max);
            }
          },
          [&](const MidiTaken& taken) { MidiTakenSaid(input, taken, words, &said); },
          [&](const MidiNoMelody& none) { MidiNoMelodySaid(input, none, words, &said); },
          [&](const FitChanged& fit) {
            const std::string changes = Changes(fit.counts, words);
            // Where the first note changed is, in a whole input.
            const bool several = fit.counts.changed > 1;
            // The place is given as closely as it is known: a byte for input that is bytes, a line
            // and column for text, and just the melody's line when there is no offset.
            if (fit.offset != kNoOffset && fit.bytes) {
              said.Warn(several ? _("%s, byte %zu: %s, the first here") : _("%s, byte %zu: %s"),
                        input, fit.offset, changes.c_str());
            } else if (fit.offset != kNoOffset) {
              const auto [at_line, column] = PlaceOf(in, fit.offset);
              said.Warn(several ? _("%s, line %llu, column %zu: %s, the first here")
                                : _("%s, line %llu, column %zu: %s"),
                        input, at_line, column, changes.c_str());
            } else {
              said.Warn(_("%s, line %llu: %s"), input, line, changes.c_str());
            }
          },
          [&](const TempoBrought& tempo) {
            said.Warn(_("%s, line %llu: tempo b=%d outside %d to %d, %d used"), input, line,
                      tempo.own, kMinTempo, kMaxTempo, tempo.used);
          },
          [&](const OutputTooLong& output) {
            said.Warn(
                _("%s, line %llu: keypad text of %zu characters; the window converts only its "
                  "first %zu"),
                input, line, output.chars, output.max);
          },
          [&](const OctavesShifted& shifted) {
            const OctaveShift& shift = shifted.shift;
            // Inside and outside together are all the notes counted: 18 inside and 2 outside give
            // "18 of its 20 notes".
            const int notes = shift.inside + shift.outside;
            // A shift of 0 is reported too, so that the user learns the melody was left in place
            // because no shift would help.
            if (shift.octaves == 0) {
              said.Warn(TranslatePlural("%s, line %llu: no shift by octaves brings more of its %d "
                                        "note into the octaves played: the melody is left where "
                                        "it is",
                                        "%s, line %llu: no shift by octaves brings more of its %d "
                                        "notes into the octaves played: the melody is left where "
                                        "it is",
                                        static_cast<unsigned long>(notes)),
                        input, line, notes);
            } else {
              // The plural goes by the size of the shift and %+d prints its direction, so -1 reads
              // "-1 octave" and 2 reads "+2 octaves".
              const int octaves = shift.octaves < 0 ? -shift.octaves : shift.octaves;
              said.Warn(TranslatePlural("%s, line %llu: the whole melody moved by %+d octave: %d "
                                        "of its %d notes in the octaves played",
                                        "%s, line %llu: the whole melody moved by %+d octaves: %d "
                                        "of its %d notes in the octaves played",
                                        static_cast<unsigned long>(octaves)),
                        input, line, shift.octaves, shift.inside, notes);
            }
          },
          [&](const PhoneCut& cut) {
            // The copy gives %s the NUL-ended string it needs, and keeps it alive for whichever of
            // the three warnings is said.
            const std::string phone(cut.phone);
            const unsigned long dropped = static_cast<unsigned long>(cut.dropped);
            // `size` and `max` are in the unit the message names: notes here, bytes or characters
            // in the two below. `dropped` is in notes throughout, so in the text cases it is not
            // `size` less `max`, and it is `dropped` that picks the plural.
            if (!cut.text) {
              said.Warn(TranslatePlural("%s, line %llu: %zu notes, %s holds %zu: the last %d "
                                        "dropped",
                                        "%s, line %llu: %zu notes, %s holds %zu: the last %d "
                                        "dropped",
                                        dropped),
                        input, line, cut.size, phone.c_str(), cut.max, cut.dropped);
            } else if (cut.bytes) {
              said.Warn(TranslatePlural("%s, line %llu: %zu bytes, %s takes %zu: the last %d note "
                                        "dropped",
                                        "%s, line %llu: %zu bytes, %s takes %zu: the last %d notes "
                                        "dropped",
                                        dropped),
                        input, line, cut.size, phone.c_str(), cut.max, cut.dropped);
            } else {
              said.Warn(TranslatePlural("%s, line %llu: %zu characters, %s takes %zu: the last %d "
                                        "note dropped",
                                        "%s, line %llu: %zu characters, %s takes %zu: the last %d "
                                        "notes dropped",
                                        dropped),
                        input, line, cut.size, phone.c_str(), cut.max, cut.dropped);
            }
          },
          [&](const PhoneTempo& tempo) {
            said.Warn(_("%s, line %llu: tempo %d, which %s does not play: %d used"), input, line,
                      tempo.own, std::string(tempo.phone).c_str(), tempo.used);
          },
          [&](const NameChanged& changed) {
            // Both names go through NameShown, so that they are shown in the same manner and can
            // be compared by eye.
            said.Warn(_("%s, line %llu: name \"%s\" written as \"%s\", as the output notation "
                        "writes names"),
                      input, line, NameShown(in, changed.given).c_str(),
                      NameShown(in, changed.written).c_str());
          },
          [&](const PhoneName& name) {
            said.Warn(_("%s, line %llu: name of %zu characters cut to the %zu that %s takes"),
                      input, line, name.length, name.max, std::string(name.phone).c_str());
          },
          [&](const NoNotes&) {
            said.Warn(_("%s, line %llu: no note or rest, the RTTTL line is left empty"), input,
                      line);
          },
          [&](const Remarked& remarked) {
            // The closer wording is tried first. It returns false only before it has said
            // anything, so a remark is never said twice.
            if (!PlacedRemarkSaid(in, remarked.remark, words, &said))
              RemarkSaid(input, line, remarked.remark, words, &said);
          },
          [&](const TempoWritten& written) {
            said.Warn(_("%s, line %llu: tempo %d written as %d, the nearest that the output "
                        "notation has"),
                      input, line, written.own, written.used);
          },
          [&](const WriteFailed& unwritten) {
            // An error and not a warning, since no output comes of it; the other outcomes about
            // writing still leave a result.
            said.Error(_("%s, line %llu: %zu notes and rests, too many for the output notation: "
                         "nothing written"),
                       input, line, unwritten.notes);
          }},
      outcome);
  return said.Take();
}

}  // namespace quavix
