/*
 * Writes the source text of an Arduino sketch that plays a melody with tone(). ArduinoSketch goes
 * over the notes once to collect the distinct pitches, then again to build two lists of equal
 * length, pitch names and length dividers, which the sketch walks with one index. The names in the
 * melody and in the #define lines both come from ArduinoNoteName, so they match. Notes are not
 * checked here: range and dots must already be as the header asks.
 */
#include "notation/arduino.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace quavix {

namespace {

// Indexed by MIDI number modulo 12, so C must stay first. Sharps are spelt with S because # cannot
// stand in an identifier.
constexpr const char* kNames[] = {"C", "CS", "D", "DS", "E", "F", "FS", "G", "GS", "A", "AS", "B"};

// The lines of `items` (each followed by ", " but the last), at most about
// 76 characters each, indented by two spaces.
std::string Wrapped(const std::vector<std::string>& items) {
  std::string text;
  std::string line = " ";
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::string item = items[k] + (k + 1 < items.size() ? "," : "");
    // The 1 is the space put before the item, so a line may reach 78 characters. `line` starts
    // with one space and its first item brings another, which makes the indent of two.
    if (line.size() + 1 + item.size() > 78) {
      text += line + "\n";
      line = " ";
    }
    line += " " + item;
  }
  return text + line + "\n";
}

// The name as a comment takes it: a backslash would carry the comment on.
std::string Commented(std::string_view name) {
  std::string text;
  for (char c : name) text += c == '\\' ? '/' : c;
  return text;
}

}  // namespace

std::string ArduinoNoteName(const Note& note) {
  const int midi = MidiNumber(note);
  // MIDI 61 gives 61 % 12 = 1 and 61 / 12 - 1 = 4, hence NOTE_CS4.
  return std::string("NOTE_") + kNames[midi % 12] + std::to_string(midi / 12 - 1);
}

int ArduinoNoteHz(const Note& note) {
  return static_cast<int>(std::lround(FrequencyHz(note)));
}

int ArduinoDivider(const Note& note) {
  // Multiplying before dividing keeps even lengths exact: 8 * 3 / 2 = 12. The sign can tell of one
  // dot only, not of a second.
  const int divider = note.triplet ? note.length * 3 / 2 : note.length;
  return note.dots > 0 ? -divider : divider;
}

std::string ArduinoSketch(const Tune& tune, int pin) {
  // The names in the order of their pitch.
  std::set<int> used;
  for (const Note& note : tune.notes) {
    // The set drops repeats, so each pitch gets one #define, even when it is written both as e
    // sharp and as f.
    if (!note.rest) used.insert(MidiNumber(note));
  }
  std::vector<std::string> melody;
  std::vector<std::string> dividers;
  for (const Note& note : tune.notes) {
    // A rest still gets its divider below, which keeps the two arrays in step.
    melody.push_back(note.rest ? "0" : ArduinoNoteName(note));
    dividers.push_back(std::to_string(ArduinoDivider(note)));
  }
  std::string text = "/*\n  " + Commented(tune.name) +
                     "\n\n"
                     "  Plays a melody once, as Arduino's toneMelody example does.\n"
                     "  Made by Quavix " QUAVIX_VERSION
                     ".\n\n"
                     "  circuit:\n"
                     "  - buzzer or 8 ohm speaker on digital pin " +
                     std::to_string(pin) +
                     "\n*/\n\n"
                     "// the pin of the buzzer, and the tempo in quarter notes a minute:\n"
                     "const int buzzerPin = " +
                     std::to_string(pin) +
                     ";\n"
                     "const unsigned long tempo = " +
                     std::to_string(tune.tempo) +
                     ";\n\n"
                     "// the notes it plays, as pitches.h names them (in hertz):\n";
  for (const int midi : used) {
    Note note;
    note.letter = 'c';
    // The set holds numbers only, so a note is rebuilt for the functions that take one. Its octave
    // is three below the one in the name: 61 gives octave 1, c sharp, named NOTE_CS4.
    note.octave = midi / 12 - 4;
    const int semitone = midi % 12;
    // c, c#, d, ... as letters and sharps.
    static constexpr char kLetters[] = "ccddeffggaab";
    note.letter = kLetters[semitone];
    note.sharp = semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
    text += "#define " + ArduinoNoteName(note) + " " + std::to_string(ArduinoNoteHz(note)) + "\n";
  }
  // At tempo 120 a quarter lasts 240000 / (120 * 4) = 500 ms and a dotted one 360000 / (120 * 4) =
  // 750 ms. The UL suffixes matter on boards whose int has 16 bits.
  text +=
      "\n// notes in the melody (0 is a rest):\n"
      "int melody[] = {\n" +
      Wrapped(melody) +
      "};\n\n"
      "// note durations: 4 = quarter note, 8 = eighth note, 12 = one of a triplet of\n"
      "// eighth notes, etc.; a negative one is dotted (-4 = dotted quarter note):\n"
      "int noteDurations[] = {\n" +
      Wrapped(dividers) +
      "};\n\n"
      "void setup() {\n"
      "  // iterate over the notes of the melody:\n"
      "  for (unsigned int thisNote = 0; thisNote < sizeof(melody) / sizeof(melody[0]); "
      "thisNote++) {\n"
      "\n"
      "    // a whole note lasts four quarter notes, 240000 / tempo milliseconds,\n"
      "    // and a dot makes a note half as long again:\n"
      "    const long divider = noteDurations[thisNote];\n"
      "    const unsigned long noteDuration =\n"
      "        divider > 0 ? 240000UL / (tempo * divider) : 360000UL / (tempo * -divider);\n"
      "    if (melody[thisNote] != 0) {\n"
      "      tone(buzzerPin, melody[thisNote], noteDuration);\n"
      "    }\n"
      "\n"
      "    // to distinguish the notes, set a minimum time between them.\n"
      "    // the note's duration + 30% seems to work well:\n"
      "    const unsigned long pauseBetweenNotes = noteDuration * 1.30;\n"
      "    delay(pauseBetweenNotes);\n"
      "    // stop the tone playing:\n"
      "    noTone(buzzerPin);\n"
      "  }\n"
      "}\n"
      "\n"
      "void loop() {\n"
      "  // no need to repeat the melody.\n"
      "}\n";
  return text;
}

}  // namespace quavix
