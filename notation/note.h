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
  // A whole note divided by it: 1, 2, 4, 8, 16, 32, 64 or 128.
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
  // "*4"; RTTTL's octaves 0 to 9 are -3 to 6 here, iMelody's "*0" to "*8"
  // are -2 to 6, MIDI's notes 0 to 127 are in -4 to 6, the Flipper Zero's
  // octaves 1 to 16 are -2 to 13 (kMinOctave to kMaxOctave). A flat is
  // written as the sharp of the letter below it.
  char letter = 'c';
  bool sharp = false;
  int octave = 2;

  friend bool operator==(const Note&, const Note&) = default;
};

// The octaves a note may have: from MIDI note 0 (c-4) to the Flipper
// Zero's octave 16. A MIDI file holds the notes up to g6 (MIDI 127): its
// writer plays the higher ones in the highest octave it holds.
constexpr int kMinOctave = -4;
constexpr int kMaxOctave = 13;

// The shortest length: a whole note divided by it.
constexpr int kShortestLength = 128;

// A melody as a notation holds it.
struct Tune {
  // As written, empty when the notation or the text gives none.
  std::string name;
  // Quarters a minute; 0 when the notation or the text says nothing of it.
  int tempo = 0;
  std::vector<Note> notes;
  // Where each note and rest starts in the text it was read from, in bytes
  // (the notes of a repeat where the repeated ones are written): one for
  // each note, or none when the reader does not say or the tune comes from
  // no text. Front ends place what they say of a note with it.
  std::vector<std::size_t> offsets;
};

// The semitones above c of the note letter "c" to "b"; -1 for any other
// character.
int SemitoneOf(char letter);

// The MIDI note number (69 is A 440 Hz): Sendo a2 is 81. The sharps of e and
// b sound as f and as the c of the next octave. Not for rests.
int MidiNumber(const Note& note);

// Equal temperament from A = 440 Hz. Not for rests.
double FrequencyHz(const Note& note);

// The ticks of a whole note: every length, with its dots and as one note of
// a triplet, is a whole number of them (a 128th twice dotted is 21, one of
// a triplet 8).
constexpr int kTicksPerWhole = 12 * kShortestLength;

// The note's length in ticks of kTicksPerWhole.
int LengthTicks(const Note& note);

// Seconds at `bpm` quarters a minute.
double LengthSeconds(const Note& note, int bpm);

}  // namespace quavix
