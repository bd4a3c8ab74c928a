/*
 * Turns converted Sendo text into Note values and works out their pitch and duration. ReadNotes
 * walks the text byte by byte and hands the first byte that does not fit to Failure, which builds
 * a new result, so notes read before the error are not returned. SemitoneOf serves twice: its -1
 * rejects a letter while reading, and its semitone feeds MidiNumber, on which FrequencyHz builds.
 */
#include "sound/notes.h"

#include <algorithm>
#include <cmath>

namespace quavix {

int SemitoneOf(char letter) {
  switch (letter) {
    case 'c':
      return 0;
    case 'd':
      return 2;
    case 'e':
      return 4;
    case 'f':
      return 5;
    case 'g':
      return 7;
    case 'a':
      return 9;
    case 'b':
      return 11;
    default:
      return -1;
  }
}

TextError TextErrorAt(std::string_view text, std::size_t at, std::size_t length,
                      TextError::Kind kind) {
  TextError error;
  error.kind = kind;
  const std::string_view before = text.substr(0, at);
  const std::size_t newline = before.rfind('\n');
  error.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  error.column = newline == std::string_view::npos ? at + 1 : at - newline;
  error.token = std::string(text.substr(at, length));
  return error;
}

namespace {

std::string Shown(std::string_view text, std::size_t at) {
  if (at >= text.size()) return "la fin du texte";
  const unsigned char c = static_cast<unsigned char>(text[at]);
  // A single byte of a multi-byte UTF-8 character would make the message invalid UTF-8, so bytes
  // outside printable ASCII appear as two hex digits.
  if (c < 0x20 || c >= 0x7F) {
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("l'octet 0x") + kHex[c >> 4] + kHex[c & 15];
  }
  return std::string("\xC2\xAB ") + static_cast<char>(c) + " \xC2\xBB";
}

NotesResult Failure(std::string_view text, std::size_t at, const char* expected) {
  NotesResult result;
  result.error =
      "texte Sendo invalide au caract\xC3\xA8"
      "re " +
      std::to_string(at + 1) + " : " + Shown(text, at) + " au lieu " + expected;
  return result;
}

}  // namespace

NotesResult ReadNotes(std::string_view sendo) {
  NotesResult result;
  std::size_t i = 0;
  // The '\0' past the end matches nothing a token may hold, so a text cut short fails at the
  // position after its last byte.
  auto at = [&](std::size_t k) { return k < sendo.size() ? sendo[k] : '\0'; };
  while (i < sendo.size()) {
    Note note;
    const char duration = at(i);
    if (duration != '2' && duration != '4' && duration != '8') {
      return Failure(sendo, i,
                     "d'une dur\xC3\xA9"
                     "e (2, 4 ou 8)");
    }
    note.length = duration - '0';
    ++i;
    if (at(i) == '-') {
      note.rest = true;
      ++i;
    } else {
      if (at(i) == '#') {
        note.sharp = true;
        ++i;
      }
      if (i >= sendo.size() || SemitoneOf(at(i)) < 0) {
        return Failure(sendo, i,
                       note.sharp ? "d'une note (c, d, e, f, g, a ou b)"
                                  : "d'une note (c, d, e, f, g, a ou b), de # ou de -");
      }
      note.letter = at(i++);
      if (at(i) != '2' && at(i) != '3') return Failure(sendo, i, "d'une octave (2 ou 3)");
      note.octave = at(i++) - '0';
    }
    if (i >= sendo.size() || at(i) != ' ') return Failure(sendo, i, "d'un espace");
    ++i;
    result.notes.push_back(note);
  }
  return result;
}

int MidiNumber(const Note& note) {
  // Sendo octave 2 starts at c 523 Hz, MIDI note 72.
  return 12 * (note.octave + 4) + SemitoneOf(note.letter) + (note.sharp ? 1 : 0);
}

double FrequencyHz(const Note& note) {
  // Dividing by 12.0 keeps the fractions of an octave: c2 is 3 semitones above 69, so 440 *
  // 2^(3/12) = 523.25 Hz.
  return 440.0 * std::exp2((MidiNumber(note) - 69) / 12.0);
}

int LengthInEighths(const Note& note) {
  return 8 / note.length;
}

double LengthSeconds(const Note& note, int bpm) {
  // A whole note is four quarters, 240 / bpm seconds: an eighth at 125 lasts 240 / 1000 = 0.24 s.
  return 240.0 / (bpm * note.length);
}

}  // namespace quavix
