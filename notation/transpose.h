// Moving a whole tune up or down, by semitones or by octaves, and the one
// octave shift that brings most of its notes into a phone's octaves.
#pragma once

#include <vector>

#include "notation/note.h"

namespace quavix {

// The note's pitch in semitones from the c of octave 0 (as Note counts
// octaves): c2 is 24, a2 (880 Hz) 33. The sharps of e and b are the f and
// the c above them. Not for rests.
int PitchOf(const Note& note);

// `note` at `pitch` (as PitchOf counts), spelt with the letter, or the sharp
// of the letter, of the semitone: c #c d #d e f #f g #g a #a b. Its length,
// dots and triplet stay; a rest stays as it is.
Note AtPitch(Note note, int pitch);

// The notes moved by `semitones`, rests as they are. A move by whole octaves
// keeps each note's spelling (an e sharp stays an e sharp); any other move
// spells every note as AtPitch does.
std::vector<Note> Transposed(const std::vector<Note>& notes, int semitones);

// The octave shift that BestOctaveShift chose, and what it left.
struct OctaveShift {
  // Octaves to add to every note; 0 when no shift brings more notes in.
  int octaves = 0;
  // Notes (not rests) inside the octaves after the shift, and outside.
  int inside = 0;
  int outside = 0;
};

// The one shift by whole octaves that brings the most notes of `notes` into
// the octaves `min_octave` to `max_octave`. Of shifts that bring in as many,
// the one whose notes left outside lie fewest octaves out in all (they are
// folded in one by one afterwards, and a short fold changes the tune least);
// then the smallest shift; of +N and -N, still tied, the shift up. A tune
// without notes is not moved.
OctaveShift BestOctaveShift(const std::vector<Note>& notes, int min_octave, int max_octave);

}  // namespace quavix
