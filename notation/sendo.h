// The text of the Sendo melody editor read as a user may hold it, and the
// notes written back in it as the conversion writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/note.h"
#include "notation/text_error.h"

namespace quavix {

// Reads Sendo tokens as the conversion writes them (a duration 4, 2 or 8, an
// optional "#", a letter "c" to "b" and an octave 2 or 3; or a rest "4-",
// "2-" or "8-") separated by any number of spaces, tabs, line breaks or the
// spaces that web pages paste (PastedSpaceSize), a comma after the last
// token read as a space. The
// first token that is not one of them is a TextError::Kind::kSendoToken
// error holding the whole token, up to the next separator. The text gives
// neither a name nor a tempo.
TuneRead ReadSendo(std::string_view text);

// The notes as ConvertMelody writes them: each token closed by one space.
// Every note must be one that Sendo writes: a length of 2, 4 or 8 without
// dots or triplet, an octave 2 or 3.
std::string SendoText(const std::vector<Note>& notes);

}  // namespace quavix
