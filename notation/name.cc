/*
 * Decodes UTF-8 one character at a time and maps accented Latin letters to ASCII base letters.
 * FirstCharacter does the decoding; CharacterCount and FirstCharacters both step through a text by
 * the size it returns, so they agree on where a character ends. Malformed bytes do not stop a
 * walk: it passes them one byte at a time. BaseLetters stands apart: it takes a decoded code point
 * and returns a view of static storage.
 */
#include "notation/name.h"

namespace quavix {

// Reads byte 0 without a length check, so the caller must rule out an empty text, as the loops
// below do. A failure returns size 1 and not 0, which keeps those loops moving.
Utf8Character FirstCharacter(std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return {first, 1};
  // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only values
  // past U+10FFFF, so they get 0 like a stray continuation byte.
  const std::size_t size = first >= 0xC2 && first <= 0xDF   ? 2
                           : first >= 0xE0 && first <= 0xEF ? 3
                           : first >= 0xF0 && first <= 0xF4 ? 4
                                                            : 0;
  if (size == 0 || text.size() < size) return {kNoCodePoint, 1};
  // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
  // For "é", 0xC3 0xA9, code starts at 3 and becomes 3 << 6 | 0x29 = 0xE9.
  std::uint32_t code = first & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return {kNoCodePoint, 1};
    code = code << 6 | (byte(k) & 0x3F);
  }
  // Indexed by size, the least code point that needs that many bytes: 0xE0 0x80 0x80 decodes to 0
  // and is refused as below 0x800.
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {kNoCodePoint, 1};
  return {code, size};
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) text.remove_prefix(FirstCharacter(text).size);
  return count;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  // The size returned never exceeds the bytes left, so end stays within text and the cut falls
  // between characters.
  for (; count > 0 && end < text.size(); --count) end += FirstCharacter(text.substr(end)).size;
  return text.substr(0, end);
}

std::string_view BaseLetters(std::uint32_t code) {
  if (code < 0x80) {
    const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    static const char kAscii[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (!letter) return {};
    const std::size_t at = code <= 'Z' ? code - 'A' : 26 + code - 'a';
    return std::string_view(kAscii + at, 1);
  }
  // U+00C0 to U+017F, one entry a code point; "" for × and ÷.
  static constexpr std::string_view kLatin[] = {
      // U+00C0
      "A",
      "A",
      "A",
      "A",
      "A",
      "A",
      "AE",
      "C",
      "E",
      "E",
      "E",
      "E",
      "I",
      "I",
      "I",
      "I",
      // U+00D0
      "D",
      "N",
      "O",
      "O",
      "O",
      "O",
      "O",
      "",
      "O",
      "U",
      "U",
      "U",
      "U",
      "Y",
      "TH",
      "ss",
      // U+00E0
      "a",
      "a",
      "a",
      "a",
      "a",
      "a",
      "ae",
      "c",
      "e",
      "e",
      "e",
      "e",
      "i",
      "i",
      "i",
      "i",
      // U+00F0
      "d",
      "n",
      "o",
      "o",
      "o",
      "o",
      "o",
      "",
      "o",
      "u",
      "u",
      "u",
      "u",
      "y",
      "th",
      "y",
      // U+0100
      "A",
      "a",
      "A",
      "a",
      "A",
      "a",
      "C",
      "c",
      "C",
      "c",
      "C",
      "c",
      "C",
      "c",
      "D",
      "d",
      // U+0110
      "D",
      "d",
      "E",
      "e",
      "E",
      "e",
      "E",
      "e",
      "E",
      "e",
      "E",
      "e",
      "G",
      "g",
      "G",
      "g",
      // U+0120
      "G",
      "g",
      "G",
      "g",
      "H",
      "h",
      "H",
      "h",
      "I",
      "i",
      "I",
      "i",
      "I",
      "i",
      "I",
      "i",
      // U+0130
      "I",
      "i",
      "IJ",
      "ij",
      "J",
      "j",
      "K",
      "k",
      "k",
      "L",
      "l",
      "L",
      "l",
      "L",
      "l",
      "L",
      // U+0140
      "l",
      "L",
      "l",
      "N",
      "n",
      "N",
      "n",
      "N",
      "n",
      "n",
      "N",
      "n",
      "O",
      "o",
      "O",
      "o",
      // U+0150
      "O",
      "o",
      "OE",
      "oe",
      "R",
      "r",
      "R",
      "r",
      "R",
      "r",
      "S",
      "s",
      "S",
      "s",
      "S",
      "s",
      // U+0160
      "S",
      "s",
      "T",
      "t",
      "T",
      "t",
      "T",
      "t",
      "U",
      "u",
      "U",
      "u",
      "U",
      "u",
      "U",
      "u",
      // U+0170
      "U",
      "u",
      "U",
      "u",
      "W",
      "w",
      "Y",
      "y",
      "Y",
      "Z",
      "z",
      "Z",
      "z",
      "Z",
      "z",
      "s",
  };
  // Must come before the lookup, which has no bounds check. kNoCodePoint ends here too, so a
  // malformed byte has no base letter.
  if (code < 0xC0 || code > 0x17F) return {};
  return kLatin[code - 0xC0];
}

}  // namespace quavix
