#include "notation/keypad.h"

#include <string_view>

#include "converter/batch.h"
#include "notation/sendo.h"

namespace quavix {

std::string KeypadText(const std::vector<Note>& notes) {
  static constexpr std::string_view kLetters = "cdefgab";
  // At most 6 bytes a note, written in place.
  std::string text(6 * notes.size(), '\0');
  char* const start = text.data();
  char* out = start;
  for (const Note& note : notes) {
    if (out != start) *out++ = ' ';
    if (note.rest) {
      *out++ = '0';
    } else {
      *out++ = static_cast<char>('1' + kLetters.find(note.letter));
      if (note.sharp) *out++ = '#';
      if (note.octave == 3) *out++ = '*';
    }
    if (note.length == 2) *out++ = '8';
    if (note.length == 8) {
      *out++ = '8';
      *out++ = '8';
    }
  }
  text.resize(static_cast<std::size_t>(out - start));
  return text;
}

TuneRead ReadKeypad(std::string_view keys) {
  // The converter writes only what the Sendo reader reads; ConvertMelodyInto
  // gives what ConvertMelody gives, in storage of its own, so that several
  // threads read keys at once.
  char text[kConvertMelodyCapacity];
  return ReadSendo(std::string_view(text, ConvertMelodyInto(keys, text)));
}

}  // namespace quavix
