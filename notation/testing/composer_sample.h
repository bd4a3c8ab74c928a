// Melodies for the tests and the fuzzer of the Nokia Composer notations.
#pragma once

#include <random>
#include <vector>

#include "notation/nokia.h"
#include "notation/note.h"

namespace quavix::testing {

// `count` notes and rests drawn by `random` among all that the Composer
// holds: every length, plain or dotted, every letter and sharp it writes,
// its three octaves.
inline std::vector<Note> ComposerSample(std::mt19937& random, int count) {
  static const int kLengths[] = {1, 2, 4, 8, 16, 32};
  static const char kLetters[] = "cdefgab";
  std::vector<Note> notes;
  for (int i = 0; i < count; ++i) {
    Note note;
    note.length = kLengths[random() % 6];
    note.dots = static_cast<int>(random() % 2);
    note.rest = random() % 8 == 0;
    if (!note.rest) {
      note.letter = kLetters[random() % 7];
      note.sharp = note.letter != 'e' && note.letter != 'b' && random() % 3 == 0;
      note.octave = kComposerMinOctave + static_cast<int>(random() % 3);
    }
    notes.push_back(note);
  }
  return notes;
}

}  // namespace quavix::testing
