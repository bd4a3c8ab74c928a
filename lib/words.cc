#include "lib/words.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <variant>

#include "cli/catalogue.h"
#include "converter/melody.h"
#include "notation/imelody.h"
#include "melody/said.h"
#include "notation/midi_reader.h"
#include "notation/midi_voice.h"
#include "notation/rtttl.h"

namespace quavix::library {

// The messages are those of quavix-convert, marked as its sources mark them
// so that xgettext finds them here as well; `words` is the catalogue of the
// function at hand.
#define _(text) words.Translate(text)
#define TranslatePlural(singular, plural, n) words.Plural(singular, plural, n)

namespace {

constexpr std::size_t kShownTokenMaxBytes = 40;

bool IsFrench(std::string_view language) {
  return language.substr(0, 2) == "fr" &&
         (language.size() == 2 || std::strchr("_-.@:", language[2]) != nullptr);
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

// The lines said, one after the other.
class Said {
 public:
  explicit Said(bool* error) : error_(error) {}
  // An error, formatted as printf formats.
  void Error(const std::string& line) {
    *error_ = true;
    Add(line);
  }
  void Warn(const std::string& line) { Add(line); }
  std::string text() const { return text_; }

 private:
  void Add(const std::string& line) {
    if (!text_.empty()) text_ += '\n';
    text_ += line;
  }
  bool* error_;
  std::string text_;
};

using Kind = TextError::Kind;

bool MidiFileError(const char* input, const TextError& error, const Words& words, Said* said) {
  const char* format = nullptr;
  switch (error.kind) {
    case Kind::kMidiNotMidi:
      format = _("%s, byte %zu: not a Standard MIDI File (it does not start with \"MThd\")");
      break;
    case Kind::kMidiTooLarge:
      said->Error(Format(_("%s: a MIDI file of more than the %zu bytes that are read"), input,
                         kMidiMaxBytes));
      return true;
    case Kind::kMidiHeader:
      format = _("%s, byte %zu: the MIDI file's header is not valid");
      break;
    case Kind::kMidiFormat:
      said->Error(Format(_("%s, byte %zu: MIDI format %s is not read, only formats 0 and 1 "
                           "(format 2 holds separate songs)"),
                         input, error.offset, error.token.c_str()));
      return true;
    case Kind::kMidiDivision:
      said->Error(Format(_("%s, byte %zu: time in SMPTE frames (%s a second) is not read, only "
                           "ticks a quarter note"),
                         input, error.offset, error.token.c_str()));
      return true;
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
      return false;
  }
  said->Error(Format(format, input, error.offset));
  return true;
}

void ReadError(const char* input, std::string_view text, const TextError& error, const Words& words,
               Said* said) {
  if (MidiFileError(input, error, words, said)) return;
  const char* format = nullptr;
  switch (error.kind) {
    case Kind::kSendoToken:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not a Sendo note or rest (such as 4c2, "
            "2#d3 or 8-)");
      break;
    case Kind::kRtttlSections:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not an RTTTL melody "
            "(NAME:d=4,o=5,b=125:NOTES)");
      break;
    case Kind::kRtttlSetting: {
      // The lengths that the RTTTL reader takes, as words write a list.
      std::string lengths;
      for (int length = 1; length <= kShortestLength; length *= 2) {
        if (length > 1) lengths += length == kShortestLength ? _(" or ") : _(", ");
        lengths += std::to_string(length);
      }
      said->Error(Format(
          _("%s, line %llu, column %zu: \"%s\" is not an RTTTL setting (d=%s, o=%d to %d, "
            "b=tempo)"),
          input, static_cast<unsigned long long>(error.line), CharacterColumn(text, error),
          ShownToken(error.token).c_str(), lengths.c_str(), kRtttlMinOctave, kRtttlMaxOctave));
      break;
    }
    case Kind::kComposerNote:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not a Nokia Composer note or rest (such as "
            "4c1, 8.#a2 or 16-)");
      break;
    case Kind::kComposerKeys:
      format =
          _("%s, line %llu, column %zu: \"%s\" are not keys the Nokia Composer takes (such as "
            "788, 1* or 4#9: lengths from 1 to 32, no # on 0, 3 or 7)");
      break;
    case Kind::kImelodyBegin:
      format = _("%s, line %llu, column %zu: \"%s\" is not an iMelody (BEGIN:IMELODY first)");
      break;
    case Kind::kImelodyVersion:
      format = _("%s, line %llu, column %zu: \"%s\" is not an iMelody version (1.0 or 1.2)");
      break;
    case Kind::kImelodyNoMelody:
      format = _("%s, line %llu, column %zu: \"%s\" comes before any MELODY: line");
      break;
    case Kind::kImelodyNoEnd:
      format = _("%s, line %llu, column %zu: \"%s\" is not the END:IMELODY line");
      break;
    case Kind::kImelodyNote:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not an iMelody note or rest (such as *5#c3., "
            "e2 or r1)");
      break;
    case Kind::kImelodyRepeat:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not an iMelody repeat (\"( ... @n)\", not "
            "nested)");
      break;
    case Kind::kImelodyTooLong:
      // The limit, and the notes the melody makes when they can be counted.
      if (error.count != 0) {
        said->Error(Format(_("%s, line %llu, column %zu: \"%s\" makes %llu notes and rests, more "
                             "than the %zu that are read"),
                           input, static_cast<unsigned long long>(error.line),
                           CharacterColumn(text, error), ShownToken(error.token).c_str(),
                           static_cast<unsigned long long>(error.count), kImelodyMaxNotes));
      } else {
        said->Error(Format(_("%s, line %llu, column %zu: \"%s\" makes more notes and rests than "
                             "the %zu that are read"),
                           input, static_cast<unsigned long long>(error.line),
                           CharacterColumn(text, error), ShownToken(error.token).c_str(),
                           kImelodyMaxNotes));
      }
      return;
    case Kind::kOttCommand:
    case Kind::kOttSongType:
    case Kind::kOttInstruction:
    case Kind::kOttTruncated: {
      const char* why = error.kind == Kind::kOttCommand    ? _("not a ringing tone command")
                        : error.kind == Kind::kOttSongType ? _("a song type other than basic")
                        : error.kind == Kind::kOttTruncated
                            ? _("the bytes end inside the tune")
                            : _("an instruction the format does not define");
      if (error.token.empty()) {
        said->Error(Format(_("%s, byte %zu: not a Smart Messaging ringing tone that is read (%s)"),
                           input, error.offset, why));
      } else {
        said->Error(
            Format(_("%s, byte %zu: %s: not a Smart Messaging ringing tone that is read (%s)"),
                   input, error.offset, ShownToken(error.token).c_str(), why));
      }
      return;
    }
    case Kind::kFlipperHeader:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not a Flipper Zero music file's header "
            "(Filetype: Flipper Music Format, then Version: 0)");
      break;
    case Kind::kFlipperMissing:
      format =
          _("%s, line %llu, column %zu: no \"%s: \" line with a value where the Flipper Zero's "
            "player looks for it (Filetype, Version, BPM, Duration, Octave, then Notes)");
      break;
    case Kind::kFlipperValue:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not what the Flipper Zero's player reads "
            "after a key (a space, then a whole number; BPM from 1)");
      break;
    case Kind::kFlipperNote:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not a note the Flipper Zero's player takes "
            "(such as 8C#5., 4P or A: lengths 1 to 128, octaves 1 to 16)");
      break;
    case Kind::kFlipperPastNote:
      format =
          _("%s, line %llu, column %zu: \"%s\" follows a note and the Flipper Zero's player "
            "skips it (a comma left out, or a dot before the octave: 8C6. plays as written)");
      break;
    case Kind::kFlipperUnheld:
      format =
          _("%s, line %llu, column %zu: \"%s\" plays on the Flipper Zero but is no note of a "
            "melody here (lengths 1, 2, 4 and so on to 128 or, as triplets, 3, 6 and so on to "
            "96; one dot)");
      break;
    case Kind::kRtttlNote:
    default:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not an RTTTL note (such as 8c#6, 4.p or "
            "2h)");
      break;
  }
  if (format != nullptr) {
    said->Error(Format(format, input, static_cast<unsigned long long>(error.line),
                       CharacterColumn(text, error), ShownToken(error.token).c_str()));
  }
  const bool rtttl = error.kind == Kind::kRtttlSections || error.kind == Kind::kRtttlSetting ||
                     error.kind == Kind::kRtttlNote;
  if (rtttl && SeveralRtttlLines(text)) {
    said->Error(Format(_("%s holds an RTTTL melody on each line: did you mean --lines?"), input));
  }
}

