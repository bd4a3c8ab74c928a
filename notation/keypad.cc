#include "notation/keypad.h"

#include <string_view>

#include "converter/batch.h"
#include "notation/sendo.h"

namespace quavix {

std::string KeypadText(const std::vector<Note>& notes) {
  static constexpr std::string_view kLetters = "cdefgab";
  std::string text;
  text.reserve(6 * notes.size());
  for (const Note& note : notes) {
    if (!text.empty()) text += ' ';
    if (note.rest) {
      text += '0';
    } else {
      text += static_cast<char>('1' + kLetters.find(note.letter));
      if (note.sharp) text += '#';
      if (note.octave == 3) text += '*';
    }
    if (note.length == 2) text += "8";
    if (note.length == 8) text += "88";
  }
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
