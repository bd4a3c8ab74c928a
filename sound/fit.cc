/*
 * Squeezes notes into lengths 2 to 8 and octaves 2 to 3, dropping dots; a note can add to several
 * counts but only once to the total of changed notes.
 */
#include "sound/fit.h"

#include <algorithm>

namespace quavix {

FittedMelody FitToPhones(const std::vector<WideNote>& notes) {
  FittedMelody fitted;
  FitCounts& counts = fitted.counts;
  fitted.notes.reserve(notes.size());
  for (const WideNote& wide : notes) {
    Note note;
    note.rest = wide.rest;
    note.length = std::clamp(wide.length, 2, 8);
    bool changed = wide.dotted;
    counts.dotted += wide.dotted;
    // Lengths divide a whole note, so a smaller number lasts longer: 1 becomes 2 under wholes, 16
    // becomes 8 under shorts.
    if (wide.length < note.length) {
      ++counts.wholes;
      changed = true;
    } else if (wide.length > note.length) {
      ++counts.shorts;
      changed = true;
    }
    if (!wide.rest) {
      note.letter = wide.letter;
      note.sharp = wide.sharp;
      note.octave = std::clamp(wide.octave, 2, 3);
      if (wide.octave < note.octave) {
        ++counts.raised;
        changed = true;
      } else if (wide.octave > note.octave) {
        ++counts.lowered;
        changed = true;
      }
    }
    counts.changed += changed;
    fitted.notes.push_back(note);
  }
  return fitted;
}

}  // namespace quavix
