// The keys pressed on the Nokia Composer to enter a melody, as listings of
// ringtones give them: "788 1* 7** 0".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/nokia.h"
#include "notation/note.h"
#include "notation/text_error.h"

namespace quavix {

// Reads the keys pressed on the Composer, one after the other; spaces, tabs,
// line breaks, the spaces that web pages paste (PastedSpaceSize) between them
// and a comma after the last mean nothing. Keys "1" to "7" enter the notes
// c to b and "0" a rest, each as long as the note before it and, for a note,
// in the octave of the note before it (a quarter in octave 1 at the start).
// The keys after it change it: "8" halves its length and "9" doubles it
// (from 1 to 32), "*" takes a note to the next octave (1, 2, 3, then 1
// again), "#" sharpens it (not e, b or a rest). A note key held makes a
// dotted note, written "(6)", "(hold 6)", "6(longer)" or "h6". Keys the
// Composer does not take so are a TextError::Kind::kComposerKeys error
// holding the word they are in, up to the separators around it.
TuneRead ReadNokiaKeys(std::string_view text);

// The keys that enter FitToComposer's notes from the start, one group a note
// separated by single spaces: the note key, "(longer)" after it when it is
// held, "#", then the "*" and the "8" or "9" that it takes to reach its
// octave and its length from the note before it: "788 1* 7** 6(longer)9".
std::string NokiaKeys(const std::vector<Note>& notes);

}  // namespace quavix
