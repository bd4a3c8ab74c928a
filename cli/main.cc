// quavix-convert: converts Alcatel 302/304 keypad melodies from files or
// standard input into the text notation of the Sendo melody editor.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "convert.h"

namespace {

constexpr const char kUsageLine[] = "Utilisation : quavix-convert [OPTION]... [FICHIER]...\n";

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // an input could not be read, or the output failed
constexpr int kExitUsage = 2;    // bad command line

// Ids of the options that have no short form.
enum : int { kOptVersion = 256 };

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
    {"help", no_argument, 'h', nullptr, "affiche cette aide et quitte"},
    {"version", no_argument, kOptVersion, nullptr, "affiche la version et quitte"},
};

// What the command line asks for.
struct Settings {
  bool lines = false;
};

const OptionSpec* FindOption(int id) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.id == id) return &spec;
  }
  return nullptr;
}

// "-l, --lines" or "    --version", with "=ARG" when there is one.
std::string OptionLabel(const OptionSpec& spec) {
  std::string label = spec.id < 256 ? std::string("-") + static_cast<char>(spec.id) + ", " : "    ";
  label += "--";
  label += spec.name;
  if (spec.arg_name != nullptr) label += std::string("=") + spec.arg_name;
  return label;
}

// The option as the user may write it, for messages: "--lines (-l)".
std::string OptionName(const OptionSpec& spec) {
  std::string name = std::string("--") + spec.name;
  if (spec.id < 256) name += std::string(" (-") + static_cast<char>(spec.id) + ")";
  return name;
}

void PrintOptionList() {
  std::size_t width = 0;
  for (const OptionSpec& spec : kOptions) width = std::max(width, OptionLabel(spec).size());
  for (const OptionSpec& spec : kOptions) {
    const std::string label = OptionLabel(spec);
    std::printf("  %s%*s", label.c_str(), static_cast<int>(width - label.size() + 2), "");
    // Continuation lines of the help text line up under its first line.
    for (const char* p = spec.help; *p != '\0'; ++p) {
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
      "Une mélodie de plus de 299 caractères est convertie d'après ses 299 premiers\n"
      "caractères, avec un avertissement sur la sortie d'erreur.\n"
      "\n"
      "Code de sortie : 0 en cas de succès, 1 si une entrée n'a pas pu être lue ou si\n"
      "l'écriture a échoué, 2 si la ligne de commande est invalide.\n"
      "\n"
      "Exemples :\n"
      "  echo '1 2#8 3*88 0' | quavix-convert      affiche « 4c2 2#d2 8e3 4- »\n"
      "  quavix-convert --lines recueil.txt > sendo.txt\n",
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
    const OptionSpec& spec = kOptions[i];
    long_options[i] = {spec.name, spec.has_arg, nullptr, spec.id};
    if (spec.id < 256) {
      short_options += static_cast<char>(spec.id);
      if (spec.has_arg == required_argument) short_options += ':';
    }
  }

  opterr = 0;  // the messages below replace getopt's own
  for (;;) {
    const int id = getopt_long(argc, argv, short_options.c_str(), long_options, nullptr);
    if (id == -1) return -1;
    const OptionSpec* spec = FindOption(optopt);
    switch (id) {
      case 'l':
        settings.lines = true;
        break;
      case 'h':
        PrintHelp();
        return FinishStdout() ? kExitOk : kExitFailure;
      case kOptVersion:
        PrintVersion();
        return FinishStdout() ? kExitOk : kExitFailure;
      case ':':
        std::fprintf(stderr, "quavix-convert : l'option %s demande un argument\n",
                     spec != nullptr ? OptionName(*spec).c_str() : argv[optind - 1]);
        return BadUsage();
      default:
        if (spec != nullptr) {
          // A known option written with an argument it does not take.
          std::fprintf(stderr, "quavix-convert : l'option %s ne prend pas d'argument\n",
                       OptionName(*spec).c_str());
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

  Output out(STDOUT_FILENO, "sortie standard");
  bool input_failed = false;
  auto convert = [&](const char* path) {
    if (ConvertInput(path, settings.lines, out) == InputStatus::kUnreadable) input_failed = true;
  };
  if (optind == argc) convert("-");
  for (int i = optind; i < argc && !out.failed(); ++i) convert(argv[i]);

  const bool written = out.Close();
  return input_failed || !written ? kExitFailure : kExitOk;
}