// The words of a remark that tells where the first of what it counts is,
// as quavix-convert says them (cli/outcomes.cc); empty for any other.
std::string PlacedRemark(const char* input, std::string_view text, const ReadRemark& remark,
                         const Words& words) {
  if (remark.offset == kNoOffset) return {};
  const unsigned long count = static_cast<unsigned long>(remark.count);
  const char* format = nullptr;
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
      const TextError place = TextErrorAt(text, remark.offset, 0, TextError::Kind::kNone);
      return Format(_("%s, line %llu, column %zu: BEAT is not a tempo from %d to %d, the "
                      "player's %d used"),
                    input, static_cast<unsigned long long>(place.line),
                    CharacterColumn(text, place), kImelodyMinTempo, kImelodyMaxTempo,
                    kImelodyDefaultTempo);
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
      return Format(TranslatePlural("%s, byte %zu: %d repeated pattern played once",
                                    "%s, byte %zu: %d repeated patterns played once, the first "
                                    "here",
                                    count),
                    input, remark.offset, remark.count);
    case ReadRemark::Kind::kTempoChangesIgnored:
      return Format(TranslatePlural("%s, byte %zu: %d change of tempo left out, the first tempo "
                                    "kept",
                                    "%s, byte %zu: %d changes of tempo left out, the first tempo "
                                    "kept; the first here",
                                    count),
                    input, remark.offset, remark.count);
    default:
      return {};
  }
  const TextError place = TextErrorAt(text, remark.offset, 0, TextError::Kind::kNone);
  return Format(format, input, static_cast<unsigned long long>(place.line),
                CharacterColumn(text, place), remark.count);
}

