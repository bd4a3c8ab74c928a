#include "notation/gcode.h"

#include <cmath>
#include <cstdint>

namespace quavix {

namespace {

// The whole millisecond nearest to `ticks` (kTicksPerWhole) at `bpm`, the
// later of two as near: a whole note lasts 240000 / bpm ms.
std::int64_t MsAt(std::int64_t ticks, int bpm) {
  const std::int64_t whole = static_cast<std::int64_t>(kTicksPerWhole) * bpm;
  return (2 * 240000 * ticks + whole) / (2 * whole);
}

}  // namespace

std::string GcodeText(const Tune& tune) {
  std::string text = "; " + tune.name +
                     ": M300 S<hertz> P<milliseconds> a note, S0 a rest (Marlin, Klipper's "
                     "M300 macro)\n";
  const int bpm = tune.tempo > 0 ? tune.tempo : 1;
  std::int64_t ticks = 0;
  std::int64_t at = 0;
  for (const Note& note : tune.notes) {
    ticks += LengthTicks(note);
    const std::int64_t end = MsAt(ticks, bpm);
    const long hertz = note.rest ? 0 : std::lround(FrequencyHz(note));
    for (std::int64_t left = end - at; left > 0; left -= kMarlinMaxToneMs) {
      const std::int64_t ms = left < kMarlinMaxToneMs ? left : kMarlinMaxToneMs;
      text += "M300 S" + std::to_string(hertz) + " P" + std::to_string(ms) + "\n";
    }
    at = end;
  }
  return text;
}

}  // namespace quavix
