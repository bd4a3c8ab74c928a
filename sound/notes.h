// The notes of a converted Sendo melody: what a player needs to sound it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quavix {

struct Note {
  // The Sendo duration digit: a whole note divided by it, so 4 is a quarter,
  // 2 a half and 8 an eighth.
  int length = 4;
  bool rest = false;
  // For a note (not a rest): the letter "c" to "b", the sharp sign and the
  // Sendo octave, 2 (the octave of A 880 Hz) or 3 (the one above).
  char letter = 'c';
  bool sharp = false;
  int octave = 2;
};

struct NotesResult {
  std::vector<Note> notes;
  // Empty when the text was read whole; otherwise a French message that
  // tells where the text went wrong, and `notes` is empty.
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads a converted Sendo text, a run of tokens each closed by one space, as
// ConvertMelody returns it. The empty text holds no note.
NotesResult ReadNotes(std::string_view sendo);

// The MIDI note number (69 is A 440 Hz): Sendo a2 is 81. The sharps of e and
// b sound as f and as the c of the next octave. Not for rests.
int MidiNumber(const Note& note);

// Equal temperament from A = 440 Hz. Not for rests.
double FrequencyHz(const Note& note);

// The note's length in eighths (1, 2 or 4), the unit in which every length of
// a melody is a whole number.
int LengthInEighths(const Note& note);

// Seconds at `bpm` quarters a minute.
double LengthSeconds(const Note& note, int bpm);

}  // namespace quavix
