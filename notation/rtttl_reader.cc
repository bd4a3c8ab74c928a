#include "notation/rtttl.h"

#include <algorithm>
#include <cstddef>

namespace quavix {

namespace {

using Kind = TextError::Kind;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// ASCII's lower case: the letters and words of RTTTL are ASCII.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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
  int value = 0;
  std::size_t i = *at;
  const std::size_t first = i;
  while (i < token.size() && i - first < 5 && IsDigit(token[i])) {
    value = 10 * value + (token[i] - '0');
    ++i;
  }
  *at = i;
  const std::size_t digits = i - first;
  return digits == 0 || digits > 4 ? -1 : value;
}

// A power of two from 1 to kShortestLength.
bool IsLength(int n) {
  return n >= 1 && n <= kShortestLength && (n & (n - 1)) == 0;
}

bool IsOctave(int n) {
  return n >= kRtttlMinOctave && n <= kRtttlMaxOctave;
}

// Whether `value` is `word`, upper or lower case alike.
bool IsWord(std::string_view value, std::string_view word) {
  if (value.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(value[i]) != word[i]) return false;
  }
  return true;
}

// The settings of a melody, and what the extended RTTTL's ask that is not
// played.
struct Settings {
  int length = kRtttlDefaultLength;
  int octave = kRtttlDefaultOctave;
  int tempo = kRtttlDefaultTempo;
  bool style = false;  // s=c or s=s
  int loops = 0;       // l=
};

// Reads one setting such as "d=8" (spaces around "=" allowed): d=, o=,
// b= (a "bpm" after the number allowed), and the extended RTTTL's s= (style:
// n, c or s) and l= (loops, 0 to 15).
bool ReadSetting(std::string_view item, Settings* settings) {
  const std::size_t equals = item.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = item.substr(0, equals);
  std::size_t at = 0;
  std::string_view value = item.substr(equals + 1);
  while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
  std::size_t key_end = key.size();
  while (key_end > 0 && IsSpace(key[key_end - 1])) --key_end;
  if (key_end != 1) return false;
  const char name = Lower(key[0]);
  if (name == 's') {
    if (IsWord(value, "n")) {
      settings->style = false;
    } else if (IsWord(value, "c") || IsWord(value, "s")) {
      settings->style = true;
    } else {
      return false;
    }
    return true;
  }
  const int n = Number(value, &at);
  if (n < 0) return false;
  if (name == 'b') {
    // "b=80BPM", "b=56 bpm".
    std::size_t unit = at;
    while (unit < value.size() && IsSpace(value[unit])) ++unit;
    if (unit < value.size() && IsWord(value.substr(unit), "bpm")) at = value.size();
  }
  if (at != value.size()) return false;
  switch (name) {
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
    case 'l':
      if (n > kRtttlMaxLoops) return false;
      settings->loops = n;
      return true;
    default:
      return false;
  }
}

// How a note wrote its sharp.
enum class SharpForm { kNone, kAfter, kBefore, kUnderscore };

// Reads one note or pause with its spaces trimmed: [length][.][#]letter
// [#|_][.][octave][.], one dot at most.
bool ReadNote(std::string_view token, const Settings& settings, Note* note, SharpForm* form) {
  std::size_t at = 0;
  int dots = 0;
  auto dot = [&] {
    if (at < token.size() && token[at] == '.') {
      ++dots;
      ++at;
    }
  };
  *form = SharpForm::kNone;
  const int length = Number(token, &at);
  if (length >= 0 && !IsLength(length)) return false;
  note->length = length >= 0 ? length : settings.length;
  dot();
  if (at < token.size() && token[at] == '#') {
    *form = SharpForm::kBefore;
    ++at;
  }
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
  if (at < token.size() && (token[at] == '#' || token[at] == '_')) {
    if (*form != SharpForm::kNone) return false;
    *form = token[at] == '#' ? SharpForm::kAfter : SharpForm::kUnderscore;
    ++at;
  }
  if (note->rest && *form != SharpForm::kNone) return false;
  note->sharp = *form != SharpForm::kNone;
  dot();
  int octave = settings.octave;
  if (at < token.size() && IsDigit(token[at])) {
    octave = token[at++] - '0';
    if (!IsOctave(octave)) return false;
  }
  dot();
  note->octave = octave - 3;
  note->dots = dots;
  return at == token.size() && dots <= 1;
}

