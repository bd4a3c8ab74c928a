// Window classes and windows: registration, creation, destruction, text,
// places and the default window procedure.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "winapi/core.h"

using quavix::winapi::ButtonProc;
using quavix::winapi::CloseMessageBox;
using quavix::winapi::EditProc;
using quavix::winapi::FindWindowState;
using quavix::winapi::Presenter;
using quavix::winapi::StaticProc;
using quavix::winapi::Window;

namespace {

// Keeps the registered window classes and the live windows, and reports each change to the display
// through the presenter's hooks. Registration copies a class into a list that stays put, and a
// created window points into it and is found by its handle in a map. Text calls turn into
// messages; what a window's procedure passes on reaches DefWindowProcA, which changes the Window
// and then tells the presenter. Text typed by the user goes the other way, only marked when it
// changes and fetched when the program reads it.
void NoScreen(int* width, int* height) {
  *width = *height = 0;
}
void NoWindow(Window*) {}
void NoFont(Window*, bool) {}
// The box is closed before this hook returns, so whoever opens one must expect its result that
// early.
void NoBox(int box, HWND, std::string_view, std::string_view, UINT) {
  CloseMessageBox(box, IDOK);
}
void NoClose(int) {}
// Aborts because returning would leave the caller waiting for input that cannot come.
void NoInput() {
  std::fputs("quavix: the message loop waits for input, but no display gives any\n", stderr);
  std::abort();
}

// The hooks of a display that shows nothing.
constexpr Presenter kDefaults = {
    .screenSize = NoScreen,
    .create = NoWindow,
    .destroy = NoWindow,
    .show = NoWindow,
    .setText = NoWindow,
    .readText = NoWindow,
    .setFont = NoFont,
    .setImage = NoWindow,
    .openMessageBox = NoBox,
    .closeMessageBox = NoClose,
    .waitForInput = NoInput,
};
// The presenter in use, its empty hooks filled from kDefaults.
Presenter presenter = kDefaults;

template <typename Hook>
void Fill(Hook& hook, Hook fallback) {
  if (hook == nullptr) hook = fallback;
}

// The strings back the pointers in `record`, so a caller's buffers may go once registration
// returns. Those pointers are set after the Class is in the list, because moving a short string
// also moves its characters.
struct Class {
  WNDCLASSEXA record;
  std::string name;
  std::string menuName;  // when the menu is named by a string
};

// The standard control classes, then the program's own, in registration order.
std::list<Class> classes;
std::map<HWND, std::unique_ptr<Window>> windows;  // in creation order
// Raised by 4 before each use, so the first window gets 0x10014. Rising handles are what make the
// map's key order the creation order, and a reset leaves the counter alone, so old handles do not
// come back.
std::uintptr_t lastHandle = 0x10010;

bool SameName(LPCSTR a, LPCSTR b) {
  return quavix::winapi::EqualIgnoringAsciiCase(a, b);
}

// Appends to `classes` directly; going through Classes() would recurse without end while the list
// is still empty.
void AddSystemClass(const char* name, WNDPROC proc) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  Class& c = classes.emplace_back(Class{wc, name, ""});
  c.record.lpszClassName = c.name.c_str();
}

// Fills in the standard controls on first use and again after a reset, so other code should reach
// the list through here.
std::list<Class>& Classes() {
  if (classes.empty()) {
    AddSystemClass("BUTTON", ButtonProc);
    AddSystemClass("EDIT", EditProc);
    AddSystemClass("STATIC", StaticProc);
  }
  return classes;
}

// A number in place of a name, including the atom from RegisterClassExA, finds nothing. The result
// stays valid until the list is cleared, as list nodes do not move.
Class* FindClass(LPCSTR name) {
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  for (Class& c : Classes())
    if (SameName(c.name.c_str(), name)) return &c;
  return nullptr;
}

}  // namespace

