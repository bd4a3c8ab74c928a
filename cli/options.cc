#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "cli/message.h"
#include "cli/parallel.h"
#include "cli/platform.h"
#include "converter/melody.h"
#include "melody/session.h"
#include "notation/arduino.h"
#include "notation/rtttl.h"

namespace quavix {

namespace {

// Only marked for translation here, since a constant cannot hold the translated text; PrintHelp
// and UsageHint apply _() when they print it.
constexpr const char kUsageLine[] = N_("Usage: quavix-convert [OPTION]... [FILE]...\n");

// The words an option takes, each with the value it stands for.
template <typename Value>
struct Word {
  std::string_view name;
  Value value;
};

constexpr Word<OctaveFit> kFitWords[] = {{"fold", OctaveFit::kFold}, {"shift", OctaveFit::kShift}};

constexpr Word<MidiVoice> kVoiceWords[] = {
    {"highest", MidiVoice::kHighest},
    {"lowest", MidiVoice::kLowest},
    {"latest", MidiVoice::kLatest},
};

// `words` as a list is written: "highest, lowest or latest".
std::string WordList(const std::vector<std::string_view>& words) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) list += i + 1 == words.size() ? _(" or ") : _(", ");
    list += words[i];
  }
  return list;
}

// Reads `text` as one of `words`. On failure reports it with `error`, a
// printf format of `text` (%.*s) then of the words' list (%s), and returns
// false.
template <typename Value, std::size_t kCount>
bool ParseWord(std::string_view text, const Word<Value> (&words)[kCount], const char* error,
               Value* value) {
  std::vector<std::string_view> names;
  for (const Word<Value>& word : words) {
    if (text == word.name) {
      *value = word.value;
      return true;
    }
    names.push_back(word.name);
  }
  Message(0, _(error), static_cast<int>(text.size()), text.data(), WordList(names).c_str());
  return false;
}

// Reads `text` as the argument of --phone, a name of the profile table. On
// failure reports it, naming them all, and returns false.
bool ParsePhone(std::string_view text, const Profile** phone) {
  *phone = FindProfile(text);
  // The result has been assigned either way, so it is null after an unknown name.
  if (*phone != nullptr) return true;
  // The names come from the same table that the lookup uses, so the message lists what is
  // accepted.
  std::string names;
  for (const Profile& profile : Profiles()) {
    if (!names.empty()) names += ", ";
    names += profile.name;
  }
  Message(0, _("unknown phone '%.*s' (%s)"), static_cast<int>(text.size()), text.data(),
          names.c_str());
  return false;
}

// --help and --version: each prints its text and returns the exit code.
int AnswerHelp();
int AnswerVersion();

// The options: one row each, from which getopt_long's tables, the option
// list of --help and the reading of each option into the settings are made.
// An option is read, in this order: into its `given` mark; as a whole
// number within `bounds` into the field `number` gives; as a file name
// into `file`; by `take`. Adding an option is adding its row and its field.
struct OptionRow {
  const char* name;                // long form, without "--"
  char letter = 0;                 // the short form, or 0 when there is none
  const char* arg_name = nullptr;  // its argument in --help, if it takes one; translated
  const char* help = nullptr;      // translated; a printf format of `numbers`, then of `words`
  int numbers[3] = {};             // the numbers that `help` prints, in order, if any
  // The words that `help` prints after the numbers (as %s), made from the
  // tables; nullptr when it prints none.
  std::string (*words)() = nullptr;
  // Set when the option is given: all that an option without an argument
  // does, if it has no `answer`.
  bool Settings::*given = nullptr;
  // An option that takes a whole number: its bounds, and the field of the
  // settings it goes into.
  NumberBounds bounds = {};
  int* (*number)(Settings* settings) = nullptr;
  // An option that takes a file name: the field it goes into.
  const char* Settings::*file = nullptr;
  // Any other option's argument: reads `text` into `settings`; false once
  // said.
  bool (*take)(const char* text, Settings* settings) = nullptr;
  // --help or --version: the whole run; returns its exit code.
  int (*answer)() = nullptr;
};

