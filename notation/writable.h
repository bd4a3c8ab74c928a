// What a notation can write of a tune: the tune brought to it (NotationFit,
// the notes through notation/fit.h's Fit) and, when it still cannot be
// written, why and where, as data that front ends turn into their own
// words (WriteError).
#pragma once

#include <cstddef>

#include "notation/fit.h"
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
// what that took: the notes' changes as Fit counts them.
struct NotationFit {
  Tune tune;
  FitCounts counts;
  bool tempo_changed = false;  // the tempo brought to the nearest written
  bool name_changed = false;   // the name cut, or characters replaced
};

}  // namespace quavix
