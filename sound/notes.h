// The notes of a converted Sendo melody: what a player needs to sound it.
#pragma once

#include <cstddef>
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

// A note or rest as a notation with more lengths and octaves than the phones'
// writes it (RTTTL), before FitToPhones (sound/fit.h) makes a Note of it.
struct WideNote {
  // A whole note divided by it: 1, 2, 4, 8, 16 or 32.
  int length = 4;
  // Half as long again.
  bool dotted = false;
  bool rest = false;
  // As in Note, octaves counted as the Sendo octaves are: 2 is RTTTL's
  // octave 5, so RTTTL's octaves 4 to 7 are 1 to 4.
  char letter = 'c';
  bool sharp = false;
  int octave = 2;
};

// Why and where a melody text could not be read.
struct TextError {
  enum class Kind {
    kNone,
    kSendoToken,     // a token that is not a Sendo note or rest
    kRtttlSections,  // not NAME:SETTINGS:NOTES
    kRtttlSetting,   // a setting other than d=, o= or b= with a valid value
    kRtttlNote,      // a note or pause that RTTTL does not write so
  };
  Kind kind = Kind::kNone;
  // Where the bad token starts, both counted from 1; the column in bytes.
  std::size_t line = 0;
  std::size_t column = 0;
  // The bad token as written.
  std::string token;
  bool ok() const { return kind == Kind::kNone; }
};

// The error of `kind` for the `length` bytes of `text` from offset `at`.
TextError TextErrorAt(std::string_view text, std::size_t at, std::size_t length,
                      TextError::Kind kind);

// Reads a converted Sendo text, a run of tokens each closed by one space, as
// ConvertMelody returns it. The empty text holds no note.
NotesResult ReadNotes(std::string_view sendo);

// The MIDI note number (69 is A 440 Hz): Sendo a2 is 81. The sharps of e and
// b sound as f and as the c of the next octave. Not for rests.
int MidiNumber(const Note& note);

// The semitones above c of the note letter "c" to "b"; -1 for any other
// character.
int SemitoneOf(char letter);

// Equal temperament from A = 440 Hz. Not for rests.
double FrequencyHz(const Note& note);

// The note's length in eighths (1, 2 or 4), the unit in which every length of
// a melody is a whole number.
int LengthInEighths(const Note& note);

// Seconds at `bpm` quarters a minute.
double LengthSeconds(const Note& note, int bpm);

}  // namespace quavix
