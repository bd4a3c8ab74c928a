// Why a tune cannot be written in a notation, and where, as data: front ends
// turn it into their own words.
#pragma once

#include <cstddef>

#include "notation/note.h"

namespace quavix {

// Why a tune cannot be written in a notation, and which of its notes.
struct WriteError {
  // What does not fit.
  enum class Kind {
    kNone,
    kName,     // the name: too long, or characters the notation has not
    kTempo,    // the tempo is not one the notation writes
    kPitch,    // a note above or below the notation's octaves
    kLength,   // a length, dots or triplet that the notation does not write
    kTooMany,  // more notes than the notation holds
  };
  Kind kind = Kind::kNone;
  // For kPitch and kLength, the index of the note in the tune; for kTooMany,
  // the index of the first note that does not fit.
  std::size_t note = 0;
  // True when nothing went wrong.
  bool ok() const { return kind == Kind::kNone; }
};

// A tune brought to what a notation writes (FitToOtt, FitToImelody), and
// what that took. `changed` counts each note once, whatever the headings it
// comes under.
struct NotationFit {
  Tune tune;
  int changed = 0;             // notes changed in any way
  int raised = 0;              // notes raised by an octave or more, into the lowest octave written
  int lowered = 0;             // notes lowered by an octave or more, into the highest
  int triplets = 0;            // dotted notes of a triplet, played plain: as long, or the nearest
  bool tempo_changed = false;  // the tempo brought to the nearest written
  bool name_changed = false;   // the name cut, or characters replaced
};

// Brings the notes of `fit->tune` to what a notation of the octaves
// `min_octave` to `max_octave` writes: a dotted note of a triplet played
// plain, the sharps of e and b written as the notes above them, and the
// octaves outside moved to the nearest end; each change counted in `fit`.
void FitNotesToOctaves(NotationFit* fit, int min_octave, int max_octave);

}  // namespace quavix