namespace quavix::winapi {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Only A to Z are folded, 'Q' (81) to 'q' (113); accented Windows-1252 letters still differ by
  // case.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// Copies the table, so later edits to the caller's have no effect. A hook added to Presenter needs
// its own Fill line here, or leaving it empty would mean a call through null. Windows that already
// exist are not announced to the new presenter.
void UsePresenter(const Presenter* p) {
  presenter = p ? *p : kDefaults;
  Fill(presenter.screenSize, kDefaults.screenSize);
  Fill(presenter.create, kDefaults.create);
  Fill(presenter.destroy, kDefaults.destroy);
  Fill(presenter.show, kDefaults.show);
  Fill(presenter.setText, kDefaults.setText);
  Fill(presenter.readText, kDefaults.readText);
  Fill(presenter.setFont, kDefaults.setFont);
  Fill(presenter.setImage, kDefaults.setImage);
  Fill(presenter.openMessageBox, kDefaults.openMessageBox);
  Fill(presenter.closeMessageBox, kDefaults.closeMessageBox);
  Fill(presenter.waitForInput, kDefaults.waitForInput);
}
const Presenter& CurrentPresenter() {
  return presenter;
}

Window* FindWindowState(HWND hwnd) {
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

void ReleaseAllWindows() {
  // Children first, as they sit in their parents.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) presenter.destroy(it->second.get());
  // Cleared after the loop, so that each destroy hook can still look up its window's parent.
  windows.clear();
}

// Windows go before classes because each one points at its class record. The presenter in use
// stays.
void ResetWindowCore() {
  ReleaseAllWindows();
  classes.clear();
  ResetMessageQueue();
}

}  // namespace quavix::winapi

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA) || wc->lpfnWndProc == nullptr ||
      wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
      FindClass(wc->lpszClassName) != nullptr)
    return 0;
  Class& c = Classes().emplace_back(Class{*wc, wc->lpszClassName, ""});
  c.record.lpszClassName = c.name.c_str();
  // A numbered menu stays in the record as it is, since it is no pointer to copy from.
  if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName)) {
    c.menuName = wc->lpszMenuName;
    c.record.lpszMenuName = c.menuName.c_str();
  }
  // Three standard classes come first, so the program's first class gets 0xC004.
  return static_cast<ATOM>(0xC000 + Classes().size());
}

BOOL WINAPI GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* wc) {
  const Class* c = FindClass(className);
  if (c == nullptr || wc == nullptr) return FALSE;
  *wc = c->record;
  // Hands back the caller's own pointer, so the spelling is the one asked for, not the registered
  // one.
  wc->lpszClassName = className;
  return TRUE;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int capacity) {
  const Window* w = FindWindowState(hwnd);
  if (w == nullptr || name == nullptr || capacity <= 0) return 0;
  // One place is kept for the NUL: "BUTTON" with a capacity of 4 gives "BUT" and returns 3.
  const std::size_t n =
      std::min<std::size_t>(std::strlen(w->wndclass->lpszClassName), capacity - 1);
  std::memcpy(name, w->wndclass->lpszClassName, n);
  name[n] = '\0';
  return static_cast<int>(n);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu, HINSTANCE,
                            void*) {
  const Class* c = FindClass(className);
  if (c == nullptr) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  // Since a parent must already exist, its handle is always lower than its children's, which
  // ReleaseAllWindows relies on.
  if (child && FindWindowState(parent) == nullptr) return nullptr;
  // An overlapped window always has a caption and clips its siblings.
  if (!child && !(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  // Value-initialised, so the window starts hidden, with no font, image or presenter data.
  auto window = std::make_unique<Window>();
  Window* w = window.get();
  lastHandle += 4;
  w->handle = reinterpret_cast<HWND>(lastHandle);
  w->wndclass = &c->record;
  w->text = windowName ? windowName : "";
  w->style = style;
  w->exStyle = exStyle;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  // For a child, the menu argument carries the control's id.
  w->id = child ? static_cast<int>(reinterpret_cast<INT_PTR>(menu)) : 0;
  // A null parent marks a top-level window; a parent given for one is dropped.
  w->parent = child ? parent : nullptr;
  w->proc = c->record.lpfnWndProc;
  // Stored before the create hook runs, so the hook can already find the window by its handle.
  windows.emplace(w->handle, std::move(window));
  presenter.create(w);
  if (style & WS_VISIBLE) ShowWindow(w->handle, SW_SHOW);
  return w->handle;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  Window* w = FindWindowState(hwnd);
  if (w == nullptr) return FALSE;
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  // Handles are gathered first, because destroying a child erases it from the map being walked.
  std::vector<HWND> children;
  for (const auto& [handle, other] : windows)
    if (other->parent == hwnd) children.push_back(handle);
  for (HWND c : children) DestroyWindow(c);
  // Message handlers may have destroyed this window meanwhile, so the old pointer cannot be
  // trusted.
  if ((w = FindWindowState(hwnd)) == nullptr) return TRUE;
  presenter.destroy(w);
  windows.erase(hwnd);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
  return FindWindowState(hwnd) != nullptr;
}

// True only when the window and all its ancestors are shown; an unknown handle falls out of the
// loop as FALSE.
BOOL WINAPI IsWindowVisible(HWND hwnd) {
  for (const Window* w = FindWindowState(hwnd); w != nullptr; w = FindWindowState(w->parent)) {
    if (!w->visible) return FALSE;
    if (w->parent == nullptr) return TRUE;
  }
  return FALSE;
}

// Returns whether the window was visible before, not success. Every command but SW_HIDE counts as
// visible, and the hook runs even without a change, as the command itself may differ.
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow) {
  Window* w = FindWindowState(hwnd);
  if (w == nullptr) return FALSE;
  const bool wasVisible = w->visible;
  w->visible = cmdShow != SW_HIDE;
  w->showCommand = cmdShow;
  if (w->visible)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  presenter.show(w);
  return wasVisible;
}

// Gives the oldest top-level match. A null argument matches anything; the class ignores ASCII
// case, the title must be exact.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
  for (const auto& [handle, w] : windows) {
    if (w->parent != nullptr) continue;
    if (className && !SameName(className, w->wndclass->lpszClassName)) continue;
    if (windowName && w->text != windowName) continue;
    return handle;
  }
  return nullptr;
}

