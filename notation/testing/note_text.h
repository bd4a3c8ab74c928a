// For the tests, the fuzzers and the checks against other programs: notes
// written as short words, one a note, that say all of a Note: the length,
// one "." a dot, the letter and its "#" and the octave, or "-" for a rest,
// and ";" for one of a triplet ("8.#d2", "4-", "16c-1;").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notation/note.h"

namespace quavix {

// The words of the notes, separated by single spaces.
inline std::string NoteText(const std::vector<Note>& notes) {
  std::string text;
  for (const Note& note : notes) {
    if (!text.empty()) text += ' ';
    text += std::to_string(note.length);
    text.append(static_cast<std::size_t>(note.dots < 0 ? 0 : note.dots), '.');
    if (note.rest) {
      text += '-';
    } else {
      if (note.sharp) text += '#';
      text += note.letter;
      text += std::to_string(note.octave);
    }
    if (note.triplet) text += ';';
  }
  return text;
}

// The notes of words that NoteText writes; nothing when a word is not one.
inline std::optional<std::vector<Note>> NotesOfText(std::string_view text) {
  std::vector<Note> notes;
  std::size_t at = 0;
  auto digits = [&](int* value) {
    bool minus = at < text.size() && text[at] == '-' && at + 1 < text.size() &&
                 text[at + 1] >= '0' && text[at + 1] <= '9';
    if (minus) ++at;
    const std::size_t begin = at;
    int v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - begin < 3)
      v = 10 * v + (text[at++] - '0');
    *value = minus ? -v : v;
    return at > begin;
  };
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    Note note;
    if (!digits(&note.length)) return std::nullopt;
    note.dots = 0;
    while (at < text.size() && text[at] == '.') ++note.dots, ++at;
    if (at < text.size() && text[at] == '-') {
      note.rest = true;
      ++at;
    } else {
      if (at < text.size() && text[at] == '#') note.sharp = true, ++at;
      if (at >= text.size() || text[at] < 'a' || text[at] > 'g') return std::nullopt;
      note.letter = text[at++];
      if (!digits(&note.octave)) return std::nullopt;
    }
    if (at < text.size() && text[at] == ';') note.triplet = true, ++at;
    if (at < text.size() && text[at] != ' ') return std::nullopt;
    notes.push_back(note);
  }
  return notes;
}

}  // namespace quavix
