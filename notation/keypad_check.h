// What the keypad conversion does without a word: keys it drops, keys it
// skips, and the end of a text that it never reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quavix {

// One thing that ConvertMelody does silently, and where.
struct KeypadFinding {
  enum class Kind {
    // A key that means something (a digit 0 to 7, "#" or "*") right after a
    // note or a rest: it is taken as the token's separator and dropped, so
    // "123" gives only "4c2 4e2 ".
    kSwallowed,
    // A run of characters that start no token and mark none (8, 9, a stray
    // "#" or "*", letters, punctuation, bytes of 0x80 and above): skipped.
    // Spaces, tabs and line breaks are not findings.
    kSkipped,
    // The text goes on past what a pass converts; `token` is empty.
    kCut,
  };
  Kind kind = Kind::kSkipped;
  // Where it starts: line and column counted from 1, the column in bytes of
  // its line (lines end at LF), and the offset in bytes of the text.
  std::size_t line = 0;
  std::size_t column = 0;
  std::size_t offset = 0;
  // The characters as written.
  std::string token;
  // For kSwallowed, the note or rest that the key follows, as written
  // ("1", "2#*8").
  std::string after;
};

// One note or rest as the converter reads it: where it starts and how many
// bytes it takes, its marks included, its separator not.
struct KeypadToken {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// What CheckKeypad saw: the tokens and the findings, both in text order.
struct KeypadCheck {
  std::vector<KeypadToken> tokens;
  std::vector<KeypadFinding> findings;
};

// Reads `text` as ConvertMelody does, its first `converted` bytes and no
// further (ConvertMelody takes kMelodyMaxChars; a front end that counts the
// text in characters gives the bytes those characters take), and says what
// the conversion drops, skips and cuts. The findings past the cut are not
// looked for: the cut is one finding, at the first byte not converted.
KeypadCheck CheckKeypad(std::string_view text, std::size_t converted);

// CheckKeypad of the text's first kMelodyMaxChars bytes, as ConvertMelody
// reads them.
KeypadCheck CheckKeypad(std::string_view text);

}  // namespace quavix
