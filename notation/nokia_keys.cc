#include "notation/nokia_keys.h"

#include <cctype>

#include "notation/text_error.h"

namespace quavix {

namespace {

// The letters of the note keys "1" to "7".
constexpr char kKeyLetters[] = "cdefgab";

// What the Composer shows for a melody until its first note key.
constexpr int kStartLength = 4;

// Whether `text` at `at` starts with `word`, upper or lower case alike.
bool StartsWithWord(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}

std::size_t SkipSeparators(std::string_view text, std::size_t at) {
  while (at < text.size() && IsWordSeparator(text[at])) ++at;
  return at;
}

bool IsNoteKey(char c) {
  return c >= '0' && c <= '7';
}

// Reads the note key at `at` in any of the ways listings write it, held or
// not: "6", "(6)", "(hold 6)", "6(longer)", "h6". Sets `key` and `held` and
// returns the offset after it; returns `at` when there is none.
std::size_t ReadNoteKey(std::string_view text, std::size_t at, char* key, bool* held) {
  std::size_t i = at;
  if (text[i] == '(') {
    i = SkipSeparators(text, i + 1);
    if (StartsWithWord(text, i, "hold")) i = SkipSeparators(text, i + 4);
    if (i >= text.size() || !IsNoteKey(text[i])) return at;
    *key = text[i];
    i = SkipSeparators(text, i + 1);
    if (i >= text.size() || text[i] != ')') return at;
    *held = true;
    return i + 1;
  }
  if (text[i] == 'h' || text[i] == 'H') {
    if (i + 1 >= text.size() || !IsNoteKey(text[i + 1])) return at;
    *key = text[i + 1];
    *held = true;
    return i + 2;
  }
  if (!IsNoteKey(text[i])) return at;
  *key = text[i];
  *held = false;
  const std::size_t after = SkipSeparators(text, i + 1);
  if (StartsWithWord(text, after, "(longer)")) {
    *held = true;
    return after + 8;
  }
  return i + 1;
}

// The error for the keys at `at`: the word they are in.
TextError KeysError(std::string_view text, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && !IsWordSeparator(text[start - 1])) --start;
  std::size_t end = at;
  while (end < text.size() && !IsWordSeparator(text[end])) ++end;
  return TextErrorAt(text, start, end - start, TextError::Kind::kComposerKeys);
}

}  // namespace

TuneRead ReadNokiaKeys(std::string_view original) {
  std::string storage;
  const std::string_view text = WithPlainSpaces(original, true, &storage);
  TuneRead melody;
  std::vector<Note>& notes = melody.tune.notes;
  // The note that the keys change, once there is one.
  Note* note = nullptr;
  int length = kStartLength;
  int octave = kComposerMinOctave;
  auto fail = [&](std::size_t at) {
    notes.clear();
    melody.tune.offsets.clear();
    melody.error = KeysError(text, at);
    TokenAsWritten(original, &melody.error);
    return melody;
  };
  std::size_t i = ByteOrderMarkSize(text);
  while (i < text.size()) {
    const char c = text[i];
    if (IsWordSeparator(c)) {
      ++i;
      continue;
    }
    char key = 0;
    bool held = false;
    const std::size_t after = ReadNoteKey(text, i, &key, &held);
    if (after != i) {
      notes.emplace_back();
      melody.tune.offsets.push_back(i);
      note = &notes.back();
      note->length = length;
      note->dots = held ? 1 : 0;
      note->rest = key == '0';
      if (!note->rest) {
        note->letter = kKeyLetters[key - '1'];
        note->octave = octave;
      }
      i = after;
      continue;
    }
    if (note == nullptr) return fail(i);
    switch (c) {
      case '8':
        if (note->length == 32) return fail(i);
        note->length *= 2;
        break;
      case '9':
        if (note->length == 1) return fail(i);
        note->length /= 2;
        break;
      case '*':
        if (note->rest) return fail(i);
        note->octave = note->octave == kComposerMaxOctave ? kComposerMinOctave : note->octave + 1;
        break;
      case '#':
        if (note->rest || note->sharp || note->letter == 'e' || note->letter == 'b') return fail(i);
        note->sharp = true;
        break;
      default:
        return fail(i);
    }
    length = note->length;
    if (!note->rest) octave = note->octave;
    ++i;
  }
  return melody;
}

std::string NokiaKeys(const std::vector<Note>& notes) {
  const FittedMelody fit = FitToComposer(notes);
  std::string keys;
  int length = kStartLength;
  int octave = kComposerMinOctave;
  for (const Note& note : fit.notes) {
    if (!keys.empty()) keys += ' ';
    if (note.rest) {
      keys += '0';
    } else {
      const std::size_t index = std::string_view(kKeyLetters).find(note.letter);
      keys += static_cast<char>('1' + (index == std::string_view::npos ? 0 : index));
    }
    if (note.dots > 0) keys += "(longer)";
    if (!note.rest) {
      if (note.sharp) keys += '#';
      for (; octave != note.octave;
           octave = octave == kComposerMaxOctave ? kComposerMinOctave : octave + 1)
        keys += '*';
    }
    for (; length < note.length; length *= 2) keys += '8';
    for (; length > note.length; length /= 2) keys += '9';
  }
  return keys;
}

}  // namespace quavix
