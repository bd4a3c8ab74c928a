// The process start-up: answers --help and --version, opens the display,
// calls WinMain with the module handle and the command line, and makes its
// result the exit code.
#include <glib.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "winapi/gtk/presenter.h"
#include "winapi/presenter.h"

using quavix::winapi::kModuleHandle;
using quavix::winapi::ReleaseAllWindows;
using quavix::winapi::UseGtkPresenter;

namespace {

// The words of the start-up, in the user's language: French when the
// locale's messages are French, English otherwise.
struct StartWords {
  const char* help;
  const char* no_display;
};

constexpr StartWords kEnglish = {
    "Usage: quavix [--help] [--version]\n"
    "Opens the Quavix window: type or paste a melody in the keypad notation of\n"
    "Alcatel 302/304 phones into the upper box, press \"G\xC3\xA9n\xC3\xA9rer\", and copy the\n"
    "melody in the Sendo editor's notation from the lower box.\n"
    "The window takes no other argument; quavix-convert converts files.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n",
    "quavix: no display is available (neither DISPLAY nor WAYLAND_DISPLAY)\n",
};

constexpr StartWords kFrench = {
    "Usage : quavix [--help] [--version]\n"
    "Ouvre la fen\xC3\xAAtre de Quavix : tapez ou collez une m\xC3\xA9lodie \xC3\xA0 la notation "
    "du\n"
    "clavier des Alcatel 302/304 dans la case du haut, appuyez sur \xC2\xAB G\xC3\xA9n\xC3\xA9rer "
    "\xC2\xBB\n"
    "et copiez la m\xC3\xA9lodie \xC3\xA0 la notation de l\'\xC3\xA9"
    "diteur Sendo dans la case du bas.\n"
    "La fen\xC3\xAAtre ne prend pas d'autre argument ; quavix-convert convertit des fichiers.\n"
    "\n"
    "  --help     affiche cette aide et quitte\n"
    "  --version  affiche la version et quitte\n",
    "quavix: aucun affichage (DISPLAY ou WAYLAND_DISPLAY) n'est disponible\n",
};

const StartWords& Words() {
  // The user's languages as gettext reads them (LANGUAGE, LC_ALL,
  // LC_MESSAGES, LANG), whether or not the locale is installed.
  const char* language = g_get_language_names()[0];
  return std::strncmp(language, "fr", 2) == 0 ? kFrench : kEnglish;
}

// Prints `text` (UTF-8) on standard output; the exit code.
int Print(const char* text) {
  g_print("%s", text);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // As GTK programs do, in the locale's character set (g_print converts).
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Print(Words().help);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    return Print("quavix " QUAVIX_VERSION "\n");
  // The desktop finds the program's entry and icon by this name: the class
  // of its X windows, its app id under Wayland.
  g_set_prgname(QUAVIX_APP_ID);
  if (!UseGtkPresenter(&argc, &argv)) {
    g_printerr("%s", Words().no_display);
    return 1;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) (commandLine += i > 1 ? " " : "") += argv[i];
  const int exitCode = WinMain(kModuleHandle, nullptr, commandLine.data(), SW_SHOWNORMAL);
  ReleaseAllWindows();
  return exitCode;
}
