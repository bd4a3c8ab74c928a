// Melodies in the Flipper Zero's Music Player format (.fmf): a Flipper
// Format text of key lines, "Filetype: Flipper Music Format", "Version: 0",
// then BPM, Duration and Octave (the tempo and the default length and
// octave) and the notes on one "Notes:" line. Read as the player reads it,
// and refused where it would play something else than the text says;
// written as the player's own example files are.
#pragma once

#include <string>
#include <string_view>

#include "notation/note.h"
#include "notation/text_error.h"

namespace quavix {

// The highest octave the player takes in a note, counted as it counts them
// (C4 is 261.63 Hz, so its octaves are RTTTL's and scientific pitch's: its
// octave n is Note's n - 3). Octave 0 in a note means the default one.
constexpr int kFlipperMaxOctave = 16;
// The longest note it takes: a whole note divided by 128.
constexpr int kFlipperMaxLength = 128;

// Reads an .fmf text. Lines end with LF or CR LF; a line starting with '#'
// is a comment; the player looks for the keys Filetype, Version, BPM,
// Duration, Octave and Notes in that order, each from where the previous one
// was found, and skips every other line, as it does here. Filetype must be
// "Flipper Music Format", Version 0, BPM a whole number from 1, Duration and
// Octave whole numbers (checked where a note takes them). After each key's
// ':' comes one space or tab, which the player skips whatever it is: any
// other character is refused. Notes are separated by commas, spaces and tabs
// around them: `[length][letter][# or _][octave][dots]`, the letter A to G
// or P for a rest in either case, a length 1 to 128 and an octave 1 to 16,
// each left out (or 0) for Duration's and Octave's; each dot makes the note
// half as long again. Refused with their place: a Notes line without a
// note (the player plays nothing of it), a note the player refuses,
// anything between a note and the next comma that the player would skip,
// and a note that it plays but no Note holds (a length other than 1 to 128
// that is not a power of two or, as notes of a triplet, 3 to 96; more than
// one dot, which it plays as 2.25 times the length for two). Its octave 0,
// the default Octave: 0 gives, is Note's -3. The tune's tempo is BPM; it has
// no name.
TuneRead ReadFlipper(std::string_view text);

// The melody as an .fmf text, ending with a line break: BPM the tempo,
// Duration and Octave the most frequent length and octave (the smaller of
// two as frequent), left out of the notes that have them. Every note must
// be one that it writes: at most one dot, and an octave from -2 (its octave
// 1; 0 would be the default) to kFlipperMaxOctave - 3.
std::string FlipperText(const Tune& tune);

}  // namespace quavix
