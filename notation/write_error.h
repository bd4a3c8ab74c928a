// Why a tune cannot be written in a notation, and where, as data: front ends
// turn it into their own words.
#pragma once

#include <cstddef>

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

}  // namespace quavix
