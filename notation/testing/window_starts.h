// Whether WindowText says truly where each of its cells comes from in the
// bytes it was given; shared by the tests and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "notation/window_text.h"

namespace quavix {

// Empty when `bytes` in `encoding` (UTF-8 or single-byte: the locale's set
// depends on the locale) give cells whose starts agree with them; otherwise
// what differs. Without line breaks for two, the cells tile the bytes: each
// one's bytes, read alone, make that very cell. With them (a whole input),
// every cell starts where the same character does without, but for a line
// break's two cells, which both start at its CR or LF.
inline std::string WindowStartsDisagreement(std::string_view bytes, TextEncoding encoding) {
  WindowText plain(encoding, false);
  plain.Add(bytes.data(), bytes.size());
  plain.Finish();
  const std::string_view cells = plain.text();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::uint64_t from = plain.start(i);
    const std::uint64_t to = i + 1 < cells.size() ? plain.start(i + 1) : plain.kept_bytes();
    if (i > 0 && from <= plain.start(i - 1)) return "starts go back at cell " + std::to_string(i);
    if (to <= from || to > bytes.size()) return "cell " + std::to_string(i) + " takes no bytes";
    WindowText alone(encoding, false);
    alone.Add(bytes.data() + from, to - from);
    alone.Finish();
    if (alone.text() != cells.substr(i, 1))
      return "the bytes of cell " + std::to_string(i) + " make another";
  }
  if (!cells.empty() && plain.start(0) != 0) return "the first cell starts later";
  if (cells.size() < kMelodyMaxChars && plain.kept_bytes() != bytes.size())
    return "the cells leave bytes out";

  WindowText whole(encoding, true);
  whole.Add(bytes.data(), bytes.size());
  whole.Finish();
  const std::string_view broken = whole.text();
  std::size_t j = 0;  // the first cell of `plain` that starts at or after cell i
  for (std::size_t i = 0; i < broken.size(); ++i) {
    const std::uint64_t from = whole.start(i);
    if (i > 0 && from < whole.start(i - 1)) return "starts go back in the whole input";
    if (from >= bytes.size()) return "a cell of the whole input starts past the bytes";
    while (j < cells.size() && plain.start(j) < from) ++j;
    if (broken[i] == '\r' || broken[i] == '\n') {
      if (bytes[from] != '\r' && bytes[from] != '\n') return "a line break starts at no CR or LF";
      continue;
    }
    if (j == cells.size()) break;  // past the plain text's cut
    if (plain.start(j) != from || cells[j] != broken[i])
      return "cell " + std::to_string(i) + " of the whole input is not its character";
  }
  return "";
}

}  // namespace quavix
