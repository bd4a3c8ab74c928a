// Melodies for the benchmarks and the tests: tokens of every form, each
// closed by a space, as a user would type them; and random texts.
#pragma once

#include <iterator>
#include <random>
#include <string>
#include <string_view>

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

// A text of 0 to `max_length` characters, each drawn from `alphabet`.
inline std::string RandomText(std::mt19937& rng, std::string_view alphabet,
                              std::size_t max_length) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text(std::uniform_int_distribution<std::size_t>(0, max_length)(rng), ' ');
  for (char& c : text) c = alphabet[pick(rng)];
  return text;
}

}  // namespace quavix
