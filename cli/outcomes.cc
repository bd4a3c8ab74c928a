#include "cli/outcomes.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include "cli/message.h"
#include "cli/midi_input.h"
#include "cli/window_text.h"
#include "melody/said.h"
#include "notation/imelody.h"
#include "notation/rtttl.h"

namespace quavix {

namespace {

constexpr std::size_t kShownTokenMaxBytes = 40;

unsigned long long LineOf(const Melody& melody, std::size_t line_in_text) {
  return static_cast<unsigned long long>(melody.line + line_in_text - 1);
}

// The column of `error` in characters of the input's encoding, as an editor
// counts them; the readers count it in bytes.
std::size_t CharacterColumn(std::string_view text, const TextError& error) {
  if (error.column == 0 || error.offset > text.size() || error.offset + 1 < error.column) {
    return error.column;
  }
  const std::size_t before = error.column - 1;
  WindowText line(InputEncoding(), false);
  line.Add(text.data() + error.offset - before, before);
  line.Finish();
  return static_cast<std::size_t>(line.length()) + 1;
}

// The lengths that the RTTTL reader takes, the powers of two to
// kShortestLength, as words write a list: "1, 2, 4, ..., 64 or 128".
std::string RtttlLengthsText() {
  std::string text;
  for (int length = 1; length <= kShortestLength; length *= 2) {
    if (length > 1) text += length == kShortestLength ? _(" or ") : _(", ");
    text += std::to_string(length);
  }
  return text;
}

// Whether `text` reads as several RTTTL melodies, one a line: two lines or
// more that each hold NAME:SETTINGS: before their notes.
bool SeveralRtttlLines(std::string_view text) {
  int melodies = 0;
  while (!text.empty() && melodies < 2) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t first = line.find(':');
    if (first != std::string_view::npos && line.find(':', first + 1) != std::string_view::npos) {
      ++melodies;
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return melodies >= 2;
}

}  // namespace

// Why a text could not be read, without where: empty for the errors of
// bytes (a MIDI file, a ringing tone), said with their byte, and for those
// that an outcome says.
std::string ReadErrorText(const TextError& error) {
  const std::string token = ShownToken(error.token);
  const char* t = token.c_str();
  using Kind = TextError::Kind;
  switch (error.kind) {
    case Kind::kSendoToken:
      return Format(_("\"%s\" is not a Sendo note or rest (such as 4c2, 2#d3 or 8-)"), t);
    case Kind::kRtttlSections:
      return Format(_("\"%s\" is not an RTTTL melody (NAME:d=4,o=5,b=125:NOTES)"), t);
    case Kind::kRtttlSetting:
      return Format(_("\"%s\" is not an RTTTL setting (d=%s, o=%d to %d, b=tempo)"), t,
                    RtttlLengthsText().c_str(), kRtttlMinOctave, kRtttlMaxOctave);
    case Kind::kRtttlNote:
      return Format(_("\"%s\" is not an RTTTL note (such as 8c#6, 4.p or 2h)"), t);
    case Kind::kComposerNote:
      return Format(_("\"%s\" is not a Nokia Composer note or rest (such as 4c1, 8.#a2 or 16-)"),
                    t);
    case Kind::kComposerKeys:
      return Format(_("\"%s\" are not keys the Nokia Composer takes (such as 788, 1* or 4#9: "
                      "lengths from 1 to 32, no # on 0, 3 or 7)"),
                    t);
    case Kind::kImelodyBegin:
      return Format(_("\"%s\" is not an iMelody (BEGIN:IMELODY first)"), t);
    case Kind::kImelodyVersion:
      return Format(_("\"%s\" is not an iMelody version (1.0 or 1.2)"), t);
    case Kind::kImelodyNoMelody:
      return Format(_("\"%s\" comes before any MELODY: line"), t);
    case Kind::kImelodyNoEnd:
      return Format(_("\"%s\" is not the END:IMELODY line"), t);
    case Kind::kImelodyNote:
      return Format(_("\"%s\" is not an iMelody note or rest (such as *5#c3., e2 or r1)"), t);
    case Kind::kImelodyRepeat:
      return Format(_("\"%s\" is not an iMelody repeat (\"( ... @n)\", not nested)"), t);
    case Kind::kImelodyTooLong:
      // The limit, and the notes the melody makes when they can be counted.
      if (error.count != 0) {
        return Format(_("\"%s\" makes %llu notes and rests, more than the %zu that are read"), t,
                      static_cast<unsigned long long>(error.count), kImelodyMaxNotes);
      }
      return Format(_("\"%s\" makes more notes and rests than the %zu that are read"), t,
                    kImelodyMaxNotes);
    case Kind::kFlipperHeader:
      return Format(_("\"%s\" is not a Flipper Zero music file's header (Filetype: Flipper Music "
                      "Format, then Version: 0)"),
                    t);
    case Kind::kFlipperMissing:
      return Format(_("no \"%s: \" line with a value where the Flipper Zero's player looks for it "
                      "(Filetype, Version, BPM, Duration, Octave, then Notes)"),
                    t);
    case Kind::kFlipperValue:
      return Format(_("\"%s\" is not what the Flipper Zero's player reads after a key (a space, "
                      "then a whole number; BPM from 1)"),
                    t);
    case Kind::kFlipperNote:
      return Format(_("\"%s\" is not a note the Flipper Zero's player takes (such as 8C#5., 4P or "
                      "A: lengths 1 to 128, octaves 1 to 16)"),
                    t);
    case Kind::kFlipperPastNote:
      return Format(_("\"%s\" follows a note and the Flipper Zero's player skips it (a comma left "
                      "out, or a dot before the octave: 8C6. plays as written)"),
                    t);
    case Kind::kFlipperUnheld:
      return Format(_("\"%s\" plays on the Flipper Zero but is no note of a melody here (lengths "
                      "1, 2, 4 and so on to 128 or, as triplets, 3, 6 and so on to 96; one dot)"),
                    t);
    // Said with their byte (ReportReadError), or by their outcome.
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

void ReportReadError(const char* input, const Melody& melody, const TextError& error,
                     bool located) {
  if (ReportMidiError(input, error)) return;
  using Kind = TextError::Kind;
  if (error.kind == Kind::kOttCommand || error.kind == Kind::kOttSongType ||
      error.kind == Kind::kOttInstruction || error.kind == Kind::kOttTruncated) {
    // A binary file: the byte where it goes wrong, counted from 0, and
    // that byte when there is one.
    const char* why = error.kind == Kind::kOttCommand    ? _("not a ringing tone command")
                      : error.kind == Kind::kOttSongType ? _("a song type other than basic")
                      : error.kind == Kind::kOttTruncated
                          ? _("the bytes end inside the tune")
                          : _("an instruction the format does not define");
    if (error.token.empty()) {
      Message(0, _("%s, byte %zu: not a Smart Messaging ringing tone that is read (%s)"), input,
              error.offset, why);
    } else {
      Message(0, _("%s, byte %zu: %s: not a Smart Messaging ringing tone that is read (%s)"), input,
              error.offset, ShownToken(error.token).c_str(), why);
    }
    return;
  }
  const std::string text = ReadErrorText(error);
  if (text.empty()) return;
  const unsigned long long line = LineOf(melody, error.line);
  const std::size_t column = CharacterColumn(melody.text, error);
  if (located) {
    LocatedError(input, line, column, "%s", text.c_str());
  } else {
    // TRANSLATORS: where a melody could not be read, then why.
    Message(0, _("%s, line %llu, column %zu: %s"), input, line, column, text.c_str());
  }
  // A collection of ringtones read as one melody.
  const bool rtttl = error.kind == Kind::kRtttlSections || error.kind == Kind::kRtttlSetting ||
                     error.kind == Kind::kRtttlNote;
  if (rtttl && SeveralRtttlLines(melody.text)) {
    if (located) {
      LocatedNote(input, line, column,
                  _("%s holds an RTTTL melody on each line: did you mean --lines?"), input);
    } else {
      Message(0, _("%s holds an RTTTL melody on each line: did you mean --lines?"), input);
    }
  }
}

namespace {

// The line and the column, in characters, of `offset` in the text of
// `melody`.
std::pair<unsigned long long, std::size_t> PlaceOf(const Melody& melody, std::size_t offset) {
  const TextError place = TextErrorAt(melody.text, offset, 0, TextError::Kind::kNone);
  return {LineOf(melody, place.line), CharacterColumn(melody.text, place)};
}

// Says a remark that tells where the first of what it counts is: the line
// and column of a text, or the byte of a file (an iMelody's, a ringing
// tone's). False for any other.
bool ReportPlacedRemark(const char* input, const Melody& melody, const ReadRemark& remark) {
  if (remark.offset == kNoOffset) return false;
  const unsigned long count = static_cast<unsigned long>(remark.count);
  const char* format = nullptr;  // after the line and column, the count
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
      const auto [line, column] = PlaceOf(melody, remark.offset);
      Warning(_("%s, line %llu, column %zu: BEAT is not a tempo from %d to %d, the player's %d "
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
      Warning(
          TranslatePlural("%s, byte %zu: %d repeated pattern played once",
                          "%s, byte %zu: %d repeated patterns played once, the first here", count),
          input, remark.offset, remark.count);
      return true;
    case ReadRemark::Kind::kTempoChangesIgnored:
      Warning(TranslatePlural("%s, byte %zu: %d change of tempo left out, the first tempo kept",
                              "%s, byte %zu: %d changes of tempo left out, the first tempo kept; "
                              "the first here",
                              count),
              input, remark.offset, remark.count);
      return true;
    default:
      return false;
  }
  const auto [line, column] = PlaceOf(melody, remark.offset);
  Warning(format, input, line, column, remark.count);
  return true;
}

void ReportRemark(const char* input, unsigned long long line, const ReadRemark& remark) {
  const unsigned long count = static_cast<unsigned long>(remark.count);
  switch (remark.kind) {
    case ReadRemark::Kind::kEffectsSkipped:
      Warning(TranslatePlural("%s, line %llu: %d light or vibration command skipped",
                              "%s, line %llu: %d light or vibration commands skipped", count),
              input, line, remark.count);
      break;
    case ReadRemark::Kind::kVolumesSkipped:
      Warning(TranslatePlural("%s, line %llu: %d volume change skipped",
                              "%s, line %llu: %d volume changes skipped", count),
              input, line, remark.count);
      break;
    case ReadRemark::Kind::kEndlessRepeats:
      Warning(TranslatePlural("%s, line %llu: %d endless repeat played once",
                              "%s, line %llu: %d endless repeats played once", count),
              input, line, remark.count);
      break;
    case ReadRemark::Kind::kRepeats:
      Warning(TranslatePlural("%s, line %llu: %d repeat \"(...@n)\" played once and then n times "
                              "again, as Android plays it; some players play it n times in all",
                              "%s, line %llu: %d repeats \"(...@n)\" played once and then n times "
                              "again, as Android plays them; some players play them n times in all",
                              count),
              input, line, remark.count);
      break;
    case ReadRemark::Kind::kBeatIgnored:
      Warning(_("%s, line %llu: BEAT is not a tempo from %d to %d, the player's %d used"), input,
              line, kImelodyMinTempo, kImelodyMaxTempo, kImelodyDefaultTempo);
      break;
    case ReadRemark::Kind::kReadDifferently:
      Warning(TranslatePlural(
                  "%s, line %llu: %d note sounds in another octave in players that take an octave "
                  "prefix for one note only (gammu), the first at line %zu, column %zu",
                  "%s, line %llu: %d notes sound in another octave in players that take an octave "
                  "prefix for one note only (gammu), the first at line %zu, column %zu",
                  count),
              input, line, remark.count, remark.line, remark.column);
      break;
    case ReadRemark::Kind::kLoopsIgnored:
      Warning(TranslatePlural("%s, line %llu: %d repeated pattern played once",
                              "%s, line %llu: %d repeated patterns played once", count),
              input, line, remark.count);
      break;
    case ReadRemark::Kind::kTempoChangesIgnored:
      Warning(TranslatePlural("%s, line %llu: %d change of tempo left out, the first tempo kept",
                              "%s, line %llu: %d changes of tempo left out, the first tempo kept",
                              count),
              input, line, remark.count);
      break;
    case ReadRemark::Kind::kSharpsBefore:
      Warning(TranslatePlural("%s, line %llu, column %zu: %d sharp written before its letter "
                              "(\"#f\") read as after it (\"f#\")",
                              "%s, line %llu, column %zu: %d sharps written before their letter "
                              "(\"#f\") read as after it (\"f#\"), the first here",
                              count),
              input, line + remark.line - 1, remark.column, remark.count);
      break;
    case ReadRemark::Kind::kSharpsUnderscored:
      Warning(TranslatePlural("%s, line %llu, column %zu: %d sharp written \"_\" (\"f_\") read "
                              "as \"#\"",
                              "%s, line %llu, column %zu: %d sharps written \"_\" (\"f_\") read "
                              "as \"#\", the first here",
                              count),
              input, line + remark.line - 1, remark.column, remark.count);
      break;
    case ReadRemark::Kind::kStyleIgnored:
      Warning(_("%s, line %llu: the style s= left out, the notes are played as written"), input,
              line);
      break;
    case ReadRemark::Kind::kLoopsPlayedOnce:
      if (remark.count >= kRtttlMaxLoops) {
        Warning(_("%s, line %llu: l=%d asks to loop for ever; the melody is played once"), input,
                line, remark.count);
      } else {
        Warning(_("%s, line %llu: l=%d asks for loops; the melody is played once"), input, line,
                remark.count);
      }
      break;
  }
}

// "3 notes raised by an octave, 2 dotted notes shortened".
std::string Changes(const FitCounts& counts) {
  return FitChangesSaid(
      counts,
      [](const char* singular, const char* plural, unsigned long n) {
        return TranslatePlural(singular, plural, n);
      },
      _(", "));
}

}  // namespace

std::string ShownToken(std::string_view token) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (i == kShownTokenMaxBytes) {
      shown += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  return shown;
}

void ReportOutcomes(const std::vector<Outcome>& outcomes, const char* input, const Melody& melody) {
  const unsigned long long line = LineOf(melody, 1);
  for (const Outcome& outcome : outcomes) {
    std::visit(
        Overloaded{
            [&](const ReadFailed& failed_) {
              const ReadFailed* failed = &failed_;
              ReportReadError(input, melody, failed->error);
            },
            [&](const InputTooLong& too_long_) {
              const InputTooLong* too_long = &too_long_;
              if (too_long->bytes) {
                Message(0, _("%s: a file of %llu bytes, more than the %zu that are read"), input,
                        static_cast<unsigned long long>(too_long->length), too_long->max);
              } else {
                Message(
                    0,
                    _("%s, line %llu: melody of %llu characters, more than the %zu that are read"),
                    input, line, static_cast<unsigned long long>(too_long->length), too_long->max);
              }
            },
            [&](const MidiTaken& taken_) {
              const MidiTaken* taken = &taken_;
              ReportMidiTaken(input, *taken);
            },
            [&](const MidiNoMelody& none_) {
              const MidiNoMelody* none = &none_;
              ReportMidiNoMelody(input, *none);
            },
            [&](const FitChanged& fit_) {
              const FitChanged* fit = &fit_;
              const std::string changes = Changes(fit->counts);
              // Where the first note changed is, in a whole input.
              const bool several = fit->counts.changed > 1;
              if (fit->offset != kNoOffset && fit->bytes) {
                Warning(several ? _("%s, byte %zu: %s, the first here") : _("%s, byte %zu: %s"),
                        input, fit->offset, changes.c_str());
              } else if (fit->offset != kNoOffset) {
                const auto [at_line, column] = PlaceOf(melody, fit->offset);
                Warning(several ? _("%s, line %llu, column %zu: %s, the first here")
                                : _("%s, line %llu, column %zu: %s"),
                        input, at_line, column, changes.c_str());
              } else {
                Warning(_("%s, line %llu: %s"), input, line, changes.c_str());
              }
            },
            [&](const TempoBrought& tempo_) {
              const TempoBrought* tempo = &tempo_;
              Warning(_("%s, line %llu: tempo b=%d outside %d to %d, %d used"), input, line,
                      tempo->own, kMinTempo, kMaxTempo, tempo->used);
            },
            [&](const OutputTooLong& output_) {
              const OutputTooLong* output = &output_;
              Warning(
                  _("%s, line %llu: keypad text of %zu characters; the window converts only its "
                    "first %zu"),
                  input, line, output->chars, output->max);
            },
            [&](const OctavesShifted& shifted_) {
              const OctavesShifted* shifted = &shifted_;
              const OctaveShift& shift = shifted->shift;
              const int notes = shift.inside + shift.outside;
              if (shift.octaves == 0) {
                Warning(TranslatePlural(
                            "%s, line %llu: no shift by octaves brings more of its %d note "
                            "into the octaves played: the melody is left where it is",
                            "%s, line %llu: no shift by octaves brings more of its %d notes "
                            "into the octaves played: the melody is left where it is",
                            static_cast<unsigned long>(notes)),
                        input, line, notes);
              } else {
                const int octaves = shift.octaves < 0 ? -shift.octaves : shift.octaves;
                Warning(TranslatePlural(
                            "%s, line %llu: the whole melody moved by %+d octave: %d of its "
                            "%d notes in the octaves played",
                            "%s, line %llu: the whole melody moved by %+d octaves: %d of its "
                            "%d notes in the octaves played",
                            static_cast<unsigned long>(octaves)),
                        input, line, shift.octaves, shift.inside, notes);
              }
            },
            [&](const PhoneCut& cut_) {
              const PhoneCut* cut = &cut_;
              const std::string phone(cut->phone);
              const unsigned long dropped = static_cast<unsigned long>(cut->dropped);
              if (!cut->text) {
                Warning(TranslatePlural(
                            "%s, line %llu: %zu notes, %s holds %zu: the last %d dropped",
                            "%s, line %llu: %zu notes, %s holds %zu: the last %d dropped", dropped),
                        input, line, cut->size, phone.c_str(), cut->max, cut->dropped);
              } else if (cut->bytes) {
                Warning(TranslatePlural(
                            "%s, line %llu: %zu bytes, %s takes %zu: the last %d note dropped",
                            "%s, line %llu: %zu bytes, %s takes %zu: the last %d notes dropped",
                            dropped),
                        input, line, cut->size, phone.c_str(), cut->max, cut->dropped);
              } else {
                Warning(
                    TranslatePlural(
                        "%s, line %llu: %zu characters, %s takes %zu: the last %d note dropped",
                        "%s, line %llu: %zu characters, %s takes %zu: the last %d notes dropped",
                        dropped),
                    input, line, cut->size, phone.c_str(), cut->max, cut->dropped);
              }
            },
            [&](const PhoneTempo& tempo_) {
              const PhoneTempo* tempo = &tempo_;
              Warning(_("%s, line %llu: tempo %d, which %s does not play: %d used"), input, line,
                      tempo->own, std::string(tempo->phone).c_str(), tempo->used);
            },
            [&](const NameChanged& changed_) {
              const NameChanged* changed = &changed_;
              Warning(
                  _("%s, line %llu: name \"%s\" written as \"%s\", as the output notation writes "
                    "names"),
                  input, line, ShownName(changed->given).c_str(),
                  ShownName(changed->written).c_str());
            },
            [&](const PhoneName& name_) {
              const PhoneName* name = &name_;
              Warning(_("%s, line %llu: name of %zu characters cut to the %zu that %s takes"),
                      input, line, name->length, name->max, std::string(name->phone).c_str());
            },
            [&](const NoNotes&) {
              Warning(_("%s, line %llu: no note or rest, the RTTTL line is left empty"), input,
                      line);
            },
            [&](const Remarked& remarked_) {
              const Remarked* remarked = &remarked_;
              if (!ReportPlacedRemark(input, melody, remarked->remark))
                ReportRemark(input, line, remarked->remark);
            },
            [&](const TempoWritten& tempo_written_) {
              const TempoWritten* tempo_written = &tempo_written_;
              Warning(_("%s, line %llu: tempo %d written as %d, the nearest that the output "
                        "notation has"),
                      input, line, tempo_written->own, tempo_written->used);
            },
            [&](const WriteFailed& unwritten_) {
              const WriteFailed* unwritten = &unwritten_;
              Message(
                  0,
                  _("%s, line %llu: %zu notes and rests, too many for the output notation: nothing "
                    "written"),
                  input, line, unwritten->notes);
            }},
        outcome);
  }
}

}  // namespace quavix
