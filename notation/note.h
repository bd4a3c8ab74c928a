// The note model that every notation reads into and writes from: a tune is
// its name, its tempo and its notes and rests, each with a length, its dots
// and a pitch.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quavix {

// A note or a rest, as any notation may write it.
struct Note {
  // A whole note divided by it: 1, 2, 4, 8, 16 or 32.
  int length = 4;
  // 0; 1, half as long again; 2, three quarters as long again.
  int dots = 0;
  // Two thirds as long: one note of a triplet (iMelody ";", Smart
  // Messaging's 2/3 length).
  bool triplet = false;
  bool rest = false;
  // For a note (not a rest): the letter "c" to "b", the sharp sign, and the
  // octave counted as the Sendo editor counts it. Octave 2 is the octave of
  // A 880 Hz: Nokia Composer's octave 1, RTTTL's octave 5 and iMelody's
  // "*4"; RTTTL's octaves 4 to 7 are 1 to 4 here, iMelody's "*0" to "*8"
  // are -2 to 6. A flat is written as the sharp of the letter below it.
  char letter = 'c';
  bool sharp = false;
  int octave = 2;

  friend bool operator==(const Note&, const Note&) = default;
};

// A melody as a notation holds it.
struct Tune {
  // As written, empty when the notation or the text gives none.
  std::string name;
  // Quarters a minute; 0 when the notation or the text says nothing of it.
  int tempo = 0;
  std::vector<Note> notes;
};

}  // namespace quavix
