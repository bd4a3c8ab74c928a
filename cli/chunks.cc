/*
 * Converts keypad lines into the caller's buffer, as one block or chunk by chunk. A chunk's end is
 * computed as the beginning of the next, so neighbours meet without gap or overlap. Lines go
 * through ConvertBlock, except a last line that runs past the chunk's room, which a WindowText
 * cuts first.
 */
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

std::size_t ChunkBegin(const char* data, std::size_t size, std::uint64_t i, std::size_t chunk) {
  if (i == 0) return 0;
  // After the first newline at i chunk - 1 or later.
  if (i > size / chunk) return size;
  // The search starts one byte early so that a line starting right at the bound belongs to this
  // chunk: for chunk 2 of 4 bytes it starts at 7, and a newline there makes the chunk begin at 8.
  const std::size_t from = ChunkLooksFrom(i, chunk);
  const void* const newline = std::memchr(data + from, '\n', size - from);
  return newline != nullptr ? static_cast<const char*>(newline) + 1 - data : size;
}

ConvertedChunk ConvertChunkInto(const char* data, std::size_t size, std::uint64_t i, char* out,
                                std::vector<LongLine>& long_lines, std::size_t chunk) {
  static const TextEncoding encoding = InputEncoding();
  const std::size_t begin = ChunkBegin(data, size, i, chunk);
  const std::size_t end = ChunkBegin(data, size, i + 1, chunk);
  std::size_t lines_end = end;
  // With chunks of 4, chunk 0 of "ab\ncdefghij\n" spans all 12 bytes: "ab\n" is converted as a
  // block and the line from 3 on by itself. As one block they could overrun `out`.
  if (end - begin > chunk) {
    // The last line starts before (i + 1) chunk.
    const std::size_t before = std::min(end - 1, static_cast<std::size_t>((i + 1) * chunk - 1));
    const std::size_t newline = std::string_view(data + begin, before - begin).rfind('\n');
    lines_end = newline != std::string_view::npos ? begin + newline + 1 : begin;
  }
  const ConvertedLines converted = ConvertBlock({data + begin, lines_end - begin}, out, long_lines);
  ConvertedChunk converted_chunk{begin, end, converted.size, converted.lines};
  if (lines_end < end) {
    // A line longer than a chunk, kept as the window would hold it.
    const std::size_t line_end = data[end - 1] == '\n' ? end - 1 : end;
    WindowText text(encoding, false);
    text.Add(data + lines_end, line_end - lines_end);
    text.Finish();
    // The lines converted so far give this one its number, so this comes before the count goes up.
    if (text.length() > kMelodyMaxChars)
      long_lines.push_back({static_cast<std::size_t>(converted_chunk.lines), text.length()});
    converted_chunk.size += ConvertMelodyInto(text.text(), out + converted_chunk.size);
    out[converted_chunk.size++] = '\n';
    ++converted_chunk.lines;
  }
  return converted_chunk;
}

}  // namespace quavix
