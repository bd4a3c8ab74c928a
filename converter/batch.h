// Conversion of whole collections of melodies: the same result as
// ConvertMelody, byte for byte, at a fraction of its cost per character.
// Used by quavix-convert; the window converts with ConvertMelody.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "converter/melody.h"

namespace quavix {

// Bytes that the conversions below may write past the end of their result
// (they store whole tokens with fixed-width copies).
inline constexpr std::size_t kConvertSlack = 8;

// Room to give ConvertMelodyInto: the longest converted text and the slack.
inline constexpr std::size_t kConvertMelodyCapacity = kConvertedMaxChars + kConvertSlack;

// Room to give ConvertLines for `size` bytes of lines: a line of n bytes
// gives at most 2 n + 3 bytes (its tokens and the newline).
constexpr std::size_t ConvertedLinesCapacity(std::size_t size) {
  return 3 * size + kConvertSlack;
}

// Writes into `out` what ConvertMelody(text) returns (no NUL after it) and
// returns its length. `out` must have room for kConvertMelodyCapacity bytes.
// Reentrant: it uses no shared state.
std::size_t ConvertMelodyInto(std::string_view text, char* out);

// How many of the first bytes of a long line convert. Called only for a line
// longer than kMelodyMaxChars bytes, with its number in the buffer (from 0)
// and its bytes without the newline; the result is capped at the line's
// length. Without one such a line converts as its first kMelodyMaxChars
// bytes, as with ConvertMelody.
using LongLineCut = std::function<std::size_t(std::size_t index, std::string_view line)>;

// What ConvertLines wrote.
struct ConvertedLines {
  std::size_t size = 0;   // bytes written to `out`
  std::size_t lines = 0;  // lines converted
};

// Converts every line of `lines` (each ended by '\n', except perhaps the
// last, which converts as well) and writes each result followed by '\n' to
// `out`, in order: for a line of at most kMelodyMaxChars bytes what
// ConvertMelody gives for it, for a longer one what ConvertMelody gives for
// its first `cut` bytes. `out` must have room for
// ConvertedLinesCapacity(lines.size()) bytes. Reentrant.
ConvertedLines ConvertLines(std::string_view lines, char* out, const LongLineCut& cut = {});

// The number of newlines ('\n') in `text`: the lines that ConvertLines
// converts when each is ended by one.
std::size_t CountNewlines(std::string_view text);

}  // namespace quavix
