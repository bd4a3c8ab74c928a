#include "melody/fit.h"

#include <algorithm>

namespace quavix {

FittedMelody FitToPhones(const std::vector<Note>& notes) {
  FittedMelody fitted;
  FitCounts& counts = fitted.counts;
  fitted.notes.reserve(notes.size());
  for (const Note& wide : notes) {
    Note note;
    note.rest = wide.rest;
    note.length = std::clamp(wide.length, 2, 8);
    const bool dotted = wide.dots > 0;
    bool changed = dotted || wide.triplet;
    counts.dotted += dotted;
    counts.triplets += wide.triplet;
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
