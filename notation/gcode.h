// Melodies as G-code for a 3D printer's beeper: Marlin's M300, which
// Klipper's sample M300 macro takes as well.
#pragma once

#include <string>

#include "notation/note.h"

namespace quavix {

// The longest tone Marlin's M300 plays, in milliseconds: a longer P is cut
// to it.
constexpr int kMarlinMaxToneMs = 5000;

// The melody as G-code: a comment line with its name, then for each note
// `M300 S<hertz> P<milliseconds>` and for each rest `M300 S0 P<milliseconds>`
// (a silence in the beeper's queue, which Marlin's G4 dwell does not wait
// for), a note longer than kMarlinMaxToneMs as several lines of the same
// tone. Frequencies are rounded to whole hertz; each note ends at the whole
// millisecond nearest to where it ends in the melody, so that the lines'
// milliseconds add up to the melody's length, rounded. The melody must have
// a tempo.
std::string GcodeText(const Tune& tune);

}  // namespace quavix
