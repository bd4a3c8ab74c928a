/*
 * Brings a melody within the limits of a FitTarget and counts what that changed. FitTargetOf makes
 * a target from a profile and CommonTarget narrows two into one; Fit then takes each note through
 * length, triplet, dots, sharps and octave, in that order, since later steps work on what earlier
 * ones left. A rest that the target does not hold is first offered to RestsAsLong, and goes
 * through those steps only if it cannot be split exactly. The cut to the most notes comes last, so
 * it counts the pieces of split rests.
 */
#include "notation/fit.h"

#include <algorithm>
#include <bit>
#include <span>
#include <cmath>

namespace quavix {

namespace {

// Whether `target` holds the length, dots and triplet of `note` as they are.
bool HoldsLength(const FitTarget& target, const Note& note) {
  int bit = -1;
  for (int n = 0; 1 << n <= kShortestLength; ++n) {
    if (note.length == 1 << n) bit = n;
  }
  // `bit` stays -1 for a length that is not a power of two, and must be tested before it is used
  // as a shift. With lengths 0x0E (bits 1 to 3) an eighth, bit 3, is held and a whole note, bit 0,
  // is not.
  return bit >= 0 && (target.lengths >> bit & 1) != 0 && note.dots >= 0 &&
         note.dots <= target.max_dots && (!note.triplet || target.triplets) &&
         (!note.triplet || note.dots == 0 || target.dotted_triplets);
}

// The rests of `target`'s lengths and dots, longest first, that last as
// long as `rest`; empty when none do.
std::vector<Note> RestsAsLong(const FitTarget& target, const Note& rest) {
  struct Value {
    int ticks;
    int length;
    int dots;
  };
  // Each length with no dot, one or two: 24 at most.
  Value values[24];
  std::size_t count = 0;
  for (int n = 0; 1 << n <= kShortestLength; ++n) {
    if ((target.lengths >> n & 1) == 0) continue;
    Note plain;
    plain.length = 1 << n;
    // The cap of two dots keeps the 8 lengths within the 24 slots, whatever max_dots says.
    for (plain.dots = 0; plain.dots <= std::min(target.max_dots, 2); ++plain.dots) {
      values[count++] = {LengthTicks(plain), plain.length, plain.dots};
    }
  }
  std::sort(values, values + count,
            [](const Value& a, const Value& b) { return a.ticks > b.ticks; });
  std::vector<Note> rests;
  int left = LengthTicks(rest);
  for (const Value& value : std::span(values, count)) {
    // Takes the longest value as often as it fits, then the next. With halves, quarters and
    // eighths without dots, a whole rest becomes two halves and a dotted quarter a quarter and an
    // eighth.
    while (left >= value.ticks) {
      Note piece;
      piece.rest = true;
      piece.length = value.length;
      piece.dots = value.dots;
      rests.push_back(piece);
      left -= value.ticks;
    }
  }
  // A remainder means no exact split, as for a 16th rest when the eighth is the shortest held. The
  // empty result sends Fit on to the nearest length.
  if (left != 0) rests.clear();
  return rests;
}

// Counts a move by `octaves` (more than 0) in `count`, `least` and `most`.
void CountOctaves(int octaves, int* count, int* least, int* most) {
  *least = *count == 0 ? octaves : std::min(*least, octaves);
  *most = std::max(*most, octaves);
  // Counted last, because a count of 0 above marks the first move, which sets `least` whatever it
  // held.
  ++*count;
}

// Counts a note played at `to` in `count` and `to_all`: the length they all
// became, 0 once they are several.
void CountLength(int to, int* count, int* to_all) {
  *to_all = *count == 0 || *to_all == to ? to : 0;
  // Also last, for the same reason. Lengths 8, 8, 4, 8 leave `to_all` at 8, 8, 0, 0: once mixed it
  // stays 0, as no later length equals 0.
  ++*count;
}

}  // namespace

FitTarget FitTargetOf(const Profile& profile) {
  FitTarget target;
  // Lengths of 0 would break the rule that a target holds at least one, so the whole group then
  // keeps its defaults.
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
    // Rounding comes before the comparison, so MIDI 23 (30.87 Hz) passes a minimum of 31. Both
    // loops stop when the ends meet, which leaves one number even if no note lies within the
    // limits.
    while (target.min_midi < target.max_midi && hertz(target.min_midi) < profile.min_hz) {
      ++target.min_midi;
    }
    while (target.max_midi > target.min_midi && hertz(target.max_midi) > profile.max_hz) {
      --target.max_midi;
    }
  }
  if (Known(profile.size_source) && profile.max_notes > 0) {
    target.max_notes = static_cast<std::size_t>(profile.max_notes);
  }
  return target;
}

FitTarget CommonTarget(const FitTarget& a, const FitTarget& b) {
  FitTarget both;
  both.lengths = a.lengths & b.lengths;
  // Where nothing is shared `b` wins, here and for the ranges below, so the order of the arguments
  // matters.
  if (both.lengths == 0) both.lengths = b.lengths;
  both.max_dots = std::min(a.max_dots, b.max_dots);
  both.triplets = a.triplets && b.triplets;
  both.dotted_triplets = a.dotted_triplets && b.dotted_triplets;
  both.min_octave = std::max(a.min_octave, b.min_octave);
  both.max_octave = std::min(a.max_octave, b.max_octave);
  // Octaves 2 to 3 and 4 to 5 give a minimum of 4 and a maximum of 3; crossed ends like these mean
  // that none is shared.
  if (both.min_octave > both.max_octave) {
    both.min_octave = b.min_octave;
    both.max_octave = b.max_octave;
  }
  both.min_midi = std::max(a.min_midi, b.min_midi);
  both.max_midi = std::min(a.max_midi, b.max_midi);
  if (both.min_midi > both.max_midi) {
    both.min_midi = b.min_midi;
    both.max_midi = b.max_midi;
  }
  both.sharp_e_b = a.sharp_e_b && b.sharp_e_b;
  // 0 means no limit, so a plain minimum would wrongly pick it: 0 and 50 must give 50.
  both.max_notes = a.max_notes == 0   ? b.max_notes
                   : b.max_notes == 0 ? a.max_notes
                                      : std::min(a.max_notes, b.max_notes);
  return both;
}