// The id by which getopt_long returns the option of row `index`: its short
// form's letter, else 256 and more.
constexpr int OptionId(std::size_t index, const OptionRow& row) {
  return row.letter != 0 ? row.letter : 256 + static_cast<int>(index);
}

// The notations written with a tempo, in the table's order, for --tempo's
// help: "rtttl, imelody, ott".
std::string TempoNotations() {
  std::string names;
  for (const NotationRow& row : Notations()) {
    if (row.write == nullptr || !row.has_tempo) continue;
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

constexpr OptionRow kOptions[] = {
    {.name = "lines",
     .letter = 'l',
     .help = N_("each line is a melody and gives one converted line,\n"
                "an empty line included"),
     .given = &Settings::lines},
    {.name = "from",
     .arg_name = N_("NOTATION"),
     .help = N_("input notation: alcatel, the keypad of Alcatel\n"
                "302/304 phones; sendo, the Sendo editor's text;\n"
                "rtttl, one ringtone a melody; midi, a Standard\n"
                "MIDI File; imelody; ott, a Smart Messaging ringing\n"
                "tone; nokia, the Nokia Composer's screen (16b1\n"
                "8.#a2 16-); nokia-keys, its keys (788 1* 7** 0, a\n"
                "held key 6(longer)); or flipper, a Flipper Zero\n"
                "music file (.fmf); in any case. By default the\n"
                "notation of FILE's extension (.rtttl, .imy, .ott,\n"
                ".rng, .mid, .midi, .fmf), else the one --phone\n"
                "reads, else alcatel"),
     .given = &Settings::from_given,
     .take = [](const char* text,
                Settings* settings) { return ParseInputNotation(text, &settings->from); }},
    {.name = "format",
     .letter = 'f',
     .arg_name = N_("FORMAT"),
     .help = N_("output notation: sendo (the default); rtttl, the\n"
                "ringtone text of Nokia phones and of ringtone\n"
                "players; alcatel, the keys to press, one group of\n"
                "keys a note, separated by spaces; imelody; ott,\n"
                "the bytes of a ringing tone; nokia or nokia-keys,\n"
                "the Nokia Composer's screen or keys; flipper, a\n"
                "Flipper Zero music file; arduino, a sketch that\n"
                "plays it with tone(); or gcode, the M300 tones of\n"
                "a 3D printer's beeper"),
     .given = &Settings::format_given,
     .take = [](const char* text,
                Settings* settings) { return ParseOutputFormat(text, &settings->format); }},
    {.name = "tempo",
     .letter = 't',
     .arg_name = N_("BPM"),
     .help = N_("tempo in quarter notes a minute, a whole number\n"
                "from %d to %d (%d by default, or the input's own\n"
                "tempo), for --wav, --midi and the notations that\n"
                "write one: %s"),
     .numbers = {kMinTempo, kMaxTempo, kDefaultTempo},
     .words = TempoNotations,
     .given = &Settings::tempo_given,
     .bounds = {kMinTempo, kMaxTempo, false,
                N_("invalid tempo '%.*s': a whole number of %d to %d quarter notes a minute "
                   "is expected")},
     .number = [](Settings* settings) { return &settings->tempo; }},
    {.name = "name",
     .arg_name = N_("NAME"),
     .help = N_("name of the melody, as the output notation\n"
                "writes names: RTTTL cuts it to %d characters\n"
                "without spaces, ':' or ',', an accented letter as\n"
                "its base letter (by default the input's own name,\n"
                "or the file's name without its extension, 'quavix'\n"
                "for standard input)"),
     .numbers = {kRtttlNameMaxChars},
     .take =
         [](const char* text, Settings* settings) {
           settings->name = text;
           return true;
         }},
    {.name = "jobs",
     .letter = 'j',
     .arg_name = N_("N"),
     .help = N_("convert on N threads (by default one for each\n"
                "processor, at most %d); 1 converts as it reads"),
     .numbers = {kMaxDefaultJobs},
     .bounds = {1, kMaxJobs, false,
                N_("invalid number of threads '%.*s': a whole number from %d to %d is expected")},
     .number = [](Settings* settings) { return &settings->jobs; }},
    {.name = "wav",
     .arg_name = N_("FILE"),
     .help = N_("plays the melody into FILE, a WAV sound (16-bit mono PCM)"),
     .file = &Settings::wav},
    {.name = "midi",
     .arg_name = N_("FILE"),
     .help = N_("writes the melody into FILE, a Standard MIDI File"),
     .file = &Settings::midi},
    {.name = "track",
     .arg_name = N_("N"),
     .help = N_("--from=midi: the melody of track N, counted from\n"
                "1 (by default the one most likely the melody: see\n"
                "the manual)"),
     .given = &Settings::midi_options,
     .bounds = {1, kMaxMidiTrack, false,
                N_("invalid track '%.*s': a whole number from %d to %d is expected")},
     .number = [](Settings* settings) { return &settings->midi_choice.track; }},
    {.name = "channel",
     .arg_name = N_("N"),
     .help = N_("--from=midi: the melody of channel N, 1 to 16 (by\n"
                "default the one most likely the melody, never the\n"
                "percussion, 10)"),
     .given = &Settings::midi_options,
     .bounds = {1, kMidiChannels, false,
                N_("invalid channel '%.*s': a whole number from %d to %d is expected")},
     .number = [](Settings* settings) { return &settings->midi_choice.channel; }},
    {.name = "voice",
     .arg_name = N_("WHICH"),
     .help = N_("--from=midi: which of the notes that sound\n"
                "together the melody keeps: highest (the default),\n"
                "lowest, or latest, the one that started last"),
     .given = &Settings::midi_options,
     .take =
         [](const char* text, Settings* settings) {
           return ParseWord(text, kVoiceWords, N_("unknown voice '%.*s' (%s)"),
                            &settings->midi_choice.voice);
         }},
    {.name = "list-tracks",
     .help = N_("--from=midi: list each track and channel with\n"
                "notes, its name, its notes and their range (C4 the\n"
                "middle C, 60), mark the one taken, and convert\n"
                "nothing"),
     .given = &Settings::list_tracks},
    {.name = "pin",
     .arg_name = N_("N"),
     .help = N_("--format=arduino: the pin of the buzzer, 0 to %d\n"
                "(%d by default)"),
     .numbers = {kArduinoMaxPin, kArduinoDefaultPin},
     .bounds = {0, kArduinoMaxPin, false,
                N_("invalid pin '%.*s': a whole number from %d to %d is expected")},
     .number = [](Settings* settings) { return &settings->pin; }},
    {.name = "output",
     .letter = 'o',
     .arg_name = N_("FILE"),
     .help = N_("writes into FILE what would go to standard\n"
                "output, once all is converted, or leaves it as it\n"
                "was; without --format, FILE's extension says what:\n"
                ".txt the Sendo text, .rtttl RTTTL, .imy iMelody,\n"
                ".ott or .rng a ringing tone, .fmf a Flipper Zero\n"
                "music file, .ino an Arduino sketch, .gcode G-code,\n"
                ".wav or .mid the sound of --wav or --midi"),
     .file = &Settings::output},
    {.name = "phone",
     .arg_name = N_("PHONE"),
     .help = N_("make the melody for PHONE (listed below): written\n"
                "in its notation unless --format says otherwise,\n"
                "brought to its lengths, octaves, tempos and name,\n"
                "cut to what it holds, with a warning for each"),
     .take = [](const char* text,
                Settings* settings) { return ParsePhone(text, &settings->phone); }},
    {.name = "check",
     .help = N_("convert nothing: report every problem of the\n"
                "melodies as FILE:LINE:COLUMN: warning: ..., against\n"
                "--phone or the output notation, and exit with 1\n"
                "when there is one"),
     .given = &Settings::check},
    {.name = "transpose",
     .arg_name = N_("N"),
     .help = N_("move the whole melody by N semitones, %d to %d"),
     .numbers = {-kMaxTranspose, kMaxTranspose},
     .bounds = {-kMaxTranspose, kMaxTranspose, true,
                N_("invalid move '%.*s': a whole number from %d to %d is expected")},
     .number = [](Settings* settings) { return &settings->transpose; }},
    {.name = "octave",
     .arg_name = N_("N"),
     .help = N_("move the whole melody by N octaves, %d to %d"),
     .numbers = {-kMaxOctaves, kMaxOctaves},
     .bounds = {-kMaxOctaves, kMaxOctaves, true,
                N_("invalid move '%.*s': a whole number from %d to %d is expected")},
     .number = [](Settings* settings) { return &settings->octave; }},
    {.name = "fit",
     .arg_name = N_("HOW"),
     .help = N_("how the notes outside the octaves come in: fold\n"
                "(the default), each note alone to the nearer\n"
                "octave; shift, the whole melody by the octaves\n"
                "that bring most notes in, then the others folded"),
     .take =
         [](const char* text, Settings* settings) {
           return ParseWord(text, kFitWords, N_("unknown way to fit '%.*s' (%s)"), &settings->fit);
         }},
    {.name = "quiet",
     .letter = 'q',
     .help = N_("say no warnings; errors are still said"),
     .given = &Settings::quiet},
    {.name = "help", .letter = 'h', .help = N_("display this help and exit"), .answer = AnswerHelp},
    {.name = "version", .help = N_("output version information and exit"), .answer = AnswerVersion},
};

// The row of the option that getopt_long returned as `id`, or nullptr.
const OptionRow* FindOption(int id) {
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    if (OptionId(i, kOptions[i]) == id) return &kOptions[i];
  }
  return nullptr;
}

// "-l, --lines" or "    --version", with "=ARG" when there is one.
std::string OptionLabel(const OptionRow& row) {
  std::string label = row.letter != 0 ? std::string("-") + row.letter + ", " : "    ";
  label += "--";
  label += row.name;
  if (row.arg_name != nullptr) label += std::string("=") + _(row.arg_name);
  return label;
}

// The option as the user may write it, for messages: "--lines (-l)".
std::string OptionName(const OptionRow& row) {
  std::string name = std::string("--") + row.name;
  if (row.letter != 0) name += std::string(" (-") + row.letter + ")";
  return name;
}

std::string OptionList() {
  std::size_t width = 0;
  for (const OptionRow& row : kOptions) width = std::max(width, OptionLabel(row).size());
  std::string list;
  for (const OptionRow& row : kOptions) {
    const std::string label = OptionLabel(row);
    list += "  " + label + std::string(width - label.size() + 2, ' ');
    // Continuation lines of the help text line up under its first line.
    const std::string words = row.words != nullptr ? row.words() : std::string();
    const std::string help =
        Format(_(row.help), row.numbers[0], row.numbers[1], row.numbers[2], words.c_str());
    for (const char* p = help.c_str(); *p != '\0'; ++p) {
      list += *p;
      if (*p == '\n') list += std::string(width + 4, ' ');
    }
    list += '\n';
  }
  return list;
}

void PrintHelp() {
  std::string help = _(kUsageLine);
  help +=
      _("Converts melodies typed on the keypad of Alcatel 302/304 phones into\n"
        "the text notation of the melody editor of Sendo phones.\n"
        "With no FILE, or when FILE is -, reads standard input.\n"
        "\n"
        "By default the whole content of each input is one melody: the converted\n"
        "text is written followed by a line break, one line for each input, in order.\n"
        "\n");
  help += OptionList();
  help += _("\nPhones and players for --phone:\n");
  std::size_t width = 0;
  for (const Profile& profile : Profiles()) width = std::max(width, profile.name.size());
  for (const Profile& profile : Profiles()) {
    help += "  " + std::string(profile.name) + std::string(width - profile.name.size() + 2, ' ') +
            std::string(profile.title) + " (" + std::string(profile.notation) + ")\n";
  }
  help +=
      _("\n"
        "--wav and --midi take a single melody: neither --lines nor several files.\n"
        "The converted text is written on standard output as without them, unless\n"
        "FILE is -: the sound then goes to standard output instead.\n"
        "\n");
  help += Format(_("A melody of more than %zu characters is converted from its first %zu\n"
                   "characters, with a warning on standard error.\n"
                   "\n"),
                 kMelodyMaxChars, kMelodyMaxChars);
  help +=
      _("The keypad and the Sendo editor know three lengths (half, quarter and\n"
        "eighth notes) and two octaves (RTTTL's 5 and 6), and no tempo: a melody\n"
        "read from RTTTL is brought to the nearest notes that they play, with a\n"
        "warning that says how, and its b= is lost in their notations; it is kept\n"
        "for --wav, --midi and the notations that write a tempo (see --tempo)\n"
        "unless --tempo is given. A melody that cannot be read gives no line (an\n"
        "empty one with --lines), the others are converted, and the exit status\n"
        "is 1.\n"
        "\n"
        "Exit status: 0 on success, 1 if an input or a melody could not be read or\n"
        "if writing failed, 2 if the command line is invalid.\n"
        "\n"
        "Examples:\n"
        "  echo '1 2#8 3*88 0' | quavix-convert      prints \"4c2 2#d2 8e3 4- \"\n"
        "  quavix-convert --lines songs.txt > sendo.txt\n"
        "  quavix-convert -f rtttl --lines songs.txt > ringtones.txt\n"
        "  quavix-convert --tempo=160 --wav=tune.wav --midi=tune.mid tune.txt\n"
        "  quavix-convert --from=rtttl -f alcatel --lines ringtones.txt\n"
        "  echo '4c2 2#d2 8e3 4-' | quavix-convert --from=sendo -f alcatel\n");
  help += "\n";
  help += Format(_("Report bugs to: <%s>\n"), QUAVIX_BUG_REPORT_URL);
  help += Format(_("Quavix home page: <%s>\n"), QUAVIX_HOMEPAGE_URL);
  WriteText(stdout, help);
}

void PrintVersion() {
  // This line does not go through _(), so it reads the same in every locale.
  std::string version = Format("quavix-convert (Quavix) %s\n", QUAVIX_VERSION);
  // TRANSLATORS: "(C)" may be written as the copyright sign.
  version +=
      _("Copyright (C) 2026 The Quavix authors.\n"
        "License MIT: <https://opensource.org/licenses/MIT>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n");
  WriteText(stdout, version);
}

// Writes what --help or --version printed; false when it could not.
bool FinishStdout() {
  // Standard output may be buffered, so a full disk can show only when it is flushed. A write that
  // failed earlier is remembered by the stream, which is why ferror is asked even after a
  // successful flush.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  Message(errno, _("standard output: write error"));
  return false;
}

// Returns the exit status so that a caller, having said what is wrong, can end with "return
// UsageHint()".
int UsageHint() {
  WriteText(stderr,
            std::string(_(kUsageLine)) + _("Try 'quavix-convert --help' for more information.\n"));
  return kExitUsage;
}

int AnswerHelp() {
  PrintHelp();
  return FinishStdout() ? kExitOk : kExitFailure;
}

int AnswerVersion() {
  PrintVersion();
  return FinishStdout() ? kExitOk : kExitFailure;
}

// Reads the option of `row`, with its argument `text` (nullptr when it takes
// none), into `settings`: false once said when the argument is wrong.
bool TakeOption(const OptionRow& row, const char* text, Settings* settings) {
  if (row.given != nullptr) settings->*row.given = true;
  if (row.number != nullptr) return ParseNumber(text, row.bounds, row.number(settings));
  if (row.file != nullptr) {
    if (*text == '\0') {
      Message(0, _("option %s needs a file name"), OptionName(row).c_str());
      return false;
    }
    settings->*row.file = text;
    return true;
  }
  return row.take == nullptr || row.take(text, settings);
}

}  // namespace

