/*
 * Reads an RTTTL text by finding its first two colons and then going through name, settings and
 * notes in that order, as the notes need the settings for whatever they leave out. Parts are kept
 * as offsets into the whole text, so that errors and note places point into what the caller
 * passed. The first part that cannot be read ends the reading, and no notes are returned.
 */
#include "notation/rtttl.h"

#include <cctype>
#include <cstddef>

namespace quavix {

namespace {

using Kind = TextError::Kind;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Lower(char c) {
  // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
  // can be; hence the cast.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The part of `text` from `begin` to `end` without the spaces around it, as
// offsets into `text`.
struct Span {
  std::size_t begin;
  std::size_t end;
  std::size_t size() const { return end - begin; }
};

Span Trimmed(std::string_view text, std::size_t begin, std::size_t end) {
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  // A part of nothing but spaces gives an empty span, with begin equal to end, which ReadRtttl
  // tests by its size.
  return {begin, end};
}

// Reads the decimal number at `at` (at most 4 digits) and moves `at` past
// it; -1 when there is no digit there.
int Number(std::string_view token, std::size_t* at) {
  int value = -1;
  std::size_t digits = 0;
  // Taking up to a fifth digit tells a number that is too long from one of four digits, and keeps
  // the value at 99999 or less, far from overflow.
  while (*at < token.size() && IsDigit(token[*at]) && digits < 5) {
    value = (value < 0 ? 0 : 10 * value) + (token[*at] - '0');
    ++*at;
    ++digits;
  }
  return digits > 4 ? -1 : value;
}

bool IsLength(int n) {
  return n == 1 || n == 2 || n == 4 || n == 8 || n == 16 || n == 32;
}

bool IsOctave(int n) {
  return n >= 4 && n <= 7;
}

// The settings of a melody.
struct Settings {
  int length = kRtttlDefaultLength;
  int octave = kRtttlDefaultOctave;
  int tempo = kRtttlDefaultTempo;
};

// Reads one setting such as "d=8" (spaces around "=" allowed).
bool ReadSetting(std::string_view item, Settings* settings) {
  const std::size_t equals = item.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = item.substr(0, equals);
  std::size_t at = 0;
  std::string_view value = item.substr(equals + 1);
  while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
  std::size_t key_end = key.size();
  while (key_end > 0 && IsSpace(key[key_end - 1])) --key_end;
  // This also refuses an empty key ("=8") before key[0] is read below.
  if (key_end != 1) return false;
  const int n = Number(value, &at);
  // Anything after the digits refuses the setting, so "d=8x" fails. Spaces after the value were
  // already trimmed by ReadRtttl.
  if (n < 0 || at != value.size()) return false;
  // A setting given twice keeps its last value: "d=4,d=8" leaves 8.
  switch (Lower(key[0])) {
    case 'd':
      if (!IsLength(n)) return false;
      settings->length = n;
      return true;
    case 'o':
      if (!IsOctave(n)) return false;
      settings->octave = n;
      return true;
    case 'b':
      if (n < 1) return false;
      settings->tempo = n;
      return true;
    default:
      return false;
  }
}

// Reads one note or pause with its spaces trimmed.
bool ReadNote(std::string_view token, const Settings& settings, Note* note) {
  std::size_t at = 0;
  int dots = 0;
  // Takes at most one dot at the current place. It is called at the three places where a dot may
  // stand, and the count is judged at the end, so "8.c." is refused for having two.
  auto dot = [&] {
    if (at < token.size() && token[at] == '.') {
      ++dots;
      ++at;
    }
  };
  const int length = Number(token, &at);
  if (length >= 0 && !IsLength(length)) return false;
  note->length = length >= 0 ? length : settings.length;
  dot();
  // A length alone, such as "8", has no letter; stopping here also keeps the next line inside the
  // token.
  if (at == token.size()) return false;
  const char letter = Lower(token[at++]);
  if (letter == 'p') {
    note->rest = true;
  } else if (letter == 'h') {
    note->letter = 'b';
  } else if (SemitoneOf(letter) >= 0) {
    note->letter = letter;
  } else {
    return false;
  }
  if (at < token.size() && token[at] == '#') {
    if (note->rest) return false;
    note->sharp = true;
    ++at;
  }
  dot();
  int octave = settings.octave;
  if (at < token.size() && IsDigit(token[at])) {
    // An octave is one digit; a second one, as in "c55", is left over and fails the last check.
    octave = token[at++] - '0';
    if (!IsOctave(octave)) return false;
  }
  dot();
  // RTTTL's octaves 4 to 7 are 1 to 4 in Note: 5 becomes 2.
  note->octave = octave - 3;
  note->dots = dots;
  return at == token.size() && dots <= 1;
}

}  // namespace

TuneRead ReadRtttl(std::string_view text) {
  TuneRead read;
  Tune& melody = read.tune;
  melody.tempo = kRtttlDefaultTempo;
  // Clears notes and offsets together, so a failed read never returns half a melody; a name or
  // tempo already set stays.
  auto fail = [&](Span span, Kind kind) {
    melody.notes.clear();
    melody.offsets.clear();
    read.error = TextErrorAt(text, span.begin, span.size(), kind);
    return read;
  };
  // A byte order mark is nothing; a blank line holds no melody, as in any
  // collection of ringtones.
  const std::size_t start = ByteOrderMarkSize(text);
  if (Trimmed(text, start, text.size()).size() == 0) return read;
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos)
    return fail(Trimmed(text, start, text.size()), Kind::kRtttlSections);

  const Span name = Trimmed(text, start, first);
  melody.name = std::string(text.substr(name.begin, name.size()));

  Settings settings;
  for (std::size_t begin = first + 1; begin <= second;) {
    std::size_t end = text.find(',', begin);
    // The next comma may belong to the notes, so the item is cut at the second colon. Empty items
    // are skipped, which lets the settings be left out altogether.
    if (end == std::string_view::npos || end > second) end = second;
    const Span item = Trimmed(text, begin, end);
    if (item.size() > 0 && !ReadSetting(text.substr(item.begin, item.size()), &settings))
      return fail(item, Kind::kRtttlSetting);
    begin = end + 1;
  }
  melody.tempo = settings.tempo;

  // `begin` may equal the text's size, after a closing colon or comma; the item is then empty and
  // last, and the loop ends.
  for (std::size_t begin = second + 1; begin <= text.size();) {
    std::size_t end = text.find(',', begin);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    const Span item = Trimmed(text, begin, end);
    if (item.size() == 0) {
      // No note at all, or a comma after the last note.
      if (last) break;
      // In "c,,d" the gap itself is empty, so the span takes in the comma after it and the error
      // has a character to show.
      return fail({begin, last ? end : end + 1}, Kind::kRtttlNote);
    }
    Note note;
    if (!ReadNote(text.substr(item.begin, item.size()), settings, &note))
      return fail(item, Kind::kRtttlNote);
    melody.notes.push_back(note);
    // Pushed together with its note, so that offsets[k] is where notes[k] starts, past any spaces
    // before it.
    melody.offsets.push_back(item.begin);
    begin = end + 1;
  }
  return read;
}

}  // namespace quavix
