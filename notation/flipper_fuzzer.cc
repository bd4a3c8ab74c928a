// libFuzzer target: any bytes are read as a Flipper Zero music file or give
// an error placed inside them; a melody read is written back and reads again
// as the same notes and tempo, but its octave 0, written as 1.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "notation/flipper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quavix::TuneRead read = quavix::ReadFlipper(text);
  if (!read.ok()) {
    const quavix::TextError& error = read.error;
    if (!read.tune.notes.empty() || error.line == 0 || error.column == 0 || error.offset > size)
      std::abort();
    // The token is the text's, but for a key that is not found.
    if (error.kind != quavix::TextError::Kind::kFlipperMissing &&
        text.substr(error.offset, error.token.size()) != error.token)
      std::abort();
    return 0;
  }
  const std::vector<std::size_t>& offsets = read.tune.offsets;
  if (offsets.size() != read.tune.notes.size()) std::abort();
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    if (offsets[k] >= size || (k > 0 && offsets[k] <= offsets[k - 1])) std::abort();
  }
  if (read.tune.tempo < 1) std::abort();
  const quavix::TuneRead again = quavix::ReadFlipper(quavix::FlipperText(read.tune));
  std::vector<quavix::Note> written = read.tune.notes;
  for (quavix::Note& note : written) {
    if (!note.rest && note.octave < -2) note.octave = -2;
  }
  if (!again.ok() || again.tune.notes != written || again.tune.tempo != read.tune.tempo)
    std::abort();
  return 0;
}
