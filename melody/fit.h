// What the player of a melody cannot play, brought to the nearest that it
// can.
#pragma once

#include <vector>

#include "notation/note.h"
#include "notation/profile.h"

namespace quavix {

// What a melody is fitted to: the lengths, dots, triplets and octaves that
// its player plays or its notation writes.
struct FitTarget {
  // The lengths: bit n for a whole note divided by 2^n, as Profile counts
  // them; never 0. By default every length of the note model.
  unsigned lengths = 0xFF;
  // The most dots after a length (0, 1 or 2), and whether triplets are
  // played.
  int max_dots = 2;
  bool triplets = true;
  // The octaves, counted as Note counts them; by default all of the model's.
  int min_octave = kMinOctave;
  int max_octave = kMaxOctave;
  // The lowest and the highest note, as MIDI numbers (MidiNumber), for a
  // player or a notation that plays or names only some of an octave's.
  int min_midi = 0;
  int max_midi = 255;

  friend bool operator==(const FitTarget&, const FitTarget&) = default;
};

// What the Alcatel and Sendo phones play: half, quarter and eighth notes
// without dots or triplets, in octaves 2 and 3.
inline constexpr FitTarget kPhonesTarget = {
    .lengths = 0x0E, .max_dots = 0, .triplets = false, .min_octave = 2, .max_octave = 3};

// The target of what `profile` plays; where it names no source for a group
// of limits, whatever the note model holds. Its frequencies are the notes
// whose frequency, rounded to a whole number of hertz, lies within them.
FitTarget FitTargetOf(const Profile& profile);

// How many notes and rests Fit changed, and how. One note may count under
// several headings (a dotted sixteenth, say); `changed` counts it once.
struct FitCounts {
  int changed = 0;  // notes and rests changed in any way
  // Notes and rests played shorter, at the nearest length the target has
  // (for the phones, whole notes played as half ones), and played longer (a
  // 16th or a 32nd as an eighth).
  int wholes = 0;
  int shorts = 0;
  int dotted = 0;    // dotted lengths played with fewer dots
  int raised = 0;    // notes raised by an octave or more, into its lowest octave
  int lowered = 0;   // notes lowered by an octave or more, into its highest
  int triplets = 0;  // notes of a triplet played at their plain length
};

// A melody that the target plays, and what it took.
struct FittedMelody {
  std::vector<Note> notes;
  FitCounts counts;
};

// Each note becomes the nearest that `target` plays: a length outside its
// lengths the nearest of them (a longer one on a tie), dots beyond its most
// left out, a triplet played plain where it has none, an octave outside its
// own the nearer end, then a note below its lowest or above its highest
// moved by octaves into them. Letters, sharps and rests stay as they are. With
// kPhonesTarget: a whole note a half, a 16th or a 32nd an eighth, a dotted
// length the plain one, an octave below 2 or above 3 the nearer of the two.
FittedMelody Fit(const std::vector<Note>& notes, const FitTarget& target);

}  // namespace quavix
