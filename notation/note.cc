#include "notation/note.h"

#include <cmath>

namespace quavix {

int SemitoneOf(char letter) {
  switch (letter) {
    case 'c':
      return 0;
    case 'd':
      return 2;
    case 'e':
      return 4;
    case 'f':
      return 5;
    case 'g':
      return 7;
    case 'a':
      return 9;
    case 'b':
      return 11;
    default:
      return -1;
  }
}

int MidiNumber(const Note& note) {
  // Sendo octave 2 starts at c 523 Hz, MIDI note 72.
  return 12 * (note.octave + 4) + SemitoneOf(note.letter) + (note.sharp ? 1 : 0);
}

double FrequencyHz(const Note& note) {
  return 440.0 * std::exp2((MidiNumber(note) - 69) / 12.0);
}

int LengthTicks(const Note& note) {
  int ticks = kTicksPerWhole / note.length;
  // Each dot adds half of what the previous one added.
  ticks += note.dots >= 1 ? ticks / 2 : 0;
  ticks += note.dots >= 2 ? kTicksPerWhole / note.length / 4 : 0;
  return note.triplet ? ticks * 2 / 3 : ticks;
}

double LengthSeconds(const Note& note, int bpm) {
  // A whole note lasts four quarters: 240 / bpm seconds.
  return 240.0 * LengthTicks(note) / (static_cast<double>(kTicksPerWhole) * bpm);
}

}  // namespace quavix
