/*
 * Splits a text of notes into words, has a callback read each one, and reports failures with their
 * line, column and offset. ReadNoteWords drives this: WithPlainSpaces first turns pasted spaces
 * and a final comma into ASCII spaces, then each word becomes a note or an error built by
 * TextErrorAt. Replacements keep the byte count, so a position in the working copy is also one in
 * the caller's text.
 */
#include "notation/text_error.h"

#include <algorithm>
#include <cstring>
#include <cstdint>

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
  // The column counts from after the byte order mark. Taking the smaller value keeps the
  // subtraction below from wrapping when `at` lies inside the mark.
  std::size_t line_start = std::min(ByteOrderMarkSize(text), at);
  for (std::size_t i = 0; i < before.size(); ++i) {
    // CR LF is one line break.
    if (before[i] == '\n' || (before[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++error.line;
      line_start = i + 1;
    }
  }
  error.column = at - line_start + 1;
  error.offset = at;
  // `at` may equal the size of the text, which gives an empty token, but beyond it substr throws.
  // A `length` that runs past the end is cut.
  error.token = std::string(text.substr(at, length));
  return error;
}

bool IsWordSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

namespace {

bool IsContinuation(unsigned char c) {
  return c >= 0x80 && c <= 0xBF;
}

// The bytes of the UTF-8 character that `lead` starts: 2 to 4, or 0.
std::size_t Utf8Size(unsigned char lead) {
  // C0 and C1 could only start overlong forms, and F5 and above would exceed U+10FFFF, so they
  // start nothing.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether the byte at `at` continues a whole UTF-8 character that starts
// before it.
bool InsideUtf8(std::string_view text, std::size_t at) {
  // Three steps back are enough, as a UTF-8 character has at most four bytes. For C3 A0 (an a with
  // grave) with `at` on the A0, one step back finds a lead of size 2, so the A0 is part of a
  // letter and no space.
  for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
    const std::size_t start = at - back;
    const std::size_t size = Utf8Size(static_cast<unsigned char>(text[start]));
    if (size <= back || start + size > text.size()) continue;
    bool whole = true;
    for (std::size_t k = start + 1; k < start + size; ++k) {
      whole = whole && IsContinuation(static_cast<unsigned char>(text[k]));
    }
    if (whole) return true;
  }
  return false;
}

}  // namespace

std::size_t PastedSpaceSize(std::string_view text, std::size_t at) {
  // Past the end this gives 0, which matches none of the patterns below, so they need no length
  // checks.
  const auto byte = [&](std::size_t k) {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0;
  };
  const unsigned char first = byte(0);
  if (first == 0xC2 && byte(1) == 0xA0) return 2;
  if (first == 0xE2 && byte(1) == 0x80 && ((byte(2) >= 0x80 && byte(2) <= 0x8B) || byte(2) == 0xAF))
    return 3;
  if (first == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;
  if (first == 0xA0 && !InsideUtf8(text, at)) return 1;
  return 0;
}

std::string_view WithPlainSpaces(std::string_view text, bool final_comma, std::string* storage) {
  // `last` equal to the size means that there is no comma to replace; otherwise it is one past the
  // comma. For "4c2, " it goes from 5 to 4.
  std::size_t last = text.size();
  if (final_comma) {
    while (last > 0 && IsWordSeparator(text[last - 1])) --last;
    if (last == 0 || text[last - 1] != ',') last = text.size();
  }
  // Whether a byte is not ASCII: eight at a time, then the rest.
  bool wide = false;
  std::size_t i = 0;
  for (; !wide && i + 8 <= text.size(); i += 8) {
    std::uint64_t eight;
    // memcpy reads the eight bytes at any alignment. The mask tests the top bit of each, so byte
    // order does not matter.
    std::memcpy(&eight, text.data() + i, 8);
    wide = (eight & 0x8080808080808080u) != 0;
  }
  for (; !wide && i < text.size(); ++i) wide = static_cast<unsigned char>(text[i]) >= 0x80;
  if (!wide && last == text.size()) return text;
  storage->assign(text);
  if (last != text.size()) (*storage)[last - 1] = ' ';
  for (std::size_t i = 0; wide && i < storage->size();) {
    // Looks at `text`, not at the copy being changed, so that InsideUtf8 still sees the original
    // bytes before `i`.
    const std::size_t size = PastedSpaceSize(text, i);
    if (size == 0) {
      ++i;
      continue;
    }
    storage->replace(i, size, size, ' ');
    i += size;
  }
  return *storage;
}

void TokenAsWritten(std::string_view original, TextError* error) {
  // The offset check keeps substr from throwing.
  if (error->ok() || error->offset > original.size()) return;
  error->token = std::string(original.substr(error->offset, error->token.size()));
}

TuneRead ReadNoteWords(std::string_view original,
                       bool (*read_word)(std::string_view word, Note* note), TextError::Kind kind) {
  // Must outlive `text`, which may be a view of it.
  std::string storage;
  const std::string_view text = WithPlainSpaces(original, true, &storage);
  TuneRead melody;
  std::size_t i = ByteOrderMarkSize(text);
  while (i < text.size()) {
    if (IsWordSeparator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsWordSeparator(text[end])) ++end;
    // A fresh Note for each word, since a reader may set only what it finds: ReadToken sets
    // `sharp` on a "#" but never clears it.
    Note note;
    if (!read_word(text.substr(i, end - i), &note)) {
      // Noted, and the reading goes on at the next word.
      TextError error = TextErrorAt(text, i, end - i, kind);
      TokenAsWritten(original, &error);
      if (melody.error.ok()) {
        melody.error = std::move(error);
      } else {
        melody.further_errors.push_back(std::move(error));
      }
      if (1 + melody.further_errors.size() == kMaxReadErrors) break;
    } else if (melody.error.ok()) {
      melody.tune.notes.push_back(note);
      melody.tune.offsets.push_back(i);
    }
    i = end;
  }
  if (!melody.error.ok()) {
    melody.tune.notes.clear();
    melody.tune.offsets.clear();
  }
  return melody;
}

}  // namespace quavix
