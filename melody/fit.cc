#include "melody/fit.h"

#include <algorithm>
#include <cmath>

namespace quavix {

FitTarget FitTargetOf(const Profile& profile) {
  FitTarget target;
  if (Known(profile.length_source) && profile.lengths != 0) {
    target.lengths = profile.lengths;
    target.max_dots = profile.max_dots;
    target.triplets = profile.triplets;
  }
  if (Known(profile.octave_source)) {
    target.min_octave = profile.min_octave;
    target.max_octave = profile.max_octave;
  }
  if (Known(profile.frequency_source)) {
    auto hertz = [](int midi) { return std::lround(440.0 * std::exp2((midi - 69) / 12.0)); };
    while (target.min_midi < target.max_midi && hertz(target.min_midi) < profile.min_hz) {
      ++target.min_midi;
    }
    while (target.max_midi > target.min_midi && hertz(target.max_midi) > profile.max_hz) {
      --target.max_midi;
    }
  }
  return target;
}

FittedMelody Fit(const std::vector<Note>& notes, const FitTarget& target) {
  FittedMelody fitted;
  FitCounts& counts = fitted.counts;
  fitted.notes.reserve(notes.size());
  for (const Note& wide : notes) {
    Note note = wide;
    bool changed = false;
    note.length = NearestLength(target.lengths, wide.length);
    if (wide.length < note.length) {
      ++counts.wholes;
      changed = true;
    } else if (wide.length > note.length) {
      ++counts.shorts;
      changed = true;
    }
    if (wide.dots > target.max_dots) {
      note.dots = target.max_dots;
      ++counts.dotted;
      changed = true;
    }
    if (wide.triplet && !target.triplets) {
      note.triplet = false;
      ++counts.triplets;
      changed = true;
    }
    if (!wide.rest) {
      note.octave = std::clamp(wide.octave, target.min_octave, target.max_octave);
      // Into the notes it plays, by octaves, when they span one at least.
      if (target.max_midi - target.min_midi >= 11) {
        while (MidiNumber(note) < target.min_midi) ++note.octave;
        while (MidiNumber(note) > target.max_midi) --note.octave;
      }
      if (wide.octave < note.octave) {
        ++counts.raised;
        changed = true;
      } else if (wide.octave > note.octave) {
        ++counts.lowered;
        changed = true;
      }
    } else {
      // A rest has no pitch: it keeps the model's defaults.
      note.letter = Note{}.letter;
      note.sharp = false;
      note.octave = Note{}.octave;
    }
    counts.changed += changed;
    fitted.notes.push_back(note);
  }
  return fitted;
}

}  // namespace quavix
