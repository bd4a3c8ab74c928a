#include "cli/chunks.h"

#include <algorithm>
#include <cstring>

#include "cli/window_text.h"
#include "converter/melody.h"

namespace quavix {

ConvertedLines ConvertBlock(std::string_view lines, char* out, std::vector<LongLine>& long_lines) {
  static const TextEncoding encoding = InputEncoding();
  return ConvertLines(lines, out, [&long_lines](std::size_t index, std::string_view line) {
    WindowText text(encoding, false);
    text.Add(line.data(), line.size());
    text.Finish();
    if (text.length() > kMelodyMaxChars) long_lines.push_back({index, text.length()});
    return static_cast<std::size_t>(text.kept_bytes());
  });
}

namespace {

// The most bytes read at once of a line longer than a chunk, past it (and
// no more than a chunk).
constexpr std::size_t kFarPiece = 64 * 1024;

// The first newline in [from, to) of `data`, or `to`.
std::size_t NewlineIn(const char* data, std::size_t from, std::size_t to) {
  if (from >= to) return to;
  const void* const newline = std::memchr(data + from, '\n', to - from);
  return newline != nullptr ? static_cast<const char*>(newline) - data : to;
}

}  // namespace

ConvertedChunk ConvertChunkInto(const char* data, std::size_t size, std::uint64_t i, char* out,
                                std::vector<LongLine>& long_lines, std::size_t chunk,
                                const ReadFar& read_far) {
  static const TextEncoding encoding = InputEncoding();
  // Its first line starts after the first newline at i chunk - 1 or later,
  // before (i + 1) chunk; none there, and the chunk is empty.
  std::size_t begin = 0;
  const std::size_t last_start = static_cast<std::size_t>(
      std::min<std::uint64_t>(size, (i + 1) * static_cast<std::uint64_t>(chunk) - 1));
  if (i > 0) {
    const std::size_t from = ChunkLooksFrom(i, chunk);
    if (from >= size) return {size, size, 0, 0};
    const std::size_t newline = NewlineIn(data, from, last_start);
    if (newline == last_start) return {last_start, last_start, 0, 0};
    begin = newline + 1;
  }
  // It ends after the first newline at (i + 1) chunk - 1 or later, looked
  // for within a chunk.
  const std::size_t near_end = std::min(size, last_start + chunk);
  std::size_t end = size;
  bool far = false;
  if (last_start < size) {
    const std::size_t newline = NewlineIn(data, last_start, near_end);
    if (newline < near_end) {
      end = newline + 1;
    } else if (near_end < size) {
      // Not found yet: the far loop below finds it.
      end = near_end;
      far = true;
    }
  }
  std::size_t lines_end = end;
  if (far || end - begin > chunk) {
    // The last line starts before (i + 1) chunk.
    const std::size_t before = std::min(end - 1, last_start);
    const std::size_t newline = std::string_view(data + begin, before - begin).rfind('\n');
    lines_end = newline != std::string_view::npos ? begin + newline + 1 : begin;
  }
  const ConvertedLines converted = ConvertBlock({data + begin, lines_end - begin}, out, long_lines);
  ConvertedChunk converted_chunk{begin, end, converted.size, converted.lines};
  if (lines_end < end) {
    // A line longer than a chunk, kept as the window would hold it.
    WindowText text(encoding, false);
    if (!far) {
      const std::size_t line_end = data[end - 1] == '\n' ? end - 1 : end;
      text.Add(data + lines_end, line_end - lines_end);
    } else {
      // The bytes within a chunk of the chunk's end where they are, the
      // others as `read_far` reads them.
      text.Add(data + lines_end, near_end - lines_end);
      char piece[kFarPiece];
      std::size_t at = near_end;
      for (; at < size;) {
        const std::size_t take = std::min({kFarPiece, chunk, size - at});
        const char* bytes = data + at;
        if (read_far) read_far(at, piece, take), bytes = piece;
        const void* const newline = std::memchr(bytes, '\n', take);
        const std::size_t used =
            newline != nullptr ? static_cast<const char*>(newline) - bytes : take;
        text.Add(bytes, used);
        at += used;
        if (newline != nullptr) {
          ++at;
          break;
        }
      }
      converted_chunk.end = end = at;
    }
    text.Finish();
    if (text.length() > kMelodyMaxChars)
      long_lines.push_back({static_cast<std::size_t>(converted_chunk.lines), text.length()});
    converted_chunk.size += ConvertMelodyInto(text.text(), out + converted_chunk.size);
    out[converted_chunk.size++] = '\n';
    ++converted_chunk.lines;
  }
  return converted_chunk;
}

}  // namespace quavix
