// The command line of quavix-convert: its options, --help and --version,
// and the readers of the option values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "melody/session.h"
#include "notation/profile.h"
#include "notation/profile_check.h"
#include "notation/midi_voice.h"
#include "notation/notations.h"

namespace quavix {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // an input could not be read, or the output failed
constexpr int kExitUsage = 2;    // bad command line

// What the command line asks for.
struct Settings {
  bool lines = false;
  // The notation of the inputs (InputNotation: --from, else their
  // extension, else the phone's, else the keypad) and of the converted text.
  const NotationRow* from = &DefaultInputNotation();
  bool from_given = false;  // whether --from chose it
  const NotationRow* format = &DefaultOutputNotation();
  int tempo = kDefaultTempo;  // quarters a minute
  bool tempo_given = false;   // whether --tempo chose it
  bool format_given = false;  // whether --format chose the output notation
  std::string name;
  const char* wav = nullptr;  // the files to play the melody into, if any
  const char* midi = nullptr;
  // The file that takes the place of standard output (-o), if any.
  const char* output = nullptr;
  std::vector<const char*> inputs;  // "-" for standard input; never empty
  int jobs = 0;                     // threads converting the Sendo text; 0 for the default
  // --check: every problem said, nothing converted.
  bool check = false;
  // -q: no warnings.
  bool quiet = false;
  // The phone the melody is made for (--phone), or nullptr.
  const Profile* phone = nullptr;
  // The whole melody moved by semitones (--transpose) and by octaves
  // (--octave).
  int transpose = 0;
  int octave = 0;
  // How notes outside the octaves are brought in (--fit).
  OctaveFit fit = OctaveFit::kFold;
  // With --from=midi: where the melody is taken from (--track, --channel,
  // --voice), and whether any of these was given.
  MidiChoice midi_choice;
  bool midi_options = false;
  // --list-tracks: the tracks and channels of each MIDI file, and nothing
  // converted.
  bool list_tracks = false;
  // The pin of an Arduino sketch's buzzer (--pin); -1 for its default.
  int pin = -1;
};

// The last track --track takes (a file holds at most 65535).
constexpr int kMaxMidiTrack = 65535;

// The channels of a MIDI file, which --channel counts from 1.
constexpr int kMidiChannels = 16;

// The most threads --jobs may ask for.
constexpr int kMaxJobs = 256;

// Reads the command line into `settings`. Returns -1 when the inputs are to
// be converted; otherwise the program is to exit with the returned code,
// after --help, --version or a bad command line (reported on standard
// error with a hint).
int ParseCommandLine(int argc, char** argv, Settings* settings);

// Reports a bad command line that the parser could not see (a combination of
// options, files that clash) with the usual hint, and returns kExitUsage.
int BadUsage(const char* message);

// The whole numbers that an option takes, and how another argument is said.
struct NumberBounds {
  int least;
  int most;
  bool sign;  // whether a '+' or '-' may come first
  // Untranslated; a printf format of the argument (%.*s), then of `least`
  // and `most` (%d, %d).
  const char* error;
};

// Reads `text` as a whole number within `bounds`: decimal digits, after a
// sign where the bounds take one. On failure reports it and returns false.
bool ParseNumber(std::string_view text, const NumberBounds& bounds, int* value);

// The numbers that the option of long form `name` takes; all zero when it
// takes none.
const NumberBounds& OptionNumbers(std::string_view name);

// Reads `text` as the argument of --format, the name of a notation that is
// written (notation/notations.h). On failure reports it and returns false.
bool ParseOutputFormat(std::string_view text, const NotationRow** format);

// Reads `text` as the argument of --from, the name of a notation that is
// read. On failure reports it and returns false.
bool ParseInputNotation(std::string_view text, const NotationRow** from);

// What the extension of `path` (-o) says it holds, "." included, upper and
// lower case alike: a text in `format`, or the sound of --wav or of --midi.
// False, and nothing set, when it names none.
enum class OutputKind { kText, kWav, kMidi };
bool OutputOfExtension(std::string_view path, OutputKind* kind, const NotationRow** format);

// The name of the file `path` without its directories; empty for standard
// input ("-").
std::string_view FileName(std::string_view path);

}  // namespace quavix
