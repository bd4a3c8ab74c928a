/*
 * Rewrites a tune's notes in place and tallies what that changed.
 */
#include "notation/write_error.h"

namespace quavix {

void FitNotesToOctaves(NotationFit* fit, int min_octave, int max_octave) {
  for (Note& note : fit->tune.notes) {
    bool changed = false;
    // One dot and a triplet cancel out: 3/2 * 2/3 = 1.
    if (note.triplet && note.dots > 0) {
      note.dots = 0;
      note.triplet = false;
      ++fit->triplets;
      changed = true;
    }
    if (!note.rest) {
      // Comes before the octave check because b sharp goes up an octave number: with 3 as the
      // highest octave, #b3 becomes c4 and is then lowered to c3.
      if (note.sharp && note.letter == 'e') {
        note.letter = 'f';
        note.sharp = false;
      } else if (note.sharp && note.letter == 'b') {
        note.letter = 'c';
        note.sharp = false;
        ++note.octave;
      }
      if (note.octave < min_octave) {
        note.octave = min_octave;
        ++fit->raised;
        changed = true;
      } else if (note.octave > max_octave) {
        note.octave = max_octave;
        ++fit->lowered;
        changed = true;
      }
    }
    if (changed) ++fit->changed;
  }
}

}  // namespace quavix
