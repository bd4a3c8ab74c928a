/*
 * Converts between Composer screen text and notes. Reading hands ReadWord to ReadNoteWords, with
 * kComposerNote as the kind of error for a word it refuses; writing first passes the notes through
 * FitToComposer, so the loop in NokiaText meets just the lengths, dots and octaves that the text
 * can express.
 */
#include "notation/nokia.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace quavix {

namespace {

constexpr int kComposerLengths[] = {1, 2, 4, 8, 16, 32};

bool IsComposerLength(int length) {
  return std::find(std::begin(kComposerLengths), std::end(kComposerLengths), length) !=
         std::end(kComposerLengths);
}

// Reads one whole word; false when it is not a Composer note or rest.
bool ReadWord(std::string_view word, Note* note) {
  std::size_t i = 0;
  int length = 0;
  while (i < word.size() && i < 2 && word[i] >= '0' && word[i] <= '9') {
    length = 10 * length + (word[i] - '0');
    ++i;
  }
  // At most two digits are read, so "128c1" fails on 12. The leading zero needs its own test:
  // "04c1" gives 4, a valid length.
  if (i == 0 || !IsComposerLength(length) || (i == 2 && word[0] == '0')) return false;
  note->length = length;
  if (i < word.size() && word[i] == '.') {
    note->dots = 1;
    ++i;
  }
  word.remove_prefix(i);
  if (word == "-") {
    note->rest = true;
    return true;
  }
  if (!word.empty() && word[0] == '#') {
    note->sharp = true;
    word.remove_prefix(1);
  }
  if (word.size() != 2 || word[1] < '1' || word[1] > '3') return false;
  char letter = static_cast<char>(word[0] | 0x20);  // lower case
  // Done before the sharp test, so that "4#h2" is refused just as "4#b2" is.
  if (letter == 'h') letter = 'b';
  if (letter < 'a' || letter > 'g' || (note->sharp && (letter == 'e' || letter == 'b')))
    return false;
  note->letter = letter;
  note->octave = kComposerMinOctave + (word[1] - '1');
  return true;
}

}  // namespace

FittedMelody FitToComposer(const std::vector<Note>& notes) {
  return Fit(notes, kComposerFit);
}

TuneRead ReadNokiaText(std::string_view text) {
  return ReadNoteWords(text, ReadWord, TextError::Kind::kComposerNote);
}

std::string NokiaText(const std::vector<Note>& notes) {
  const FittedMelody fit = FitToComposer(notes);
  std::string text;
  text.reserve(6 * fit.notes.size());
  for (const Note& note : fit.notes) {
    if (!text.empty()) text += ' ';
    text += std::to_string(note.length);
    if (note.dots > 0) text += '.';
    if (note.rest) {
      text += '-';
      continue;
    }
    if (note.sharp) text += '#';
    text += note.letter;
    // One digit is enough because fitted octaves run from 2 to 4: octave 3 is written '2'.
    text += static_cast<char>('1' + (note.octave - kComposerMinOctave));
  }
  return text;
}

}  // namespace quavix
