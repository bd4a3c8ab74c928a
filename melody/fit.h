// What the phones cannot play, brought to the nearest that they can.
#pragma once

#include <vector>

#include "notation/note.h"

namespace quavix {

// How many notes and rests FitToPhones changed, and how. One note may count
// under several headings (a dotted sixteenth, say); `changed` counts it once.
struct FitCounts {
  int changed = 0;   // notes and rests changed in any way
  int wholes = 0;    // whole notes and rests played as half ones
  int shorts = 0;    // sixteenths and thirty-seconds played as eighths
  int dotted = 0;    // dotted lengths (one dot or two) played plain
  int raised = 0;    // notes raised by an octave or more, into octave 2
  int lowered = 0;   // notes lowered by an octave or more, into octave 3
  int triplets = 0;  // notes of a triplet played at their plain length
};

// A melody that the phones can play, and what it took.
struct FittedMelody {
  std::vector<Note> notes;
  FitCounts counts;
};

// The phones know three lengths (half, quarter, eighth), no dots, no
// triplets and two octaves: each note becomes the nearest that exists, a
// whole note a half, a 16th or a 32nd an eighth, a dotted length or one of a
// triplet the plain one, an octave below 2 or above 3 the nearer of the two.
// Letters, sharps and rests stay as they are.
FittedMelody FitToPhones(const std::vector<Note>& notes);

}  // namespace quavix
