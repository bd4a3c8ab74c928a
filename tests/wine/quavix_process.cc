/*
 * Launches the program as a separate process and works on its windows through handles and messages
 * alone. Start() stores the process handles, polls for the main window and then for its children,
 * and at last sends a message to see the loop answer; the accessors use what it stored, so they
 * count on Start() having returned true. The free functions each query the window they are given
 * and keep no state.
 */
#include "tests/wine/quavix_process.h"

std::string g_quavix_path;
std::optional<POINT> g_expected_position;

namespace {

constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kPollMs = 20;

struct TopLevelSearch {
  DWORD pid;
  const char* class_name;
  HWND found;
};

// EnumWindows callback: TRUE moves on to the next window, FALSE stops at the first match, left in
// `found`. ClassName returns a std::string, so the comparison is of text, not of pointers, and
// case counts.
BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid || !IsWindowVisible(hwnd) || ClassName(hwnd) != search->class_name) {
    return TRUE;
  }
  search->found = hwnd;
  return FALSE;
}

}  // namespace

std::string WindowText(HWND hwnd) {
  // The length leaves out the NUL, so the buffer has one byte more: "&Quitter" gives 8 and a
  // buffer of 9. The count from WM_GETTEXT, again without the NUL, then sets the final size.
  const LRESULT length = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied = SendMessageA(hwnd, WM_GETTEXT, text.size(), (LPARAM)text.data());
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void SetText(HWND hwnd, const std::string& text) {
  SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)text.c_str());
}

std::string ClassName(HWND hwnd) {
  char name[256] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

RECT PlaceIn(HWND hwnd, HWND parent) {
  RECT rect = {};
  GetWindowRect(hwnd, &rect);
  // A RECT is laid out as two POINTs, its corners, hence the count of 2.
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

HWND WaitForTopLevel(DWORD pid, const char* class_name, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    TopLevelSearch search = {pid, class_name, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    // The unsigned difference stays right when the tick count wraps. Since the search comes before
    // this test, one search is made even with a timeout of 0.
    if (search.found || GetTickCount() - start > timeout_ms) return search.found;
    Sleep(kPollMs);
  }
}

QuavixProcess::QuavixProcess() = default;

QuavixProcess::~QuavixProcess() {
  if (!info_.hProcess) return;
  // A wait of 0 ms merely asks whether the process still runs. TerminateProcess returns before the
  // process is gone, so a second wait follows it.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, kStartTimeoutMs);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool QuavixProcess::Start() {
  std::string command_line = "\"" + g_quavix_path + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessA(g_quavix_path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &info_)) {
    error_ = "cannot start " + g_quavix_path + ", error " + std::to_string(GetLastError());
    return false;
  }

  // The window may be found before all its children are made.
  const DWORD start = GetTickCount();
  window_ = WaitForTopLevel(info_.dwProcessId, QUAVIX_CLASS_NAME, kStartTimeoutMs);
  // `start` was taken before the search for the window, so both waits share one limit: a window
  // found after 10 s leaves about 20 s for its children.
  while (window_ && Children(window_).size() < 8 && GetTickCount() - start < kStartTimeoutMs) {
    Sleep(kPollMs);
  }
  if (!window_ || Children(window_).size() != 8) {
    error_ = window_ ? "the main window has " + std::to_string(Children(window_).size()) +
                           " children instead of eight"
                     : "no main window of class " QUAVIX_CLASS_NAME;
    return false;
  }
  children_ = Children(window_);

  // A sent message is taken only by the message loop: once answered, the
  // start-up is over.
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, kStartTimeoutMs, &result)) {
    error_ = "the message loop does not run";
    return false;
  }
  return true;
}

// The child of class `class_name` with no id whose style has `style` in
// `mask`.
HWND FindUnnumbered(const std::vector<HWND>& children, const char* class_name, DWORD mask,
                    DWORD style) {
  for (HWND child : children) {
    // A `mask` and `style` of 0 accept any style. Case is ignored because the class "EDIT" may
    // report itself as "Edit".
    if (GetDlgCtrlID(child) == 0 && lstrcmpiA(ClassName(child).c_str(), class_name) == 0 &&
        (DWORD(GetWindowLongA(child, GWL_STYLE)) & mask) == style)
      return child;
  }
  return nullptr;
}

// The lower box: the only edit box with no id.
HWND QuavixProcess::output() const {
  return FindUnnumbered(children_, "Edit", 0, 0);
}

// The only static control that shows a bitmap.
HWND QuavixProcess::picture() const {
  return FindUnnumbered(children_, "Static", SS_TYPEMASK, SS_BITMAP);
}

DWORD QuavixProcess::WaitForExit(DWORD timeout_ms) {
  DWORD code = STILL_ACTIVE;
  // On a timeout `code` keeps its first value, STILL_ACTIVE.
  if (WaitForSingleObject(info_.hProcess, timeout_ms) == WAIT_OBJECT_0) {
    GetExitCodeProcess(info_.hProcess, &code);
  }
  return code;
}