bool ParseNumber(std::string_view text, const NumberBounds& bounds, int* value) {
  const bool negative = bounds.sign && !text.empty() && text[0] == '-';
  std::string_view digits = text;
  if (bounds.sign && !text.empty() && (text[0] == '-' || text[0] == '+')) digits.remove_prefix(1);
  // The magnitude stops growing past the bounds, so that no count of digits
  // overflows it.
  const long long limit = std::max(std::abs(bounds.least), std::abs(bounds.most));
  long long magnitude = 0;
  bool read = !digits.empty();
  for (char c : digits) {
    if (c < '0' || c > '9') {
      read = false;
      break;
    }
    magnitude = std::min(10 * magnitude + (c - '0'), limit + 1);
  }
  const long long number = negative ? -magnitude : magnitude;
  if (!read || number < bounds.least || number > bounds.most) {
    Message(0, _(bounds.error), static_cast<int>(text.size()), text.data(), bounds.least,
            bounds.most);
    return false;
  }
  *value = static_cast<int>(number);
  return true;
}

const NumberBounds& OptionNumbers(std::string_view name) {
  static constexpr NumberBounds kNone = {};
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return row.bounds;
  }
  return kNone;
}

namespace {

// The sound files that -o writes by their extension; the texts are those of
// the notations.
struct SoundExtension {
  const char* extension;
  OutputKind kind;
};
constexpr SoundExtension kSoundExtensions[] = {
    {".wav", OutputKind::kWav},
    {".mid", OutputKind::kMidi},
    {".midi", OutputKind::kMidi},
};

// The extensions that -o knows, as words write a list: those of the default
// notation, of the others that are written in the table's order, then of
// the sounds (".txt, .rtttl, ..., .mid or .midi").
std::string OutputExtensionsText() {
  std::vector<std::string_view> extensions;
  auto add = [&](std::string_view list) {
    while (!list.empty()) {
      const std::size_t space = list.find(' ');
      const std::string_view one = list.substr(0, space);
      if (std::find(extensions.begin(), extensions.end(), one) == extensions.end()) {
        extensions.push_back(one);
      }
      list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    }
  };
  add(DefaultOutputNotation().extensions);
  for (const NotationRow& row : Notations()) {
    if (row.write != nullptr) add(row.extensions);
  }
  for (const SoundExtension& sound : kSoundExtensions) add(sound.extension);
  return WordList(extensions);
}

// The rules between options, once `settings` holds them all: false, once
// said, when some of them do not go together. --check writes nothing, so
// that what holds only for the output does not hold for it.
bool OptionsAgree(const Settings& settings) {
  const NotationRow& from = *settings.from;
  const NotationRow& to = *settings.format;
  const bool several = settings.lines || settings.inputs.size() > 1;
  const bool play = settings.wav != nullptr || settings.midi != nullptr;
  if ((settings.midi_options || settings.list_tracks) && from.read != ReadMidiTune) {
    Message(0, _("--track, --channel, --voice and --list-tracks are for MIDI files: give "
                 "--from=midi"));
    return false;
  }
  if ((from.binary || from.several_lines) && settings.lines) {
    Message(0, _("--from=%s reads each file whole: not with --lines"),
            std::string(from.name).c_str());
    return false;
  }
  if (settings.check) return true;
  if (play && several) {
    Message(0, _("--wav and --midi take a single melody: neither --lines nor several files"));
    return false;
  }
  if (play && settings.list_tracks) {
    Message(0, _("--list-tracks converts nothing: neither --wav nor --midi"));
    return false;
  }
  // A melody written as bytes, or as a file of several lines (a header, a
  // sketch), is one output, as a sound file is: several would be written
  // one after the other into it.
  if ((to.binary || to.several_lines) && several) {
    Message(0, _("%s holds a single melody: neither --lines nor several files"),
            std::string(to.name).c_str());
    return false;
  }
  if (settings.pin >= 0 && to.write_for_pin == nullptr) {
    Message(0, _("--pin is for Arduino sketches: give --format=arduino"));
    return false;
  }
  return true;
}

// Without --from, each input's extension, or else the phone, says what it
// is; they must all say the same. False once said when they do not.
bool ChooseInputNotation(Settings* settings) {
  if (settings->from_given) return true;
  const NotationRow* chosen = nullptr;
  for (const char* input : settings->inputs) {
    const NotationRow& row = InputNotation(nullptr, input, settings->phone);
    if (chosen != nullptr && chosen != &row) {
      const NotationRow& named = chosen != &DefaultInputNotation() ? *chosen : row;
      Message(0, _("some inputs are %s files and some are not: give --from"),
              std::string(named.title).c_str());
      return false;
    }
    chosen = &row;
  }
  settings->from = chosen;
  return true;
}

// As sox and ffmpeg do: without --format, the extension of -o's file says
// what it holds. False once said when it names nothing, or a sound that
// --wav or --midi asks for already.
bool ChooseOutputOfExtension(Settings* settings) {
  if (settings->output != nullptr && std::string_view(settings->output) != "-" &&
      !settings->format_given) {
    OutputKind kind = OutputKind::kText;
    if (!OutputOfExtension(settings->output, &kind, &settings->format)) {
      Message(0, _("the extension of '%s' names no output format (%s): give --format"),
              ShownNameText(settings->output), OutputExtensionsText().c_str());
      return false;
    }
    // The sound takes the place of standard output's text.
    const char*& sound = kind == OutputKind::kWav    ? settings->wav
                         : kind == OutputKind::kMidi ? settings->midi
                                                     : settings->output;
    if (kind != OutputKind::kText) {
      if (sound != nullptr) {
        Message(0, _("-o %s and %s both ask for the sound: give one of them"),
                ShownNameText(settings->output), kind == OutputKind::kWav ? "--wav" : "--midi");
        return false;
      }
      sound = "-";
    }
  }
  return true;
}

// A phone reads its own notation, unless --format or the extension of -o
// says otherwise. False once said when quavix-convert does not write it.
bool ChoosePhoneNotation(Settings* settings) {
  const bool output_names =
      settings->output != nullptr && std::string_view(settings->output) != "-";
  if (settings->phone != nullptr && !settings->format_given && !output_names) {
    const NotationRow* own = FindNotation(settings->phone->notation);
    if (own == nullptr || own->write == nullptr) {
      Message(0, _("quavix-convert does not write the notation of %.*s: give --format"),
              static_cast<int>(settings->phone->name.size()), settings->phone->name.data());
      return false;
    }
    settings->format = own;
  }
  return true;
}

}  // namespace

