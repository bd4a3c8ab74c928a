/*
 * Splits note texts into words for a notation's own word reader, and turns the byte offset of a
 * bad word into a line and column. Both skip a leading byte order mark.
 */
#include "notation/text_error.h"

#include <algorithm>

namespace quavix {

std::size_t ByteOrderMarkSize(std::string_view text) {
  return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

TextError TextErrorAt(std::string_view text, std::size_t at, std::size_t length,
                      TextError::Kind kind) {
  TextError error;
  error.kind = kind;
  const std::string_view before = text.substr(0, at);
  error.line = 1;
  // The minimum keeps the column from wrapping below zero when the offset lies inside the mark.
  std::size_t line_start = std::min(ByteOrderMarkSize(text), at);
  // A CR followed by LF is passed over and the LF counts, so "\r\n" adds one line.
  for (std::size_t i = 0; i < before.size(); ++i) {
    // CR LF is one line break.
    if (before[i] == '\n' || (before[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++error.line;
      line_start = i + 1;
    }
  }
  error.column = at - line_start + 1;
  error.offset = at;
  error.token = std::string(text.substr(at, length));
  return error;
}

bool IsWordSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

TuneRead ReadNoteWords(std::string_view text, bool (*read_word)(std::string_view word, Note* note),
                       TextError::Kind kind) {
  TuneRead melody;
  std::size_t i = ByteOrderMarkSize(text);
  while (i < text.size()) {
    if (IsWordSeparator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsWordSeparator(text[end])) ++end;
    // A new Note for each word keeps a sharp or rest from carrying over.
    Note note;
    if (!read_word(text.substr(i, end - i), &note)) {
      // Words read before the bad one are dropped, so an error never comes with notes.
      melody.tune.notes.clear();
      melody.tune.offsets.clear();
      melody.error = TextErrorAt(text, i, end - i, kind);
      return melody;
    }
    melody.tune.notes.push_back(note);
    melody.tune.offsets.push_back(i);
    i = end;
  }
  return melody;
}

}  // namespace quavix
