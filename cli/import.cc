/*
 * Reads a melody from keypad, Sendo or RTTTL text into notes and writes them in an output
 * notation. ReadInNotation comes first and fills a ReadMelody; TempoOf and NameOf then choose
 * between the settings and what an RTTTL melody said of itself, and WrittenIn takes their results.
 * The converted keypad text is kept as a view, so what it points to must live until WrittenIn has
 * copied it. Failures are reported where they are found and come back as false, while changes to a
 * melody are warnings.
 */
#include "cli/import.h"

#include <algorithm>
#include <cstdio>

#include "cli/message.h"
#include "converter/melody.h"
#include "melody/fit.h"
#include "notation/keypad.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

// Counts bytes of the token, not characters shown: 40 bytes written as \xNN make 160 characters
// before the dots. A token of exactly 40 bytes is shown whole, without dots.
constexpr std::size_t kShownTokenMaxBytes = 40;

unsigned long long LineOf(const Melody& melody, std::size_t line_in_text) {
  return static_cast<unsigned long long>(melody.line + line_in_text - 1);
}

}  // namespace

void ReportReadError(const char* input, const Melody& melody, const TextError& error) {
  // Whatever the kind of error, the format is given the same arguments in the same order: input,
  // line, column, token. A new text or a translation must keep to their types.
  const char* format = nullptr;
  switch (error.kind) {
    case TextError::Kind::kSendoToken:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not a Sendo note or rest (such as 4c2, "
            "2#d3 or 8-)");
      break;
    case TextError::Kind::kRtttlSections:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not an RTTTL melody "
            "(NAME:d=4,o=5,b=125:NOTES)");
      break;
    case TextError::Kind::kRtttlSetting:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not an RTTTL setting (d=1 to 32, o=4 to 7, "
            "b=tempo)");
      break;
    case TextError::Kind::kRtttlNote:
    // The other notations are not read here.
    default:
      format =
          _("%s, line %llu, column %zu: \"%s\" is not an RTTTL note (such as 8c#6, 4.p or "
            "2h)");
      break;
  }
  Message(0, format, input, LineOf(melody, error.line), error.column,
          ShownToken(error.token).c_str());
}

