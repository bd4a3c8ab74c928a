// Conversion of whole collections of melodies: the same result as
// ConvertMelody, byte for byte, at a fraction of its cost per character.
// Used by quavix-convert; the window converts with ConvertMelody.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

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

// The ways of classifying the positions of a text that this build has
// ("portable"; on x86-64 also "avx2" and "avx512", for processors with
// those vector instructions), narrowest first. All give the same results.
std::vector<std::string_view> BuiltBatchVariants();

// Those of BuiltBatchVariants() that this processor runs, narrowest first.
// The conversions use the last one unless UseBatchVariant chose another.
std::vector<std::string_view> BatchVariants();

// Makes the conversions use the variant `name`, for tests and benchmarks;
// false, and nothing changed, when it is not one of BatchVariants(). Not to
// be called while a conversion runs.
bool UseBatchVariant(std::string_view name);

// The variant the conversions use.
std::string_view BatchVariantInUse();

// The number of newlines ('\n') in `text`: the lines that ConvertLines
// converts when each is ended by one.
std::size_t CountNewlines(std::string_view text);

}  // namespace quavix