// The message is passed as an argument and not as the format, so a percent sign in it is printed
// as it is.
int BadUsage(const char* message) {
  Message(0, "%s", message);
  return UsageHint();
}

int ParseCommandLine(int argc, char** argv, Settings* settings) {
  option long_options[std::size(kOptions) + 1] = {};
  std::string short_options = ":";  // report a missing argument as ':'
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionRow& row = kOptions[i];
    const int has_arg = row.arg_name != nullptr ? required_argument : no_argument;
    long_options[i] = {row.name, has_arg, nullptr, OptionId(i, row)};
    if (row.letter != 0) {
      short_options += row.letter;
      if (has_arg == required_argument) short_options += ':';
    }
  }

  opterr = 0;  // the messages below replace getopt's own
  for (;;) {
    const int id = getopt_long(argc, argv, short_options.c_str(), long_options, nullptr);
    if (id == -1) break;
    if (const OptionRow* given = FindOption(id)) {
      if (given->answer != nullptr) return given->answer();
      if (!TakeOption(*given, optarg, settings)) return UsageHint();
      continue;
    }
    const OptionRow* row = FindOption(optopt);
    if (id == ':') {
      Message(0, _("option %s requires an argument"),
              row != nullptr ? OptionName(*row).c_str() : argv[optind - 1]);
    } else if (row != nullptr) {
      // A known option written with an argument it does not take.
      Message(0, _("option %s doesn't allow an argument"), OptionName(*row).c_str());
    } else if (optopt != 0) {
      Message(0, _("invalid option -- '%c'"), optopt);
    } else {
      Message(0, _("unrecognized or ambiguous option '%s'"), argv[optind - 1]);
    }
    return UsageHint();
  }
  for (int i = optind; i < argc; ++i) settings->inputs.push_back(argv[i]);
  if (settings->inputs.empty()) settings->inputs.push_back("-");
  if (!ChooseInputNotation(settings) || !ChooseOutputOfExtension(settings) ||
      !ChoosePhoneNotation(settings) || !OptionsAgree(*settings)) {
    return UsageHint();
  }
  return -1;
}

