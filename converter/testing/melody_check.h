// Checks on converted text, shared by the tests and the fuzzer.
#pragma once

#include <string_view>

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

}  // namespace quavix