std::string Remark(const char* input, unsigned long long line, const ReadRemark& remark,
                   const Words& words) {
  const unsigned long count = static_cast<unsigned long>(remark.count);
  switch (remark.kind) {
    case ReadRemark::Kind::kEffectsSkipped:
      return Format(TranslatePlural("%s, line %llu: %d light or vibration command skipped",
                                    "%s, line %llu: %d light or vibration commands skipped", count),
                    input, line, remark.count);
    case ReadRemark::Kind::kVolumesSkipped:
      return Format(TranslatePlural("%s, line %llu: %d volume change skipped",
                                    "%s, line %llu: %d volume changes skipped", count),
                    input, line, remark.count);
    case ReadRemark::Kind::kEndlessRepeats:
      return Format(TranslatePlural("%s, line %llu: %d endless repeat played once",
                                    "%s, line %llu: %d endless repeats played once", count),
                    input, line, remark.count);
    case ReadRemark::Kind::kRepeats:
      return Format(
          TranslatePlural("%s, line %llu: %d repeat \"(...@n)\" played once and then n times "
                          "again, as Android plays it; some players play it n times in all",
                          "%s, line %llu: %d repeats \"(...@n)\" played once and then n times "
                          "again, as Android plays them; some players play them n times in all",
                          count),
          input, line, remark.count);
    case ReadRemark::Kind::kBeatIgnored:
      return Format(_("%s, line %llu: BEAT is not a tempo from %d to %d, the player's %d used"),
                    input, line, kImelodyMinTempo, kImelodyMaxTempo, kImelodyDefaultTempo);
    case ReadRemark::Kind::kReadDifferently:
      return Format(
          TranslatePlural(
              "%s, line %llu: %d note sounds in another octave in players that take an octave "
              "prefix for one note only (gammu), the first at line %zu, column %zu",
              "%s, line %llu: %d notes sound in another octave in players that take an octave "
              "prefix for one note only (gammu), the first at line %zu, column %zu",
              count),
          input, line, remark.count, remark.line, remark.column);
    case ReadRemark::Kind::kLoopsIgnored:
      return Format(TranslatePlural("%s, line %llu: %d repeated pattern played once",
                                    "%s, line %llu: %d repeated patterns played once", count),
                    input, line, remark.count);
    case ReadRemark::Kind::kTempoChangesIgnored:
      return Format(TranslatePlural(
                        "%s, line %llu: %d change of tempo left out, the first tempo kept",
                        "%s, line %llu: %d changes of tempo left out, the first tempo kept", count),
                    input, line, remark.count);
    case ReadRemark::Kind::kSharpsBefore:
      return Format(TranslatePlural("%s, line %llu, column %zu: %d sharp written before its letter "
                                    "(\"#f\") read as after it (\"f#\")",
                                    "%s, line %llu, column %zu: %d sharps written before their "
                                    "letter (\"#f\") read as after it (\"f#\"), the first here",
                                    count),
                    input, line + remark.line - 1, remark.column, remark.count);
    case ReadRemark::Kind::kSharpsUnderscored:
      return Format(TranslatePlural("%s, line %llu, column %zu: %d sharp written \"_\" (\"f_\") "
                                    "read as \"#\"",
                                    "%s, line %llu, column %zu: %d sharps written \"_\" (\"f_\") "
                                    "read as \"#\", the first here",
                                    count),
                    input, line + remark.line - 1, remark.column, remark.count);
    case ReadRemark::Kind::kStyleIgnored:
      return Format(_("%s, line %llu: the style s= left out, the notes are played as written"),
                    input, line);
    case ReadRemark::Kind::kLoopsPlayedOnce:
      return remark.count >= kRtttlMaxLoops
                 ? Format(_("%s, line %llu: l=%d asks to loop for ever; the melody is played once"),
                          input, line, remark.count)
                 : Format(_("%s, line %llu: l=%d asks for loops; the melody is played once"), input,
                          line, remark.count);
  }
  return {};
}

