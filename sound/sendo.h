// The text of the Sendo melody editor read as a user may hold it, and the
// notes written back in it as the conversion writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sound/notes.h"

namespace quavix {

// The notes of a melody text, or where it could not be read.
struct SendoMelody {
  std::vector<Note> notes;  // empty when `error` is set
  TextError error;
  bool ok() const { return error.ok(); }
};

// Reads Sendo tokens as the conversion writes them (a duration 4, 2 or 8, an
// optional "#", a letter "c" to "b" and an octave 2 or 3; or a rest "4-",
// "2-" or "8-") separated by any number of spaces, tabs or line breaks. The
// first token that is not one of them is a TextError::Kind::kSendoToken
// error holding the whole token, up to the next separator.
SendoMelody ReadSendoText(std::string_view text);

// The notes as ConvertMelody writes them: each token closed by one space.
std::string SendoText(const std::vector<Note>& notes);

}  // namespace quavix
