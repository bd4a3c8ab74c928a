// Checks on converted text, shared by the tests and the fuzzer.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "converter/batch.h"

namespace quavix {

// True when `out` is a run of well-formed tokens, each closed by one space.
inline bool IsTokenRun(std::string_view out) {
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < out.size() ? out[k] : '\0'; };
  while (i < out.size()) {
    const char duration = at(i++);
    if (duration != '4' && duration != '2' && duration != '8') return false;
    if (at(i) == '-') {
      ++i;
    } else {
      if (at(i) == '#') ++i;
      if (std::string_view("cdefgab").find(at(i++)) == std::string_view::npos) return false;
      const char octave = at(i++);
      if (octave != '2' && octave != '3') return false;
    }
    if (at(i++) != ' ') return false;
  }
  return true;
}

// What the batch conversions give for one melody: ConvertMelodyInto's text,
// and ConvertLines' for it as a line when it holds no newline (else the
// same text, so that a caller can compare both with one expectation).
inline std::pair<std::string, std::string> BatchConverted(std::string_view text) {
  std::string into(kConvertMelodyCapacity, '\0');
  into.resize(ConvertMelodyInto(text, into.data()));
  if (text.find('\n') != std::string_view::npos) return {into, into};
  std::string lines(ConvertedLinesCapacity(text.size()), '\0');
  const ConvertedLines done = ConvertLines(text, lines.data());
  lines.resize(done.size);
  // An empty text is no line at all.
  if (done.lines == 1 && !lines.empty() && lines.back() == '\n') lines.pop_back();
  return {into, lines};
}

}  // namespace quavix