// "3 notes raised by an octave, 2 dotted notes shortened".
std::string Changes(const FitCounts& counts, const Words& words) {
  return FitChangesSaid(
      counts,
      [&words](const char* singular, const char* plural, unsigned long n) {
        return words.Plural(singular, plural, n);
      },
      _(", "));
}

const char* VoiceName(MidiVoice voice) {
  switch (voice) {
    case MidiVoice::kLowest:
      return "lowest";
    case MidiVoice::kLatest:
      return "latest";
    case MidiVoice::kHighest:
    default:
      return "highest";
  }
}

void MidiNoMelodyWords(const char* input, const MidiNoMelody& none, const Words& words,
                       Said* said) {
  using Status = MidiMelody::Status;
  const MidiChoice& choice = none.choice;
  switch (none.status) {
    case Status::kNoTrack:
      said->Error(
          Format(TranslatePlural("%s: no track %d, the file has %zu (--list-tracks shows them)",
                                 "%s: no track %d, the file has %zu (--list-tracks shows them)",
                                 none.tracks),
                 input, choice.track, none.tracks));
      break;
    case Status::kOnlyPercussion:
      said->Error(Format(_("%s: the only notes are percussion, on channel 10; --channel=10 takes "
                           "them as a melody"),
                         input));
      break;
    default:
      if (choice.track != 0 && choice.channel != 0) {
        said->Error(
            Format(_("%s: no notes on channel %d of track %d (--list-tracks shows where they are)"),
                   input, choice.channel, choice.track));
      } else if (choice.track != 0) {
        said->Error(Format(_("%s: no notes in track %d (--list-tracks shows where they are)"),
                           input, choice.track));
      } else {
        said->Error(Format(_("%s: no notes on channel %d (--list-tracks shows where they are)"),
                           input, choice.channel));
      }
      break;
  }
}

