// What a melody given as Alcatel keypad keys plainly is instead: the
// header of an RTTTL, an iMelody or a Flipper Zero music file, the bytes of a Smart Messaging ringing
// tone or of a Standard MIDI File, nothing but the words of a notation that writes notes with letters.
#pragma once

#include <string_view>
#include <vector>

namespace quavix {

// The names (as --from takes them) of the notations that `text` plainly is
// written in, most likely first; empty when it may well be keypad keys.
// `cut` tells that `text` is only the start of the melody, so that its last
// word may be cut short. Keypad keys hold digits, "*" and "#", and the
// keypad reads any text: only what no one would type as keys counts, such
// as "Nokia:d=4,o=5,b=225:" or "4c2 8e3". A text that is both Sendo and
// Composer screen text ("4c2 8e3 4-") gives both names.
std::vector<std::string_view> PlainNotations(std::string_view text, bool cut);

}  // namespace quavix
