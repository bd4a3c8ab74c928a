// libFuzzer target: converted chunk after chunk, any bytes give what their
// conversion as one block gives, whatever the chunk size: the same text,
// lines and long lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chunks.h"

namespace quavix {
namespace {

// The input's first byte chooses the chunk size (1 to 64 bytes); the others
// are mostly read as the characters that matter, so that lines of every
// length meet the chunks' bounds: newlines, keys, marks, CR, and bytes of
// UTF-8 characters, whole or not.
void Check(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const std::size_t chunk = 1 + data[0] % 64;
  static constexpr char kSymbols[] = {'\n', '\n', '1', '2', '#',    '*',    '8',    ' ',
                                      '\r', '0',  'x', '5', '\xC3', '\xA9', '\xE9', '\n'};
  std::string text(size - 1, '\0');
  for (std::size_t i = 1; i < size; ++i)
    text[i - 1] = data[i] >= 0xF0 ? static_cast<char>(data[i]) : kSymbols[data[i] & 15];
  // Lines longer than a melody come often with long runs of one byte.
  if (data[0] & 0x80) text.insert(text.size() / 2, 300 + data[0] % 50, '1');

  std::vector<char> whole(ConvertedLinesCapacity(text.size()));
  std::vector<LongLine> whole_long;
  const ConvertedLines expected = ConvertBlock(text, whole.data(), whole_long);

  std::string out;
  std::vector<LongLine> long_lines;
  std::uint64_t lines = 0;
  std::vector<char> buffer(ConvertedChunkCapacity(chunk));
  for (std::uint64_t i = 0;; ++i) {
    std::vector<LongLine> chunk_long;
    // The far bytes of a long line read from a copy, as from the file.
    const ConvertedChunk converted = ConvertChunkInto(
        text.data(), text.size(), i, buffer.data(), chunk_long, chunk,
        [&text](std::size_t at, char* out, std::size_t size) { text.copy(out, size, at); });
    out.append(buffer.data(), converted.size);
    for (const LongLine& line : chunk_long)
      long_lines.push_back({static_cast<std::size_t>(line.index + lines), line.length});
    lines += converted.lines;
    if (converted.end >= text.size()) break;
  }
  if (out != std::string_view(whole.data(), expected.size) || lines != expected.lines ||
      long_lines != whole_long)
    std::abort();
}

}  // namespace
}  // namespace quavix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quavix::Check(data, size);
  return 0;
}
