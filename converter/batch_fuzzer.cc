// libFuzzer target: the batch conversions give, for any bytes, what
// ConvertMelody gives, melody by melody, with each classification that the
// processor runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "converter/batch.h"
#include "converter/melody.h"

namespace quavix {
namespace {

// The input's bytes are mostly read as the characters that matter to the
// converter, so that marks meet digits, cuts and line ends often; a newline
// and the bytes from 0xF0 up stay as they are.
std::string Melodies(const std::uint8_t* data, std::size_t size) {
  static constexpr char kSymbols[] = {'0', '1', '2', '3', '4', '5',  '6',  '7',
                                      '#', '*', '8', '8', ' ', '\r', '\0', 'x'};
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    text[i] = b == '\n' || b >= 0xF0 ? static_cast<char>(b) : kSymbols[b & 15];
  }
  return text;
}

void Check(const std::uint8_t* data, std::size_t size) {
  const std::string melodies = Melodies(data, size);
  const std::string_view text = melodies;

  // The whole input as one melody.
  char one[kConvertMelodyCapacity];
  if (std::string_view(one, ConvertMelodyInto(text, one)) != ConvertMelody(text)) {
    std::abort();
  }

  // Every line as one melody, a long one cut short of 299 bytes by as many
  // bytes as the input's first byte says (at most 15).
  const std::size_t short_by = size > 0 ? data[0] % 16 : 0;
  std::vector<char> out(ConvertedLinesCapacity(size));
  std::size_t long_lines = 0;
  const ConvertedLines done =
      ConvertLines(text, out.data(), [&](std::size_t, std::string_view line) {
        if (line.size() <= kMelodyMaxChars) std::abort();
        ++long_lines;
        return kMelodyMaxChars - short_by;
      });
  std::string expected;
  std::size_t lines = 0, expected_long = 0;
  for (std::size_t start = 0; start < size; ++lines) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? size : newline;
    std::string_view line = text.substr(start, end - start);
    if (line.size() > kMelodyMaxChars) {
      line = line.substr(0, kMelodyMaxChars - short_by);
      ++expected_long;
    }
    expected += ConvertMelody(line);
    expected += '\n';
    start = end + 1;
  }
  if (done.lines != lines || long_lines != expected_long ||
      std::string_view(out.data(), done.size) != expected) {
    std::abort();
  }
}

}  // namespace
}  // namespace quavix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every classification the processor runs gives the same results.
  static const std::vector<std::string_view> variants = quavix::BatchVariants();
  for (std::string_view variant : variants) {
    quavix::UseBatchVariant(variant);
    quavix::Check(data, size);
  }
  return 0;
}
