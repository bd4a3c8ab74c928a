// The Arduino sketches against their compilers: Debian's Arduino core
// (arduino-core-avr) builds each one for an Uno with avr-g++, in the
// Uno's RAM; and the host's g++ builds it against a stand-in tone(), delay()
// and noTone() that print what they are asked, which must be the melody's
// frequencies and milliseconds.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "notation/arduino.h"
#include "notation/profile.h"
#include "notation/rtttl.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

class ArduinoSketch : public ScratchDirTest {
 protected:
  // Runs `command` with sh in the test's directory; its output, or a
  // failure with its messages.
  std::string Shell(const std::string& command) {
    RunOptions options;
    options.locale = "C";
    const Result r = RunProgram("/bin/sh", {"-c", command}, dir_, "", options);
    EXPECT_EQ(r.exit_code, 0) << command << "\n" << r.err << r.out;
    return r.out;
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
};

// What the stand-in functions print, one line a call.
const char kStandIn[] =
    "#include <cstdio>\n"
    "void tone(int pin, unsigned int hz, unsigned long ms) {\n"
    "  std::printf(\"tone %d %u %lu\\n\", pin, hz, ms);\n"
    "}\n"
    "void delay(unsigned long ms) { std::printf(\"delay %lu\\n\", ms); }\n"
    "void noTone(int pin) { std::printf(\"noTone %d\\n\", pin); }\n";

Tune Melody(const char* rtttl) {
  TuneRead read = ReadRtttl(rtttl);
  EXPECT_TRUE(read.ok()) << rtttl;
  return read.tune;
}

// What the melody asks of tone(), delay() and noTone() played on `pin`:
// each note's frequency rounded, its milliseconds (the whole ones of its
// exact length), and 1.3 times that.
std::string Expected(const Tune& tune, int pin) {
  std::string calls;
  for (const Note& note : tune.notes) {
    const auto ms =
        static_cast<unsigned long>(std::floor(LengthSeconds(note, tune.tempo) * 1000 + 1e-9));
    if (!note.rest) {
      calls += "tone " + std::to_string(pin) + " " +
               std::to_string(std::lround(FrequencyHz(note))) + " " + std::to_string(ms) + "\n";
    }
    calls += "delay " + std::to_string(static_cast<unsigned long>(ms * 1.30)) + "\n";
    calls += "noTone " + std::to_string(pin) + "\n";
  }
  return calls;
}

// Melodies as people keep them, with what the note model holds beside:
// triplets, dotted triplets, the lowest note and the highest, the slowest
// tempo and the fastest.
std::vector<Tune> Melodies() {
  std::vector<Tune> tunes = {
      Melody("Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#,8c#6,8b,d,e,8b,8a,c#,e,2a"),
      Melody("Elise:d=16,o=5,b=125:e6,d#6,e6,d#6,e6,b,d6,c6,8a.,p,c,e,a,8b.,p,e,g#,b,8c6."),
      Melody("Slow:d=1,o=4,b=25:c,p,2.b7,32c#"),
  };
  Tune odd;
  odd.name = "odd \\";
  odd.tempo = 900;
  for (int octave : {-3, 0, 5}) {
    for (int length : {2, 8, 32}) {
      Note note;
      note.length = length;
      note.triplet = length != 32;
      note.dots = length == 8 ? 1 : 0;
      note.letter = octave == 5 ? 'd' : octave == -3 ? 'b' : 'c';
      note.sharp = octave == 5;
      note.octave = octave;
      odd.notes.push_back(note);
    }
  }
  tunes.push_back(odd);
  return tunes;
}

// Independent of the writer: some values of Arduino's pitches.h as it
// gives them.
TEST(ArduinoNotes, AreThoseOfPitchesH) {
  struct Case {
    char letter;
    bool sharp;
    int octave;
    const char* name;
    int hz;
  };
  const Case cases[] = {
      {'b', false, -3, "NOTE_B0", 31},  {'c', false, -2, "NOTE_C1", 33},
      {'f', true, -2, "NOTE_FS1", 46},  {'a', true, -1, "NOTE_AS2", 117},
      {'c', false, 1, "NOTE_C4", 262},  {'a', false, 1, "NOTE_A4", 440},
      {'c', true, 2, "NOTE_CS5", 554},  {'g', true, 3, "NOTE_GS6", 1661},
      {'b', false, 4, "NOTE_B7", 3951}, {'c', false, 5, "NOTE_C8", 4186},
      {'d', true, 5, "NOTE_DS8", 4978}, {'e', true, 1, "NOTE_F4", 349},
      {'b', true, 1, "NOTE_C5", 523},
  };
  for (const Case& c : cases) {
    Note note;
    note.letter = c.letter;
    note.sharp = c.sharp;
    note.octave = c.octave;
    EXPECT_EQ(ArduinoNoteName(note), c.name);
    EXPECT_EQ(ArduinoNoteHz(note), c.hz) << c.name;
  }
  Note lowest;  // B0
  lowest.letter = 'b';
  lowest.octave = -3;
  EXPECT_EQ(MidiNumber(lowest), kArduinoMinMidi);
  Note highest;
  highest.letter = 'd';
  highest.sharp = true;
  highest.octave = 5;
  EXPECT_EQ(MidiNumber(highest), kArduinoMaxMidi);
}

TEST_F(ArduinoSketch, PlaysTheMelodysFrequenciesAndMillisecondsOnTheHost) {
  int pin = 8;
  for (const Tune& tune : Melodies()) {
    SCOPED_TRACE(tune.name);
    Write("sketch.cc", std::string(kStandIn) + quavix::ArduinoSketch(tune, pin) +
                           "int main() {\n  setup();\n  loop();\n}\n");
    Shell(QUAVIX_HOST_CXX " -std=c++11 -Wall -Wextra -Werror -o sketch sketch.cc");
    EXPECT_EQ(Shell("./sketch"), Expected(tune, pin));
    pin = pin == 8 ? 13 : 0;
  }
}

TEST_F(ArduinoSketch, BuildsForAnUnoWithDebiansArduinoCore) {
  if (std::string(QUAVIX_AVR_GXX).empty() || std::string(QUAVIX_ARDUINO_CORE).empty()) {
    GTEST_SKIP() << "no avr-g++ or arduino-core-avr (tools/deps.sh installs them)";
  }
  const std::string core = QUAVIX_ARDUINO_CORE;
  const std::string flags =
      " -mmcu=atmega328p -DF_CPU=16000000L -DARDUINO=10807 "
      "-DARDUINO_AVR_UNO -DARDUINO_ARCH_AVR -Os -ffunction-sections "
      "-fdata-sections -I" +
      core + " -I" + core + "/../../variants/standard";
  const std::string avr_gcc =
      std::string(QUAVIX_AVR_GXX).replace(std::string(QUAVIX_AVR_GXX).rfind("g++"), 3, "gcc");
  // The part of the core that a sketch of tone() and delay() links with.
  Shell("mkdir core");
  for (const char* file : {"main.cpp", "Tone.cpp", "abi.cpp", "new.cpp"}) {
    Shell(std::string(QUAVIX_AVR_GXX) + flags + " -std=gnu++11 -fno-exceptions -c " + core + "/" +
          file + " -o core/" + file + ".o");
  }
  for (const char* file : {"wiring.c", "wiring_digital.c", "hooks.c", "WInterrupts.c"}) {
    Shell(avr_gcc + flags + " -c " + core + "/" + file + " -o core/" + file + ".o");
  }
  std::vector<Tune> tunes = Melodies();
  // The most notes the profile lets in, at the slowest tempo.
  Tune longest;
  longest.name = "longest";
  longest.tempo = 25;
  const int most = FindProfile("arduino-uno")->max_notes;
  for (int k = 0; k < most; ++k) {
    Note note;
    note.length = 1;
    note.letter = "cdefgab"[k % 7];
    note.octave = -2 + k % 8;
    note.rest = k % 11 == 0;
    longest.notes.push_back(note);
  }
  tunes.push_back(longest);
  for (const Tune& tune : tunes) {
    SCOPED_TRACE(tune.name);
    Write("sketch.ino", quavix::ArduinoSketch(tune, 8));
    // As the Arduino IDE builds a sketch: Arduino.h first, as C++.
    Shell(std::string(QUAVIX_AVR_GXX) + flags +
          " -std=gnu++11 -fno-exceptions -Wall -Wextra -Werror -include Arduino.h -x c++ -c "
          "sketch.ino -o sketch.o");
    Shell(avr_gcc + " -mmcu=atmega328p -Os -Wl,--gc-sections -o sketch.elf sketch.o core/*.o");
    // Flash and RAM as boards.txt gives them for the Uno, 200 bytes of the
    // RAM left to the stack.
    std::istringstream size(Shell(
        std::string(QUAVIX_AVR_GXX).replace(std::string(QUAVIX_AVR_GXX).rfind("g++"), 3, "size") +
        " -A sketch.elf"));
    long text = 0, ram = 0;
    for (std::string line; std::getline(size, line);) {
      std::istringstream fields(line);
      std::string section;
      long bytes = 0;
      if (!(fields >> section >> bytes)) continue;
      if (section == ".text" || section == ".data") text += bytes;
      if (section == ".data" || section == ".bss") ram += bytes;
    }
    EXPECT_GT(text, 0);
    EXPECT_LE(text, 32256);
    EXPECT_LE(ram, 2048 - 200);
  }
}

}  // namespace

}  // namespace quavix
