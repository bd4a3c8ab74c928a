// Melodies as Arduino sketches (.ino) that play them on a buzzer with
// tone(), in the layout of Arduino's own toneMelody example.
#pragma once

#include <string>
#include <string_view>

#include "notation/note.h"

namespace quavix {

// The pin the sketch plays on unless --pin says otherwise, as in the
// example.
constexpr int kArduinoDefaultPin = 8;
// The pins --pin takes.
constexpr int kArduinoMaxPin = 99;

// The lowest and the highest note that Arduino's pitches.h names, NOTE_B0
// (31 Hz) and NOTE_DS8 (4978 Hz), as MIDI numbers.
constexpr int kArduinoMinMidi = 23;
constexpr int kArduinoMaxMidi = 111;

// The name pitches.h gives the note ("NOTE_CS4", the sharp of e as NOTE_F
// and of b as the next octave's NOTE_C), and its value there: the note's
// frequency rounded to a whole number of hertz. Not for rests.
std::string ArduinoNoteName(const Note& note);
int ArduinoNoteHz(const Note& note);

// The divider of a whole note that the sketch gives `note`: 4 a quarter, 8
// an eighth, 12 one of a triplet of eighths; negative for a dotted note.
int ArduinoDivider(const Note& note);

// The sketch: a comment with the melody's name and the version of Quavix,
// the pin and the tempo as constants at the top, the names of the notes it
// plays defined in it with their pitches.h values, the melody (0 a rest) and
// the lengths as dividers of a whole note, then setup() playing it once as
// the example does: tone(pin, note, duration), then a pause of 1.3 times the
// duration, a whole note lasting 240000 / tempo milliseconds and a dotted
// one computed from it in one division; loop() empty. A rest is played as
// its pause alone. Every note must be one that it writes: from NOTE_B0 to
// NOTE_DS8, at most one dot; and the melody must have one at least.
std::string ArduinoSketch(const Tune& tune, int pin);

}  // namespace quavix
