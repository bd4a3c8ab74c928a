// The process start-up on a web page: shows the windows on the page, calls
// WinMain with the module handle and an empty command line, then takes the
// windows off the page and tells the page the exit code.
#include <windows.h>

#include "winapi/dom/presenter.h"
#include "winapi/presenter.h"

int main() {
  using namespace quavix::winapi;
  UseDomPresenter();
  char commandLine[] = "";
  const int exitCode = WinMain(kModuleHandle, nullptr, commandLine, SW_SHOWNORMAL);
  ReleaseAllWindows();
  TellPageProgramEnded(exitCode);
  return exitCode;
}
