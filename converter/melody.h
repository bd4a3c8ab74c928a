// Conversion of an Alcatel 302/304 keypad melody into the text notation of
// the Sendo melody editor.
#pragma once

#include <cstddef>
#include <string_view>

namespace quavix {

// A pass converts at most this many characters of the melody text.
constexpr std::size_t kMelodyMaxChars = 299;

// The converter's working cells: the melody text from cell 0, NUL in every
// other cell. Zero-filled again at the end of every pass.
constexpr std::size_t kInputAreaCells = 301;
extern char InputArea[kInputAreaCells];

// The longest converted text: 150 notes of 4 characters for 299 "1"s.
constexpr std::size_t kConvertedMaxChars = 600;

// Converts the first 299 characters of `text`. The result is a run of tokens
// each closed by one space, empty when the text holds no note or rest. It is
// built in the converter's own storage, followed by a NUL (so `data()` can be
// handed on as a C string), and stays valid until the next pass.
std::string_view ConvertMelody(std::string_view text);

}  // namespace quavix
