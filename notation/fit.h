// The one fitter: a melody brought to what a target holds (the lengths,
// dots, triplets, octaves and sharps that a notation writes or a player
// plays, and how many notes), with one count of what that changed. Every
// notation, profile and player is a FitTarget value; melody/fit.h chooses
// the one a melody is brought to.
#pragma once

#include <cstddef>
#include <vector>

#include "notation/note.h"
#include "notation/profile.h"

namespace quavix {

// What a melody is fitted to. The defaults hold whatever the note model
// holds: nothing is changed.
struct FitTarget {
  // The lengths: bit n for a whole note divided by 2^n, as Profile counts
  // them; never 0. By default every length of the note model.
  unsigned lengths = 0xFF;
  // The most dots after a length (0, 1 or 2), whether triplets are held,
  // and whether a triplet note may have dots too.
  int max_dots = 2;
  bool triplets = true;
  bool dotted_triplets = true;
  // The octaves, counted as Note counts them; by default all of the model's.
  int min_octave = kMinOctave;
  int max_octave = kMaxOctave;
  // The lowest and the highest note, as MIDI numbers (MidiNumber), for a
  // player or a notation that plays or names only some of an octave's.
  int min_midi = 0;
  int max_midi = 255;
  // Whether the sharps of e and b are written as such; otherwise they are
  // written as the notes they sound (f, and the c above).
  bool sharp_e_b = true;
  // The most notes and rests; 0 for any number.
  std::size_t max_notes = 0;

  friend bool operator==(const FitTarget&, const FitTarget&) = default;
};

// What the Alcatel keypad and the Sendo text hold: half, quarter and eighth
// notes without dots or triplets, in octaves 2 and 3.
inline constexpr FitTarget kPhonesTarget = {
    .lengths = 0x0E, .max_dots = 0, .triplets = false, .min_octave = 2, .max_octave = 3};

// The target of what `profile` plays; where it names no source for a group
// of limits, whatever the note model holds. Its most notes are max_notes
// when its size has a source; its frequencies are the notes whose
// frequency, rounded to a whole number of hertz, lies within them.
FitTarget FitTargetOf(const Profile& profile);

// What both `a` and `b` hold: the lengths of both, the fewer dots, triplets
// if both have them, the octaves they share (b's when they share none, or
// when they share no length, b's lengths), the sharps of e and b if both
// write them, the notes both play (b's when they share none), the fewer
// notes.
FitTarget CommonTarget(const FitTarget& a, const FitTarget& b);

// How many notes and rests Fit changed, and how. One note may count under
// several headings (a dotted sixteenth, say); `changed` counts it once.
struct FitCounts {
  int changed = 0;  // notes and rests changed in any way
  // Notes and rests played shorter, at the nearest length the target has
  // (for the phones, whole notes as half ones), and played longer (a 16th
  // or a 32nd as an eighth); `shorter_to` and `longer_to` are the length
  // they all became, 0 when they became several.
  int shorter = 0;
  int shorter_to = 0;
  int longer = 0;
  int longer_to = 0;
  int dotted = 0;    // dotted lengths played with fewer dots
  int triplets = 0;  // notes of a triplet played at their plain length
  // Notes raised into the target's lowest octave and lowered into its
  // highest, and the least and the most octaves that one of them moved.
  int raised = 0;
  int raised_least = 0;
  int raised_most = 0;
  int lowered = 0;
  int lowered_least = 0;
  int lowered_most = 0;
  // Sharps of e or b that the target does not write, written as the notes
  // they sound: the same sound, so not counted in `changed`.
  int sharps = 0;
  // Rests of a length the target does not hold, written as several rests of
  // its lengths that last as long.
  int split = 0;
  // Notes and rests cut from the end, past the target's most.
  int cut = 0;

  friend bool operator==(const FitCounts&, const FitCounts&) = default;
};

// A melody that the target holds, and what it took.
struct FittedMelody {
  std::vector<Note> notes;
  FitCounts counts;
  // For each note of `notes`, the index of the note it came from (several
  // when a rest was split).
  std::vector<std::size_t> sources;
};

// Each note becomes the nearest that `target` holds: a length outside its
// lengths the nearest of them (a longer one on a tie), dots beyond its most
// left out, a triplet played plain where it has none (or dotted where it
// holds no dotted triplet), an e or b sharp the note it sounds where it
// writes none, an octave outside its own the nearer end, then a note below
// its lowest or above its highest moved by octaves into them. A rest that it
// holds not as it is becomes the fewest rests of its lengths and dots that
// last as long, where some do (a whole rest two half rests for the phones);
// otherwise the nearest, as a note. Letters and sharps otherwise stay; a
// rest keeps the model's default pitch. Then the notes past its most are
// cut from the end. With kPhonesTarget: a whole note a half, a 16th or a
// 32nd an eighth, a dotted length the plain one, an octave below 2 or above
// 3 the nearer of the two.
FittedMelody Fit(const std::vector<Note>& notes, const FitTarget& target);

}  // namespace quavix