void MidiTakenWords(const char* input, const MidiTaken& taken, const Words& words, Said* said) {
  const MidiMelody& melody = taken.melody;
  if (!melody.left_out.empty()) {
    int notes = 0;
    std::string left_out;
    for (const MidiLeftOut& part : melody.left_out) {
      notes += part.notes;
      if (!left_out.empty()) left_out += _(", ");
      left_out +=
          Format(TranslatePlural("%d of track %d (channel %d)", "%d of track %d (channel %d)",
                                 static_cast<unsigned long>(part.notes)),
                 part.notes, part.track, part.channel);
    }
    said->Warn(Format(
        TranslatePlural("%s: the melody of track %d, channel %d; %d note of the other tracks "
                        "and channels left out: %s",
                        "%s: the melody of track %d, channel %d; %d notes of the other tracks "
                        "and channels left out: %s",
                        static_cast<unsigned long>(notes)),
        input, melody.track, melody.channel, notes, left_out.c_str()));
  }
  if (melody.overlapped > 0) {
    said->Warn(
        Format(TranslatePlural("%s: %d note that sounded with others left out, to keep one line "
                               "(--voice=%s)",
                               "%s: %d notes that sounded with others left out, to keep one line "
                               "(--voice=%s)",
                               static_cast<unsigned long>(melody.overlapped)),
               input, melody.overlapped, VoiceName(taken.voice)));
  }
  if (melody.shortened > 0) {
    said->Warn(
        Format(TranslatePlural("%s: %d note cut short where the next one starts (--voice=%s)",
                               "%s: %d notes cut short where the next one starts (--voice=%s)",
                               static_cast<unsigned long>(melody.shortened)),
               input, melody.shortened, VoiceName(taken.voice)));
  }
  if (melody.moved > 0) {
    said->Warn(Format(
        TranslatePlural("%s: %d note moved by more than a 64th to a length from a whole to a "
                        "32nd",
                        "%s: %d notes moved by more than a 64th to lengths from a whole to a "
                        "32nd",
                        static_cast<unsigned long>(melody.moved)),
        input, melody.moved));
  }
  if (melody.long_rests > 0) {
    said->Warn(Format(TranslatePlural("%s: %d silence longer than four whole notes cut to four",
                                      "%s: %d silences longer than four whole notes cut to four",
                                      static_cast<unsigned long>(melody.long_rests)),
                      input, melody.long_rests));
  }
  if (melody.tempos_without_tempo > 0) {
    said->Warn(Format(
        TranslatePlural("%s: %d tempo event without a tempo (0 microseconds a quarter, or fewer "
                        "than 3 bytes) left out, the file's tempo read as %d",
                        "%s: %d tempo events without a tempo (0 microseconds a quarter, or fewer "
                        "than 3 bytes) left out, the file's tempo read as %d",
                        static_cast<unsigned long>(melody.tempos_without_tempo)),
        input, melody.tempos_without_tempo, melody.tune.tempo));
  }
  if (melody.tempo_changes > 0) {
    said->Warn(
        Format(TranslatePlural("%s: %d change of tempo not followed, the melody keeps its first "
                               "tempo (%d)",
                               "%s: %d changes of tempo not followed, the melody keeps its first "
                               "tempo (%d)",
                               static_cast<unsigned long>(melody.tempo_changes)),
               input, melody.tempo_changes, melody.tune.tempo));
  }
}

}  // namespace

Words::Words(const char* language) : french_(language != nullptr && IsFrench(language)) {}

const char* Words::Translate(const char* text) const {
  if (!french_) return text;
  for (std::size_t i = 0; i < kFrenchCatalogueSize; ++i) {
    if (std::strcmp(kFrenchCatalogue[i].original, text) == 0)
      return kFrenchCatalogue[i].translation;
  }
  return text;
}

