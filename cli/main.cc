// quavix-convert: converts Alcatel 302/304 keypad melodies from files or
// standard input into the text notation of the Sendo melody editor, or into
// RTTTL, and plays a melody into a WAV or a MIDI file.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "convert.h"
#include "midi.h"
#include "notes.h"
#include "outfile.h"
#include "rtttl.h"
#include "share.h"
#include "wav.h"

namespace {

constexpr const char kUsageLine[] = "Utilisation : quavix-convert [OPTION]... [FICHIER]...\n";

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // an input could not be read, or the output failed
constexpr int kExitUsage = 2;    // bad command line

// Ids of the options that have no short form.
enum : int { kOptVersion = 256, kOptName, kOptWav, kOptMidi };

// The options: one row each, from which getopt_long's tables and the
// option list of --help are built.
struct OptionSpec {
  const char* name;      // long form, without "--"
  int has_arg;           // no_argument or required_argument
  int id;                // the short form's letter, or an id of 256 or more
  const char* arg_name;  // shown in --help when the option takes an argument
  const char* help;
};

constexpr OptionSpec kOptions[] = {
    {"lines", no_argument, 'l', nullptr,
     "chaque ligne est une mélodie et donne une ligne convertie,\n"
     "une ligne vide comprise"},
    {"format", required_argument, 'f', "FORMAT",
     "notation de sortie : sendo (par défaut) ou rtttl, la sonnerie\n"
     "des téléphones Nokia et des lecteurs de sonneries"},
    {"tempo", required_argument, 't', "BPM",
     "tempo en noires par minute, nombre entier de 25 à 900\n"
     "(125 par défaut), pour rtttl, --wav et --midi"},
    {"name", required_argument, kOptName, "NOM",
     "nom de la sonnerie RTTTL, réduit à 10 caractères sans « : »\n"
     "ni « , » (par défaut le nom du fichier sans extension,\n"
     "« quavix » pour l'entrée standard)"},
    {"wav", required_argument, kOptWav, "FICHIER",
     "joue la mélodie dans FICHIER, un son WAV (PCM 16 bits mono)"},
    {"midi", required_argument, kOptMidi, "FICHIER",
     "écrit la mélodie dans FICHIER, un fichier MIDI standard"},
    {"help", no_argument, 'h', nullptr, "affiche cette aide et quitte"},
    {"version", no_argument, kOptVersion, nullptr, "affiche la version et quitte"},
};

// What the command line asks for.
struct Settings {
  bool lines = false;
  OutputFormat format = OutputFormat::kSendo;
  int tempo = kDefaultTempo;
  std::string name;
  const char* wav = nullptr;  // the files to play the melody into, if any
  const char* midi = nullptr;
};

const OptionSpec* FindOption(int id) {
  for (const OptionSpec& row : kOptions) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// "-l, --lines" or "    --version", with "=ARG" when there is one.
std::string OptionLabel(const OptionSpec& row) {
  std::string label = row.id < 256 ? std::string("-") + static_cast<char>(row.id) + ", " : "    ";
  label += "--";
  label += row.name;
  if (row.arg_name != nullptr) label += std::string("=") + row.arg_name;
  return label;
}

// The option as the user may write it, for messages: "--lines (-l)".
std::string OptionName(const OptionSpec& row) {
  std::string name = std::string("--") + row.name;
  if (row.id < 256) name += std::string(" (-") + static_cast<char>(row.id) + ")";
  return name;
}

void PrintOptionList() {
  std::size_t width = 0;
  for (const OptionSpec& row : kOptions) width = std::max(width, OptionLabel(row).size());
  for (const OptionSpec& row : kOptions) {
    const std::string label = OptionLabel(row);
    std::printf("  %s%*s", label.c_str(), static_cast<int>(width - label.size() + 2), "");
    // Continuation lines of the help text line up under its first line.
    for (const char* p = row.help; *p != '\0'; ++p) {
      std::putchar(*p);
      if (*p == '\n') std::printf("%*s", static_cast<int>(width + 4), "");
    }
    std::putchar('\n');
  }
}

void PrintHelp() {
  std::fputs(kUsageLine, stdout);
  std::fputs(
      "Convertit des mélodies écrites au clavier des téléphones Alcatel 302/304\n"
      "dans la notation texte de l'éditeur de mélodies des téléphones Sendo.\n"
      "Sans FICHIER, ou quand FICHIER est -, lit l'entrée standard.\n"
      "\n"
      "Par défaut, tout le contenu de chaque entrée est une mélodie : le texte converti\n"
      "est écrit suivi d'un saut de ligne, une ligne par entrée, dans l'ordre.\n"
      "\n",
      stdout);
  PrintOptionList();
  std::fputs(
      "\n"
      "--wav et --midi prennent une seule mélodie : ni --lines, ni plusieurs fichiers.\n"
      "Le texte converti est écrit sur la sortie standard comme sans eux.\n"
      "\n"
      "Une mélodie de plus de 299 caractères est convertie d'après ses 299 premiers\n"
      "caractères, avec un avertissement sur la sortie d'erreur.\n"
      "\n"
      "Code de sortie : 0 en cas de succès, 1 si une entrée n'a pas pu être lue ou si\n"
      "l'écriture a échoué, 2 si la ligne de commande est invalide.\n"
      "\n"
      "Exemples :\n"
      "  echo '1 2#8 3*88 0' | quavix-convert      affiche « 4c2 2#d2 8e3 4- »\n"
      "  quavix-convert --lines recueil.txt > sendo.txt\n"
      "  quavix-convert -f rtttl --lines recueil.txt > sonneries.txt\n"
      "  quavix-convert --tempo=160 --wav=air.wav --midi=air.mid air.txt\n",
      stdout);
}

void PrintVersion() {
  std::printf("quavix-convert (Quavix) %s\n", QUAVIX_VERSION);
}

// Writes what --help or --version printed; false when it could not.
bool FinishStdout() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  std::fprintf(stderr, "quavix-convert : sortie standard : écriture impossible : %s\n",
               std::strerror(errno));
  return false;
}

int BadUsage() {
  std::fputs(kUsageLine, stderr);
  std::fputs("Essayez « quavix-convert --help » pour plus d'informations.\n", stderr);
  return kExitUsage;
}

// Reads the options into `settings`. Returns -1 when the inputs are to be
// converted, otherwise the exit code.
int ParseOptions(int argc, char** argv, Settings& settings) {
  option long_options[std::size(kOptions) + 1] = {};
  std::string short_options = ":";  // report a missing argument as ':'
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionSpec& row = kOptions[i];
    long_options[i] = {row.name, row.has_arg, nullptr, row.id};
    if (row.id < 256) {
      short_options += static_cast<char>(row.id);
      if (row.has_arg == required_argument) short_options += ':';
    }
  }

