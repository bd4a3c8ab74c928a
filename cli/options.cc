#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <string>

#include "cli/message.h"
#include "sound/rtttl.h"

namespace quavix {

namespace {

constexpr const char kUsageLine[] = "Utilisation : quavix-convert [OPTION]... [FICHIER]...\n";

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
  Message(errno, "sortie standard : écriture impossible");
  return false;
}

int UsageHint() {
  std::fputs(kUsageLine, stderr);
  std::fputs("Essayez « quavix-convert --help » pour plus d'informations.\n", stderr);
  return kExitUsage;
}

}  // namespace

int BadUsage(const char* message) {
  Message(0, "%s", message);
  return UsageHint();
}

int ParseCommandLine(int argc, char** argv, Settings* settings) {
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
    if (id == -1) break;
    const OptionSpec* row = FindOption(optopt);
    switch (id) {
      case 'l':
        settings->lines = true;
        break;
      case 'f':
        if (!ParseOutputFormat(optarg, &settings->format)) return UsageHint();
        break;
      case 't':
        if (!ParseTempo(optarg, &settings->tempo)) return UsageHint();
        break;
      case kOptName:
        settings->name = optarg;
        break;
      case kOptWav:
        settings->wav = optarg;
        break;
      case kOptMidi:
        settings->midi = optarg;
        break;
      case 'h':
        PrintHelp();
        return FinishStdout() ? kExitOk : kExitFailure;
      case kOptVersion:
        PrintVersion();
        return FinishStdout() ? kExitOk : kExitFailure;
      case ':':
        Message(0, "l'option %s demande un argument",
                row != nullptr ? OptionName(*row).c_str() : argv[optind - 1]);
        return UsageHint();
      default:
        if (row != nullptr) {
          // A known option written with an argument it does not take.
          Message(0, "l'option %s ne prend pas d'argument", OptionName(*row).c_str());
        } else if (optopt != 0) {
          Message(0, "option invalide -- '%c'", optopt);
        } else {
          Message(0, "option non reconnue ou ambiguë « %s »", argv[optind - 1]);
        }
        return UsageHint();
    }
  }
  for (int i = optind; i < argc; ++i) settings->inputs.push_back(argv[i]);
  if (settings->inputs.empty()) settings->inputs.push_back("-");
  return -1;
}

bool ParseOutputFormat(std::string_view text, OutputFormat* format) {
  if (text == "sendo") {
    *format = OutputFormat::kSendo;
  } else if (text == "rtttl") {
    *format = OutputFormat::kRtttl;
  } else {
    Message(0, "format inconnu « %.*s » (sendo ou rtttl)", static_cast<int>(text.size()),
            text.data());
    return false;
  }
  return true;
}

bool ParseTempo(std::string_view text, int* bpm) {
  int value = 0;
  bool digits = !text.empty() && text.size() <= 4;
  for (char c : text) {
    if (c < '0' || c > '9') digits = false;
    if (digits) value = 10 * value + (c - '0');
  }
  if (!digits || value < kMinTempo || value > kMaxTempo) {
    Message(0,
            "tempo invalide « %.*s » : un nombre entier de %d à %d noires par minute est attendu",
            static_cast<int>(text.size()), text.data(), kMinTempo, kMaxTempo);
    return false;
  }
  *bpm = value;
  return true;
}

std::string MelodyName(std::string_view wanted, std::string_view path) {
  if (!wanted.empty()) return RtttlName(wanted);
  if (path == "-") return RtttlName("");
  return RtttlNameOfFile(path);
}

}  // namespace quavix
