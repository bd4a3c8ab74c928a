// Nokia Composer, the melody editor of Nokia phones (3210, 3310 and their
// kin): a melody as its screen shows it ("4c1 8.#a2 16-"), and what the
// Composer cannot hold brought to the nearest that it can. The keys pressed
// to enter it are notation/nokia_keys.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "notation/fit.h"
#include "notation/note.h"
#include "notation/text_error.h"

namespace quavix {

// The Composer's octaves 1 to 3, counted as Note counts them: its octave 1
// is the octave of A 880 Hz.
constexpr int kComposerMinOctave = 2;
constexpr int kComposerMaxOctave = 4;
// The most notes and rests that one Composer melody holds.
constexpr std::size_t kComposerMaxNotes = 50;

// What the Composer holds: the lengths 1 to 32, plain or with one dot, no
// triplet, its three octaves and no sharp on e or b.
inline constexpr FitTarget kComposerFit = {.lengths = 0x3F,
                                           .max_dots = 1,
                                           .triplets = false,
                                           .min_octave = kComposerMinOctave,
                                           .max_octave = kComposerMaxOctave,
                                           .sharp_e_b = false};

// The notes fitted to kComposerFit: a second dot is left out, a triplet note
// written at its plain length, an octave outside the three the nearer of its
// first and last, a sharp e written f, a sharp b the c above (the same
// sounds, counted as sharps).
FittedMelody FitToComposer(const std::vector<Note>& notes);

// Reads the Composer's screen text: words separated by spaces, tabs, line
// breaks or the spaces that web pages paste (PastedSpaceSize), a comma
// after the last word read as a space, each a length (1, 2, 4, 8, 16 or 32), an optional "." for a
// dotted length, then either "-" for a rest or an optional "#", a letter
// "c" to "b" ("h" read as b, upper case as lower case) and an octave 1 to 3;
// no sharp on e or b. The first word that is not one of them is a
// TextError::Kind::kComposerNote error holding the whole word. A text of
// nothing but separators is a melody without notes. The Composer keeps no
// name and no tempo.
TuneRead ReadNokiaText(std::string_view text);

// The notes as the Composer's screen shows them, FitToComposer's notes
// written one word each, separated by single spaces: "16b1 8.#c2 4-".
std::string NokiaText(const std::vector<Note>& notes);

}  // namespace quavix