bool OutputOfExtension(std::string_view path, OutputKind* kind, const NotationRow** format) {
  const std::string_view name = FileName(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string extension(name.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const SoundExtension& row : kSoundExtensions) {
    if (extension == row.extension) {
      *kind = row.kind;
      return true;
    }
  }
  // The default notation first, then the others in the table's order.
  auto holds = [&](const NotationRow& row) {
    return row.write != nullptr && HasExtension(row, name);
  };
  const NotationRow* found = holds(DefaultOutputNotation()) ? &DefaultOutputNotation() : nullptr;
  for (const NotationRow& row : Notations()) {
    if (found == nullptr && holds(row)) found = &row;
  }
  if (found == nullptr) return false;
  *kind = OutputKind::kText;
  *format = found;
  return true;
}

namespace {

// The names of the notations that are written (or read), the default one
// first, then in the table's order: "sendo, alcatel, rtttl or nokia".
std::string NotationNames(bool written) {
  const NotationRow& first = written ? DefaultOutputNotation() : DefaultInputNotation();
  std::vector<std::string_view> names = {first.name};
  for (const NotationRow& row : Notations()) {
    const bool listed = written ? row.write != nullptr : row.read != nullptr;
    if (&row != &first && listed) names.push_back(row.name);
  }
  return WordList(names);
}

}  // namespace

bool ParseOutputFormat(std::string_view text, const NotationRow** format) {
  const NotationRow* row = FindNotation(text);
  if (row == nullptr || row->write == nullptr) {
    // A sound is a file of its own, not a notation of standard output.
    for (const SoundExtension& sound : kSoundExtensions) {
      if (text == std::string_view(sound.extension).substr(1)) {
        Message(0, _("unknown format '%.*s' (%s): sound is written with %s=FILE or -o FILE%s"),
                static_cast<int>(text.size()), text.data(), NotationNames(true).c_str(),
                sound.kind == OutputKind::kWav ? "--wav" : "--midi", sound.extension);
        return false;
      }
    }
    Message(0, _("unknown format '%.*s' (%s)"), static_cast<int>(text.size()), text.data(),
            NotationNames(true).c_str());
    return false;
  }
  *format = row;
  return true;
}

bool ParseInputNotation(std::string_view text, const NotationRow** from) {
  const NotationRow* row = FindNotation(text);
  // The counterpart of the test in ParseOutputFormat: here the notation must have a reader.
  if (row == nullptr || row->read == nullptr) {
    Message(0, _("unknown input notation '%.*s' (%s)"), static_cast<int>(text.size()), text.data(),
            NotationNames(false).c_str());
    return false;
  }
  *from = row;
  return true;
}

// Gives the last part of the path as a view into it, valid only as long as the path's own
// characters. A path that ends in a separator gives an empty name.
std::string_view FileName(std::string_view path) {
  // "-" is a standard stream and not a file. The empty name has no dot, so the extension lookups
  // find nothing for it.
  if (path == "-") return {};
  const std::size_t directory_end = path.find_last_of(kDirectorySeparators);
  if (directory_end != std::string_view::npos) path.remove_prefix(directory_end + 1);
  return path;
}

}  // namespace quavix
