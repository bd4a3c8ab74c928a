// The parts of a large input that the batch conversion converts where they
// are, one thread each, every one finding its own bounds from the bytes
// alone: chunk i holds the lines that start in [i c, (i + 1) c) for a chunk
// size c, so that all its lines but the last make less than c bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "converter/batch.h"

namespace quavix {

// A line of a block longer than a melody: its number in the block (from 0)
// and its length in characters.
struct LongLine {
  std::size_t index;
  std::uint64_t length;
  friend bool operator==(const LongLine&, const LongLine&) = default;
};

// Converts `lines` into `out` (room for ConvertedLinesCapacity) and adds its
// long lines to `long_lines`; returns the size of the result and the lines
// converted. A line of more bytes than a melody's characters is counted and
// cut as the window would hold it; only one of more characters is long.
ConvertedLines ConvertBlock(std::string_view lines, char* out, std::vector<LongLine>& long_lines);

// The chunk size of the batch conversion.
inline constexpr std::size_t kChunk = 128 * 1024;

// Room to give ConvertChunkInto for chunks of `chunk` bytes.
constexpr std::size_t ConvertedChunkCapacity(std::size_t chunk) {
  return ConvertedLinesCapacity(chunk) + kConvertMelodyCapacity + 1;
}

// The first byte that finding where chunk `i` begins reads, for chunks of
// `chunk` bytes: the memory of those before may be let go of once chunk
// i - 1 is converted.
constexpr std::size_t ChunkLooksFrom(std::uint64_t i, std::size_t chunk = kChunk) {
  return i == 0 ? 0 : i * chunk - 1;
}

// A chunk converted: where it is in the input, the size of its conversion,
// and its lines. A chunk in which no line starts (inside a line longer than
// a chunk) is empty, `begin` and `end` where its search for a line ended;
// the last chunk to convert is the first that ends at the input's end.
struct ConvertedChunk {
  std::size_t begin, end, size;
  std::uint64_t lines;
};

// Copies the `size` bytes from `at` of the input into `out`: how the bytes
// of a line longer than a chunk are read past the chunk that holds its
// start, read once and far from the other chunks (from the file rather
// than the memory mapped, so that they take no memory).
using ReadFar = std::function<void(std::size_t at, char* out, std::size_t size)>;

// Converts chunk `i` of the `size` bytes at `data` into `out` (room for
// ConvertedChunkCapacity) and adds its long lines to `long_lines`. A last
// line longer than a chunk is cut as ReadMelodies cuts it; what lies more
// than a chunk past the chunk is read through `read_far` when there is one.
// No chunk reads more than two chunks' bytes at `data`. The conversions of
// chunks 0, 1, ... up to the one that ends at `size`, one after the other,
// are ConvertBlock's of the whole.
ConvertedChunk ConvertChunkInto(const char* data, std::size_t size, std::uint64_t i, char* out,
                                std::vector<LongLine>& long_lines, std::size_t chunk = kChunk,
                                const ReadFar& read_far = {});

}  // namespace quavix