// A remark of `kind` for `count` notes, the first of them at `first` in
// `text`; none when `count` is 0.
void Remark(std::string_view text, ReadRemark::Kind kind, int count, std::size_t first,
            TuneRead* read) {
  if (count == 0) return;
  const TextError where = TextErrorAt(text, first, 0, TextError::Kind::kNone);
  read->remarks.push_back({kind, count, where.line, where.column});
}

}  // namespace

TuneRead ReadRtttl(std::string_view original) {
  std::string storage;
  const std::string_view text = WithPlainSpaces(original, false, &storage);
  TuneRead read;
  Tune& melody = read.tune;
  melody.tempo = kRtttlDefaultTempo;
  // Each bad token is noted and the reading goes on to the next, as a
  // compiler goes on after an error; the first is the error.
  auto bad = [&](Span span, Kind kind) {
    TextError error = TextErrorAt(text, span.begin, span.size(), kind);
    TokenAsWritten(original, &error);
    if (read.error.ok()) {
      read.error = std::move(error);
    } else {
      read.further_errors.push_back(std::move(error));
    }
  };
  auto fail = [&](Span span, Kind kind) {
    bad(span, kind);
    melody.notes.clear();
    melody.offsets.clear();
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
  melody.name = std::string(original.substr(name.begin, name.size()));

  Settings settings;
  for (std::size_t begin = first + 1; begin <= second;) {
    std::size_t end = text.find(',', begin);
    if (end == std::string_view::npos || end > second) end = second;
    const Span item = Trimmed(text, begin, end);
    if (item.size() > 0 && !ReadSetting(text.substr(item.begin, item.size()), &settings)) {
      bad(item, Kind::kRtttlSetting);
      if (1 + read.further_errors.size() == kMaxReadErrors) return read;
    }
    begin = end + 1;
  }
  melody.tempo = settings.tempo;

  // Room for the notes of most tunes, no more than there may be (a
  // character and a comma each); a longer one grows as it is read.
  const std::size_t room = std::min<std::size_t>((text.size() - second) / 2 + 1, 64);
  melody.notes.reserve(room);
  melody.offsets.reserve(room);

  int before = 0;  // sharps written before their letter ("#f")
  int underscores = 0;
  std::size_t first_before = 0;
  std::size_t first_underscore = 0;

  for (std::size_t begin = second + 1; begin <= text.size();) {
    // A note is a few bytes: looked through in place.
    std::size_t end = begin;
    while (end < text.size() && text[end] != ',') ++end;
    const bool last = end == text.size();
    const Span item = Trimmed(text, begin, end);
    if (item.size() == 0) {
      // No note at all, or a comma after the last note.
      if (last) break;
      bad({begin, end + 1}, Kind::kRtttlNote);
      if (1 + read.further_errors.size() == kMaxReadErrors) break;
      begin = end + 1;
      continue;
    }
    Note note;
    SharpForm form = SharpForm::kNone;
    if (!ReadNote(text.substr(item.begin, item.size()), settings, &note, &form)) {
      bad(item, Kind::kRtttlNote);
      if (1 + read.further_errors.size() == kMaxReadErrors) break;
      begin = end + 1;
      continue;
    }
    if (form == SharpForm::kBefore && before++ == 0) first_before = item.begin;
    if (form == SharpForm::kUnderscore && underscores++ == 0) first_underscore = item.begin;
    melody.notes.push_back(note);
    melody.offsets.push_back(item.begin);
    begin = end + 1;
  }
  if (!read.ok()) {
    melody.notes.clear();
    melody.offsets.clear();
    return read;
  }
  Remark(text, ReadRemark::Kind::kSharpsBefore, before, first_before, &read);
  Remark(text, ReadRemark::Kind::kSharpsUnderscored, underscores, first_underscore, &read);
  if (settings.style) read.remarks.push_back({ReadRemark::Kind::kStyleIgnored, 1, 0, 0});
  if (settings.loops > 0)
    read.remarks.push_back({ReadRemark::Kind::kLoopsPlayedOnce, settings.loops, 0, 0});
  return read;
}

}  // namespace quavix
