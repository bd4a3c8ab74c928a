// What the notations that write a melody's name share: its characters
// counted and cut as characters (UTF-8), and a letter that a notation lacks
// written as its base letter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quavix {

// The characters of the UTF-8 text `text`: each sequence of a lead byte and
// its continuation bytes is one, and so is each byte that is no part of one.
std::size_t CharacterCount(std::string_view text);

// The first `count` characters of `text`, counted as CharacterCount counts
// them.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

// One character of a UTF-8 text: its code point, and the bytes it takes (1
// for a byte that is no part of a sequence, whose code point is then
// kNoCodePoint).
struct Utf8Character {
  std::uint32_t code = 0;
  std::size_t size = 1;
};

// Not a code point: a byte that is no part of a UTF-8 sequence.
constexpr std::uint32_t kNoCodePoint = 0xFFFFFFFF;

// The character that starts `text` (which is not empty).
Utf8Character FirstCharacter(std::string_view text);

// The base letter (or letters) of the Latin letter `code` with its
// accents, cedilla or stroke left out, in ASCII: "e" for "é", "C" for "Ç",
// "ss" for "ß", "oe" for "œ", "l" for "ł"; the letter itself for an ASCII
// one; empty for any other character (Latin-1 and Latin Extended-A are
// known, U+00C0 to U+017F).
std::string_view BaseLetters(std::uint32_t code);

}  // namespace quavix
