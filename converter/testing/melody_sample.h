// Melodies for the benchmarks: tokens of every form, each closed by a space,
// as a user would type them.
#pragma once

#include <iterator>
#include <random>
#include <string>

namespace quavix {

// A melody of at least `length` characters (it ends on a whole token).
inline std::string TypicalMelody(std::mt19937& rng, std::size_t length) {
  static const char* const kTokens[] = {"1",   "2#",   "3*",   "4#*",   "58", "6#8", "7*8", "1#*8",
                                        "288", "3#88", "4*88", "5#*88", "0",  "08",  "088"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kTokens) - 1);
  std::string text;
  while (text.size() < length) text += std::string(kTokens[pick(rng)]) + " ";
  return text;
}

}  // namespace quavix