namespace {

// "3 notes raised by an octave, 2 dotted notes shortened".
std::string Changes(const FitCounts& counts) {
  struct Heading {
    int count;
    const char* text;
  };
  const Heading headings[] = {
      {counts.wholes, TranslatePlural("%d whole note played as a half note",
                                      "%d whole notes played as half notes", counts.wholes)},
      {counts.shorts, TranslatePlural("%d sixteenth or thirty-second note played as an eighth note",
                                      "%d sixteenth or thirty-second notes played as eighth notes",
                                      counts.shorts)},
      {counts.dotted,
       TranslatePlural("%d dotted note shortened", "%d dotted notes shortened", counts.dotted)},
      {counts.raised, TranslatePlural("%d note raised by an octave", "%d notes raised by an octave",
                                      counts.raised)},
      {counts.lowered, TranslatePlural("%d note lowered by an octave",
                                       "%d notes lowered by an octave", counts.lowered)},
      {counts.triplets,
       TranslatePlural("%d note of a triplet played at its plain length",
                       "%d notes of a triplet played at their plain length", counts.triplets)},
  };
  std::string text;
  for (const Heading& heading : headings) {
    // Kinds of change that did not occur are left out, and the separator goes in only once there
    // is text before it, so two kinds give "A, B" with no comma at either end.
    if (heading.count == 0) continue;
    if (!text.empty()) text += _(", ");
    char part[200];
    // The heading's text is itself the format, so it must take one int and nothing else. A part
    // longer than 199 bytes would be cut, not overflow the buffer.
    std::snprintf(part, sizeof part, heading.text, heading.count);
    text += part;
  }
  return text;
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
    // Unsigned, because a plain char may be negative from 0x80 on, and the shift below would then
    // index outside kHex.
    const unsigned char c = static_cast<unsigned char>(token[i]);
    // The backslash is escaped too, as \x5C, so that a \x in the result can only come from an
    // escaped byte and not from the token's own text.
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

bool ReadInNotation(InputNotation from, const char* input, const Melody& melody, ReadMelody* read) {
  if (from != InputNotation::kAlcatel && melody.length > kImportMaxChars) {
    Message(0, _("%s, line %llu: melody of %llu characters, more than the %zu that are read"),
            input, LineOf(melody, 1), static_cast<unsigned long long>(melody.length),
            kImportMaxChars);
    return false;
  }
  switch (from) {
    case InputNotation::kAlcatel: {
      // The converted text is kept beside the notes so that Sendo output can give it back as it
      // is; the notes read from it serve the other formats.
      read->converted = ConvertMelody(melody.text);
      TuneRead notes = ReadSendo(read->converted);
      if (!notes.ok()) {
        // Cannot happen: the converter writes only what the reader reads.
        Message(0, _("%s, line %llu: internal error, the converted melody cannot be played"), input,
                LineOf(melody, 1));
        return false;
      }
      read->notes = std::move(notes.tune.notes);
      return true;
    }
    case InputNotation::kSendo: {
      TuneRead sendo = ReadSendo(melody.text);
      if (!sendo.ok()) {
        ReportReadError(input, melody, sendo.error);
        return false;
      }
      // Sendo notes are passed on as read; FitToPhones is called for RTTTL alone.
      read->notes = std::move(sendo.tune.notes);
      return true;
    }
    case InputNotation::kRtttl: {
      TuneRead rtttl = ReadRtttl(melody.text);
      if (!rtttl.ok()) {
        ReportReadError(input, melody, rtttl.error);
        return false;
      }
      FittedMelody fitted = FitToPhones(rtttl.tune.notes);
      // One warning, placed at the melody's first line, gathers all its changes; a melody that
      // already fits gives none.
      if (fitted.counts.changed > 0) {
        Warning(_("%s, line %llu: %s"), input, LineOf(melody, 1), Changes(fitted.counts).c_str());
      }
      read->notes = std::move(fitted.notes);
      read->rtttl_name = std::move(rtttl.tune.name);
      read->rtttl_tempo = rtttl.tune.tempo;
      return true;
    }
  }
  return false;
}

std::string WrittenIn(OutputFormat format, const char* input, const Melody& melody,
                      const ReadMelody& read, std::string_view name, int bpm) {
  switch (format) {
    case OutputFormat::kSendo:
      // A null pointer, not an empty text, tells that nothing was converted: a melody whose
      // conversion is empty still has its own text, while one read from Sendo or RTTTL leaves the
      // view as constructed and is written from its notes.
      return read.converted.data() != nullptr ? std::string(read.converted) : SendoText(read.notes);
    case OutputFormat::kRtttl:
      // RTTTL has no melody without a note: an empty line keeps the lines
      // in step with the input's.
      if (read.notes.empty()) {
        Warning(_("%s, line %llu: no note or rest, the RTTTL line is left empty"), input,
                LineOf(melody, 1));
        return {};
      }
      return RtttlLine(name, read.notes, bpm);
    case OutputFormat::kAlcatel: {
      std::string keypad = KeypadText(read.notes);
      // This only warns: the text is returned whole, past what the window takes.
      if (keypad.size() > kMelodyMaxChars) {
        Warning(_("%s, line %llu: keypad text of %zu characters; the window converts only its "
                  "first %zu"),
                input, LineOf(melody, 1), keypad.size(), kMelodyMaxChars);
      }
      return keypad;
    }
  }
  return {};
}

int TempoOf(const Settings& settings, const char* input, const Melody& melody,
            const ReadMelody& read) {
  // A tempo of 0 means that the melody gave none. The tempo of the settings is returned as it is;
  // only the melody's own goes through the clamp below.
  if (settings.tempo_given || read.rtttl_tempo == 0) return settings.tempo;
  const int bpm = std::clamp(read.rtttl_tempo, kMinTempo, kMaxTempo);
  if (bpm != read.rtttl_tempo) {
    Warning(_("%s, line %llu: tempo b=%d outside %d to %d, %d used"), input, LineOf(melody, 1),
            read.rtttl_tempo, kMinTempo, kMaxTempo, bpm);
  }
  return bpm;
}

std::string NameOf(const Settings& settings, const char* path, const ReadMelody& read) {
  // An RTTTL name of which RTTTL keeps nothing gives the fallback name.
  const std::string own = RtttlName(read.rtttl_name);
  // RtttlName("") is the fallback name. When `own` equals it, the melody's name counts only if it
  // was written exactly so; otherwise nothing of it was kept and MelodyName chooses. A name in the
  // settings skips the melody's own in any case.
  if (settings.name.empty() && (own != RtttlName("") || read.rtttl_name == own)) return own;
  return MelodyName(settings.name, path);
}

}  // namespace quavix