FittedMelody Fit(const std::vector<Note>& notes, const FitTarget& target) {
  FittedMelody fitted;
  FitCounts& counts = fitted.counts;
  // The nearest length of each length there is (1 << n), worked out once
  // it is met.
  int nearest[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  // Ties the eight slots above to the shortest length; a shorter one would need more.
  static_assert(kShortestLength == 1 << 7);
  auto nearest_of = [&](int length) {
    // Only powers of two have a slot of their own. A length of 12 would land on slot 2, which
    // belongs to 4, so such lengths skip the cache.
    if (length < 1 || length > kShortestLength || (length & (length - 1)) != 0) {
      return NearestLength(target.lengths, length);
    }
    int& known = nearest[std::countr_zero(static_cast<unsigned>(length))];
    if (known == 0) known = NearestLength(target.lengths, length);
    return known;
  };
  fitted.notes.reserve(notes.size());
  fitted.sources.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Note& wide = notes[i];
    if (wide.rest && !HoldsLength(target, wide)) {
      const std::vector<Note> rests = RestsAsLong(target, wide);
      if (!rests.empty()) {
        // A split rest counts once in `changed` however many pieces it gives, and every piece
        // records the same source index.
        ++counts.split;
        ++counts.changed;
        for (const Note& rest : rests) {
          fitted.notes.push_back(rest);
          fitted.sources.push_back(i);
        }
        continue;
      }
    }
    Note note = wide;
    bool changed = false;
    note.length = nearest_of(wide.length);
    // Lengths are divisors, so a larger number is a shorter note: 1 brought to 2 counts as
    // shorter, 16 brought to 8 as longer.
    if (wide.length < note.length) {
      CountLength(note.length, &counts.shorter, &counts.shorter_to);
      changed = true;
    } else if (wide.length > note.length) {
      CountLength(note.length, &counts.longer, &counts.longer_to);
      changed = true;
    }
    if (wide.triplet && (!target.triplets || (wide.dots > 0 && !target.dotted_triplets))) {
      // A triplet note with one dot lasts 2/3 * 3/2 = 1 times its plain length, so dropping both
      // the dot and the triplet keeps its duration.
      if (target.triplets) note.dots = 0;  // a dotted triplet played plain
      note.triplet = false;
      ++counts.triplets;
      changed = true;
    }
    if (note.dots > target.max_dots) {
      note.dots = target.max_dots;
      ++counts.dotted;
      changed = true;
    }
    if (!wide.rest) {
      // Done before the octave is limited, because b sharp carries into the next octave: with a
      // highest octave of 3, b sharp of 3 becomes c of 4 and is then lowered to c of 3.
      if (note.sharp && !target.sharp_e_b && (note.letter == 'e' || note.letter == 'b')) {
        // The same sound: f, or the c above.
        if (note.letter == 'b') ++note.octave;
        note.letter = note.letter == 'e' ? 'f' : 'c';
        note.sharp = false;
        ++counts.sharps;
      }
      // Taken after the sharp is respelt, so that the carry from b to c does not count as a move.
      // Only the net move from here is counted, once, even if both steps below shift the note.
      const int wide_octave = note.octave;
      int octave = std::clamp(note.octave, target.min_octave, target.max_octave);
      // Into the notes it plays, by octaves, when they span one at least.
      note.octave = octave;
      // A difference of 11 makes 12 numbers, so some octave of every pitch lies inside. In a
      // narrower range, steps of 12 could jump right over it, so the note is left where the octave
      // limits put it.
      if (target.max_midi - target.min_midi >= 11) {
        // An octave is 12 MIDI numbers.
        int midi = MidiNumber(note);
        for (; midi < target.min_midi; midi += 12) ++note.octave;
        for (; midi > target.max_midi; midi -= 12) --note.octave;
      }
      octave = note.octave;
      note.octave = wide_octave;
      if (note.octave < octave) {
        CountOctaves(octave - note.octave, &counts.raised, &counts.raised_least,
                     &counts.raised_most);
        changed = true;
      } else if (note.octave > octave) {
        CountOctaves(note.octave - octave, &counts.lowered, &counts.lowered_least,
                     &counts.lowered_most);
        changed = true;
      }
      note.octave = octave;
    } else {
      // A rest has no pitch: it keeps the model's defaults.
      note.letter = Note{}.letter;
      note.sharp = false;
      note.octave = Note{}.octave;
    }
    // Adds 1 at most, though the note may stand under several headings.
    counts.changed += changed;
    fitted.notes.push_back(note);
    fitted.sources.push_back(i);
  }
  // The notes and their sources are cut alike to stay parallel. The other counts are not taken
  // back for notes cut here.
  if (target.max_notes > 0 && fitted.notes.size() > target.max_notes) {
    counts.cut = static_cast<int>(fitted.notes.size() - target.max_notes);
    fitted.notes.resize(target.max_notes);
    fitted.sources.resize(target.max_notes);
  }
  return fitted;
}

}  // namespace quavix