// Looks at direct children only. Without the null check, a null dialog and id 0 would match a
// top-level window.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
  for (const auto& [handle, w] : windows)
    if (w->parent == dialog && dialog != nullptr && w->id == id) return handle;
  return nullptr;
}

HWND WINAPI GetParent(HWND hwnd) {
  const Window* w = FindWindowState(hwnd);
  return w ? w->parent : nullptr;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  const Window* w = FindWindowState(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    case GWL_ID:
      return w->id;
  }
  return 0;
}

BOOL WINAPI GetWindowRect(HWND hwnd, RECT* rect) {
  const Window* w = FindWindowState(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  LONG left = w->x, top = w->y;
  // A child's place counts from its parent's client area: at 10,10 in a parent at 100,50 whose
  // client area starts at 4,23, it lands at 114,83 on the screen.
  if (const Window* p = FindWindowState(w->parent)) {
    RECT parentRect, client = ClientAreaInWindow(*p);
    GetWindowRect(p->handle, &parentRect);
    left += parentRect.left + client.left;
    top += parentRect.top + client.top;
  }
  *rect = {left, top, left + w->width, top + w->height};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, RECT* rect) {
  const Window* w = FindWindowState(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  const RECT client = ClientAreaInWindow(*w);
  *rect = {0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int capacity) {
  if (text == nullptr || capacity <= 0) return 0;
  // Leaves an empty string behind if nothing answers the message, as for an unknown handle.
  text[0] = '\0';
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                       reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int capacity) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    if (text != nullptr && capacity > 0) text[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, text, capacity));
}

void quavix::winapi::SetTextFromUser(HWND hwnd, std::string_view text) {
  if (Window* w = FindWindowState(hwnd)) {
    w->text = text;
    // The text is now current, so a pending read would be needless; the presenter is not told, as
    // the change came from it.
    w->userTextPending = false;
  }
}

void quavix::winapi::UserChangedText(HWND hwnd) {
  if (Window* w = FindWindowState(hwnd)) w->userTextPending = true;
}

namespace {

// The window's text, with what the user typed since the core last read it.
const std::string& CurrentText(Window* w) {
  if (w->userTextPending) {
    // Cleared before the hook runs, so a change reported during the read stays marked for the next
    // one.
    w->userTextPending = false;
    presenter.readText(w);
  }
  return w->text;
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowState(hwnd);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // The program's text replaces what was typed; a flag left set would let a later read
      // overwrite it.
      w->userTextPending = false;
      presenter.setText(w);
      return TRUE;
    case WM_GETTEXT: {
      // At most capacity - 1 characters and the NUL.
      if (wParam == 0 || lParam == 0) return 0;
      char* out = reinterpret_cast<char*>(lParam);
      const std::string& text = CurrentText(w);
      // wParam is not zero here, so the subtraction cannot wrap round.
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      std::memcpy(out, text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(CurrentText(w).size());
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 still
      // means SC_CLOSE.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      // A program keeps its window open by handling WM_CLOSE without passing it on. `w` is
      // dangling after this call.
      DestroyWindow(hwnd);
      return 0;
  }
  return 0;
}
