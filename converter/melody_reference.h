// The conversion pass written the plain way, one cell at a time, for the
// tests and the fuzzer to check the converter against.
#pragma once

#include <string>
#include <string_view>

#include "melody.h"

namespace reference {

inline std::string ConvertMelody(std::string_view text) {
  char cells[kInputAreaCells] = {};
  const std::size_t length = text.size() < kMelodyMaxChars ? text.size() : kMelodyMaxChars;
  text.copy(cells, length);
  std::string out;
  // The marks after the digit at `pos`, in the order "#", "*", "8" for a
  // note and "8" alone for a rest; `pos` ends on the last cell consumed.
  for (int pos = 0; pos < static_cast<int>(kInputAreaCells); ++pos) {
    const int value = static_cast<signed char>(static_cast<unsigned char>(cells[pos]) - '0');
    if (value < 0 || value > 7) continue;
    int i = pos + 1;
    const bool sharp = value != 0 && cells[i] == '#';
    if (sharp) ++i;
    const bool high = value != 0 && cells[i] == '*';
    if (high) ++i;
    char duration = '4';
    if (cells[i] == '8') {
      ++i;
      duration = cells[i] == '8' ? '8' : '2';
    }
    out += duration;
    if (value == 0) {
      out += '-';
    } else {
      if (sharp) out += '#';
      out += "cdefgab"[value - 1];
      out += high ? '3' : '2';
    }
    out += ' ';
    pos = i;
  }
  return out;
}

}  // namespace reference