  opterr = 0;  // the messages below replace getopt's own
  for (;;) {
    const int id = getopt_long(argc, argv, short_options.c_str(), long_options, nullptr);
    if (id == -1) return -1;
    const OptionSpec* row = FindOption(optopt);
    switch (id) {
      case 'l':
        settings.lines = true;
        break;
      case 'f':
      case 't': {
        std::string error;
        const bool ok = id == 'f' ? ParseOutputFormat(optarg, &settings.format, &error)
                                  : ParseTempo(optarg, &settings.tempo, &error);
        if (ok) break;
        std::fprintf(stderr, "quavix-convert : %s\n", error.c_str());
        return BadUsage();
      }
      case kOptName:
        settings.name = optarg;
        break;
      case kOptWav:
        settings.wav = optarg;
        break;
      case kOptMidi:
        settings.midi = optarg;
        break;
      case 'h':
        PrintHelp();
        return FinishStdout() ? kExitOk : kExitFailure;
      case kOptVersion:
        PrintVersion();
        return FinishStdout() ? kExitOk : kExitFailure;
      case ':':
        std::fprintf(stderr, "quavix-convert : l'option %s demande un argument\n",
                     row != nullptr ? OptionName(*row).c_str() : argv[optind - 1]);
        return BadUsage();
      default:
        if (row != nullptr) {
          // A known option written with an argument it does not take.
          std::fprintf(stderr, "quavix-convert : l'option %s ne prend pas d'argument\n",
                       OptionName(*row).c_str());
        } else if (optopt != 0) {
          std::fprintf(stderr, "quavix-convert : option invalide -- '%c'\n", optopt);
        } else {
          std::fprintf(stderr, "quavix-convert : option non reconnue ou ambiguë « %s »\n",
                       argv[optind - 1]);
        }
        return BadUsage();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The system's reasons for a failure in the user's language.
  std::setlocale(LC_ALL, "");

  Settings settings;
  if (const int status = ParseOptions(argc, argv, settings); status >= 0) return status;

  const bool play = settings.wav != nullptr || settings.midi != nullptr;
  if (play && (settings.lines || argc - optind > 1)) {
    std::fprintf(stderr,
                 "quavix-convert : --wav et --midi prennent une seule mélodie : "
                 "ni --lines, ni plusieurs fichiers\n");
    return BadUsage();
  }
  // A file size limit then fails the write, and the partly written file is
  // removed, instead of ending the program.
  if (play) std::signal(SIGXFSZ, SIG_IGN);

  Output out(STDOUT_FILENO, "sortie standard");
  bool input_failed = false;
  bool failed = false;
  // The melody to play, and its name, once read.
  std::vector<Note> played;
  std::string played_name;
  auto convert = [&](const char* path) {
    if (settings.format == OutputFormat::kSendo && !play) {
      if (ConvertInput(path, settings.lines, out) == InputStatus::kUnreadable) input_failed = true;
      return;
    }
    const std::string name = MelodyName(settings.name, path);
    const InputStatus status = ReadMelodies(path, settings.lines, [&](const Melody& melody) {
      const std::string_view sendo = ConvertMelody(melody.text);
      NotesResult notes = ReadNotes(sendo);
      if (!notes.ok()) {
        std::fprintf(stderr, "quavix-convert : %s\n", notes.error.c_str());
        failed = true;
        return false;
      }
      if (settings.format == OutputFormat::kRtttl) {
        out.Write(RtttlLine(name, notes.notes, settings.tempo));
      } else {
        out.Write(sendo);
      }
      out.Put('\n');
      out.EndLine();
      played = std::move(notes.notes);
      played_name = name;
      return !out.failed();
    });
    if (status == InputStatus::kUnreadable) input_failed = true;
  };
  if (optind == argc) convert("-");
  for (int i = optind; i < argc && !out.failed() && !failed; ++i) convert(argv[i]);

  if (play && !input_failed && !failed) {
    std::string error;
    if (settings.wav != nullptr &&
        !WriteWholeFile(settings.wav, WavBytes(played, settings.tempo), &error)) {
      std::fprintf(stderr, "quavix-convert : %s\n", error.c_str());
      failed = true;
    }
    if (settings.midi != nullptr &&
        !WriteWholeFile(settings.midi, MidiBytes(played, settings.tempo, played_name), &error)) {
      std::fprintf(stderr, "quavix-convert : %s\n", error.c_str());
      failed = true;
    }
  }

  const bool written = out.Close();
  return input_failed || failed || !written ? kExitFailure : kExitOk;
}