const char* Words::Plural(const char* singular, const char* plural, unsigned long n) const {
  if (french_) {
    for (std::size_t i = 0; i < kFrenchCatalogueSize; ++i) {
      const CatalogueEntry& entry = kFrenchCatalogue[i];
      if (entry.original_plural != nullptr && std::strcmp(entry.original, singular) == 0)
        return n > 1 ? entry.translation_plural : entry.translation;
    }
  }
  return n == 1 ? singular : plural;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return text;
}

std::string CutWords(const char* input, unsigned long long line, unsigned long long length,
                     const Words& words) {
  return Format(_("%s, line %llu: melody of %llu characters, only the first %zu are converted"),
                input, line, length, kMelodyMaxChars);
}

std::size_t CharacterColumn(std::string_view text, const TextError& error) {
  if (error.column == 0 || error.offset > text.size() || error.offset + 1 < error.column) {
    return error.column;
  }
  const std::string_view before = text.substr(error.offset - (error.column - 1), error.column - 1);
  std::size_t characters = 0;
  for (const char c : before) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters + 1;
}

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

std::string OutcomeWords(const Outcome& outcome, const char* input, std::string_view text,
                         const Words& words, bool* error) {
  *error = false;
  Said said(error);
  const unsigned long long line = 1;
  if (const auto* failed = std::get_if<ReadFailed>(&outcome)) {
    ReadError(input, text, failed->error, words, &said);
  } else if (const auto* too_long = std::get_if<InputTooLong>(&outcome)) {
    if (too_long->bytes) {
      said.Error(Format(_("%s: a file of %llu bytes, more than the %zu that are read"), input,
                        static_cast<unsigned long long>(too_long->length), too_long->max));
    } else {
      said.Error(Format(_("%s, line %llu: melody of %llu characters, more than the %zu that are "
                          "read"),
                        input, line, static_cast<unsigned long long>(too_long->length),
                        too_long->max));
    }
  } else if (const auto* taken = std::get_if<MidiTaken>(&outcome)) {
    MidiTakenWords(input, *taken, words, &said);
  } else if (const auto* none = std::get_if<MidiNoMelody>(&outcome)) {
    MidiNoMelodyWords(input, *none, words, &said);
  } else if (const auto* fit = std::get_if<FitChanged>(&outcome)) {
    const std::string changes = Changes(fit->counts, words);
    // Where the first note changed is, in a whole input (cli/outcomes.cc).
    const bool several = fit->counts.changed > 1;
    if (fit->offset != kNoOffset && fit->bytes) {
      said.Warn(Format(several ? _("%s, byte %zu: %s, the first here") : _("%s, byte %zu: %s"),
                       input, fit->offset, changes.c_str()));
    } else if (fit->offset != kNoOffset) {
      const TextError place = TextErrorAt(text, fit->offset, 0, TextError::Kind::kNone);
      said.Warn(Format(several ? _("%s, line %llu, column %zu: %s, the first here")
                               : _("%s, line %llu, column %zu: %s"),
                       input, static_cast<unsigned long long>(place.line),
                       CharacterColumn(text, place), changes.c_str()));
    } else {
      said.Warn(Format(_("%s, line %llu: %s"), input, line, changes.c_str()));
    }
  } else if (const auto* tempo = std::get_if<TempoBrought>(&outcome)) {
    said.Warn(Format(_("%s, line %llu: tempo b=%d outside %d to %d, %d used"), input, line,
                     tempo->own, kMinTempo, kMaxTempo, tempo->used));
  } else if (const auto* output = std::get_if<OutputTooLong>(&outcome)) {
    said.Warn(Format(_("%s, line %llu: keypad text of %zu characters; the window converts only "
                       "its first %zu"),
                     input, line, output->chars, output->max));
  } else if (const auto* shifted = std::get_if<OctavesShifted>(&outcome)) {
    const OctaveShift& shift = shifted->shift;
    const int notes = shift.inside + shift.outside;
    if (shift.octaves == 0) {
      said.Warn(Format(TranslatePlural("%s, line %llu: no shift by octaves brings more of its %d "
                                       "note into the octaves played: the melody is left where "
                                       "it is",
                                       "%s, line %llu: no shift by octaves brings more of its %d "
                                       "notes into the octaves played: the melody is left where "
                                       "it is",
                                       static_cast<unsigned long>(notes)),
                       input, line, notes));
    } else {
      const int octaves = shift.octaves < 0 ? -shift.octaves : shift.octaves;
      said.Warn(Format(TranslatePlural("%s, line %llu: the whole melody moved by %+d octave: %d "
                                       "of its %d notes in the octaves played",
                                       "%s, line %llu: the whole melody moved by %+d octaves: %d "
                                       "of its %d notes in the octaves played",
                                       static_cast<unsigned long>(octaves)),
                       input, line, shift.octaves, shift.inside, notes));
    }
  } else if (const auto* cut = std::get_if<PhoneCut>(&outcome)) {
    const std::string phone(cut->phone);
    const unsigned long dropped = static_cast<unsigned long>(cut->dropped);
    if (!cut->text) {
      said.Warn(Format(
          TranslatePlural("%s, line %llu: %zu notes, %s holds %zu: the last %d dropped",
                          "%s, line %llu: %zu notes, %s holds %zu: the last %d dropped", dropped),
          input, line, cut->size, phone.c_str(), cut->max, cut->dropped));
    } else if (cut->bytes) {
      said.Warn(Format(
          TranslatePlural("%s, line %llu: %zu bytes, %s takes %zu: the last %d note dropped",
                          "%s, line %llu: %zu bytes, %s takes %zu: the last %d notes dropped",
                          dropped),
          input, line, cut->size, phone.c_str(), cut->max, cut->dropped));
    } else {
      said.Warn(Format(
          TranslatePlural("%s, line %llu: %zu characters, %s takes %zu: the last %d note dropped",
                          "%s, line %llu: %zu characters, %s takes %zu: the last %d notes dropped",
                          dropped),
          input, line, cut->size, phone.c_str(), cut->max, cut->dropped));
    }
  } else if (const auto* phone_tempo = std::get_if<PhoneTempo>(&outcome)) {
    said.Warn(Format(_("%s, line %llu: tempo %d, which %s does not play: %d used"), input, line,
                     phone_tempo->own, std::string(phone_tempo->phone).c_str(), phone_tempo->used));
  } else if (const auto* changed = std::get_if<NameChanged>(&outcome)) {
    said.Warn(Format(_("%s, line %llu: name \"%s\" written as \"%s\", as the output notation "
                       "writes names"),
                     input, line, changed->given.c_str(), changed->written.c_str()));
  } else if (const auto* name = std::get_if<PhoneName>(&outcome)) {
    said.Warn(Format(_("%s, line %llu: name of %zu characters cut to the %zu that %s takes"), input,
                     line, name->length, name->max, std::string(name->phone).c_str()));
  } else if (std::holds_alternative<NoNotes>(outcome)) {
    said.Warn(
        Format(_("%s, line %llu: no note or rest, the RTTTL line is left empty"), input, line));
  } else if (const auto* remarked = std::get_if<Remarked>(&outcome)) {
    const std::string placed = PlacedRemark(input, text, remarked->remark, words);
    said.Warn(!placed.empty() ? placed : Remark(input, line, remarked->remark, words));
  } else if (const auto* written = std::get_if<TempoWritten>(&outcome)) {
    said.Warn(Format(_("%s, line %llu: tempo %d written as %d, the nearest that the output "
                       "notation has"),
                     input, line, written->own, written->used));
  } else if (const auto* unwritten = std::get_if<WriteFailed>(&outcome)) {
    said.Error(Format(_("%s, line %llu: %zu notes and rests, too many for the output notation: "
                        "nothing written"),
                      input, line, unwritten->notes));
  }
  return said.text();
}

}  // namespace quavix::library
