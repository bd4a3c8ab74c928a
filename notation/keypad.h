// Melodies written as they are typed on the keypad of Alcatel 302/304 phones.
// ConvertMelody (converter/melody.h) reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/note.h"
#include "notation/text_error.h"

namespace quavix {

// The canonical keypad text of the notes: one token per note or rest, each
// separated from the next by one space ("1 2#8 3*88 0"). A note is its digit
// "1" (c) to "7" (b), "#" when sharp, "*" in octave 3, then "8" for a half
// note or "88" for an eighth; a rest is "0", "08" or "088". ConvertMelody
// turns it back into SendoText(notes) as long as it has at most
// kMelodyMaxChars characters. Every note must be one that Sendo writes.
std::string KeypadText(const std::vector<Note>& notes);

// Reads keys as the window does: ConvertMelody's notes, from the first
// kMelodyMaxChars characters; any text is read. No name and no tempo.
TuneRead ReadKeypad(std::string_view keys);

}  // namespace quavix
