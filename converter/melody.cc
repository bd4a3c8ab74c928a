#include "converter/melody.h"

#include <cstring>

namespace quavix {

char InputArea[kInputAreaCells];

namespace {

// The converted text of the latest pass, NUL-terminated.
char OutputArea[kConvertedMaxChars + 1];
std::size_t output_length;

void Append(char c) {
  OutputArea[output_length++] = c;
}

// Keypad digit 1 to 7 to the letter of its note.
char NoteLetter(int note) {
  static constexpr char kLetters[] = "cdefgab";
  return kLetters[note - 1];
}

// The cell's value minus the code of '0', as a signed 8-bit number: 0 to 7
// for the keypad digits "0" to "7", outside that range for every other byte,
// whatever the signedness of char.
int DigitValue(char cell) {
  return static_cast<signed char>(static_cast<unsigned char>(cell) - '0');
}

// Reads the "8" marks at cell i. On a first "8", i moves on to the cell after
// it, which the caller consumes whether or not it is a second "8".
char DurationDigit(int& i) {
  if (InputArea[i] != '8') return '4';
  ++i;
  return InputArea[i] == '8' ? '8' : '2';
}

// Writes the rest token of the "0" at `pos`; `pos` becomes the last cell the
// token consumed.
void TranslateRest(int& pos) {
  int i = pos + 1;
  Append(DurationDigit(i));
  Append('-');
  Append(' ');
  pos = i;
}

// Writes the note token of the digit at `pos`, its marks read in the order
// "#", "*", "8"; `pos` becomes the last cell the token consumed.
void TranslateNote(int& pos) {
  const int note = DigitValue(InputArea[pos]);
  int i = pos + 1;
  const bool sharp = InputArea[i] == '#';
  if (sharp) ++i;
  const bool high = InputArea[i] == '*';
  if (high) ++i;
  Append(DurationDigit(i));
  if (sharp) Append('#');
  Append(NoteLetter(note));
  Append(high ? '3' : '2');
  Append(' ');
  pos = i;
}

}  // namespace

std::string_view ConvertMelody(std::string_view text) {
  const std::size_t length = text.size() < kMelodyMaxChars ? text.size() : kMelodyMaxChars;
  if (length > 0) std::memcpy(InputArea, text.data(), length);
  output_length = 0;

  // Every cell past the text holds NUL, which starts no token, so the scan
  // can stop after the first of them: cell `length` is always NUL, and no
  // token reads past it.
  const int end = static_cast<int>(length) + 1;
  for (int pos = 0; pos < end; ++pos) {
    const int value = DigitValue(InputArea[pos]);
    if (value == 0) {
      TranslateRest(pos);
    } else if (value >= 1 && value <= 7) {
      TranslateNote(pos);
    }
  }

  // Only the text's cells were written; the others have held NUL all along.
  if (length > 0) std::memset(InputArea, 0, length);
  OutputArea[output_length] = '\0';
  return {OutputArea, output_length};
}

}  // namespace quavix
