// The process start-up: opens the display, calls WinMain with the module
// handle and the command line, and makes its result the exit code.
#include <glib.h>

#include <cstdio>
#include <string>

#include "winapi/gtk/presenter.h"
#include "winapi/presenter.h"

using quavix::winapi::kModuleHandle;
using quavix::winapi::ReleaseAllWindows;
using quavix::winapi::UseGtkPresenter;

int main(int argc, char** argv) {
  // The desktop finds the program's entry and icon by this name: the class
  // of its X windows, its app id under Wayland.
  g_set_prgname(QUAVIX_APP_ID);
  if (!UseGtkPresenter(&argc, &argv)) {
    std::fputs("quavix: aucun affichage (DISPLAY ou WAYLAND_DISPLAY) n'est disponible\n", stderr);
    return 1;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) (commandLine += i > 1 ? " " : "") += argv[i];
  const int exitCode = WinMain(kModuleHandle, nullptr, commandLine.data(), SW_SHOWNORMAL);
  ReleaseAllWindows();
  return exitCode;
}
