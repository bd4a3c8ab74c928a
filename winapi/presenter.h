// What a presenter sees of the window core. A presenter shows the core's
// windows on one kind of display (GTK, the browser's page, none at all for
// the tests) and feeds the user's actions back in. It fills a table of hooks
// by field name; a hook it leaves empty falls back to the core's default,
// which shows nothing. Text in here is Windows-1252 with CR LF line breaks;
// presenters convert at their edge.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quavix::winapi {

// The module handle the start-up code gives WinMain; resources are found
// under it.
inline HINSTANCE const kModuleHandle = reinterpret_cast<HINSTANCE>(0x00400000);

// One built-in resource, as listed in the program's resource script.
struct ResourceEntry {
  const char* name;           // "ID_ICON", or a number such as "500"
  const char* type;           // "ICON" or "BITMAP"
  const unsigned char* data;  // the file's bytes (.ico, .bmp)
  std::size_t size;
};

// What an HICON, HCURSOR or HBITMAP handle points at.
struct Image {
  const ResourceEntry* resource;  // null for the system's arrow cursor
  int width;
  int height;
};

// What an HBRUSH or HFONT from GetStockObject points at.
struct GdiObject {
  enum Kind { kNone, kBrush, kFont } kind;
  COLORREF color;    // brushes
  const char* face;  // fonts: a font family name a desktop knows
  int points;        // fonts: size in points
};

// How many characters the user may enter into an edit box until the
// program sends EM_SETLIMITTEXT: Windows' default.
constexpr UINT kDefaultEditTextLimit = 30000;

// The core's state of one window or control.
struct Window {
  HWND handle;
  const WNDCLASSEXA* wndclass;
  std::string text;  // Windows-1252
  DWORD style;
  DWORD exStyle;
  int x, y, width, height;  // parent's client coordinates, or screen ones
  int id;
  HWND parent;
  WNDPROC proc;
  HFONT font;
  HBITMAP image;
  bool visible;
  int showCommand;      // of the last ShowWindow, SW_SHOW for a window created visible
  void* presenterData;  // the presenter's own widget
  // Edit boxes: the most characters the user may enter, CR LF counting two
  // (EM_SETLIMITTEXT); the program's own text (WM_SETTEXT) may be longer.
  UINT textLimit = kDefaultEditTextLimit;
  // Edit boxes: the user changed the text since the core last read it from
  // the presenter (UserChangedText).
  bool userTextPending = false;
};

// The presenter's hooks, filled by field name. Any may be left empty.
struct Presenter {
  // The screen's size in pixels (default: 0 by 0).
  void (*screenSize)(int* width, int* height) = nullptr;
  // A window was created, or is about to be released.
  void (*create)(Window* window) = nullptr;
  void (*destroy)(Window* window) = nullptr;
  // window->visible changed.
  void (*show)(Window* window) = nullptr;
  // window->text changed by the program.
  void (*setText)(Window* window) = nullptr;
  // Puts into window->text what the user left in edit box `window`, after
  // the presenter called UserChangedText; the core asks when the program
  // reads the text. The default keeps window->text as it is.
  void (*readText)(Window* window) = nullptr;
  // window->font changed; `redraw` as WM_SETFONT asked.
  void (*setFont)(Window* window, bool redraw) = nullptr;
  // window->image and its size changed.
  void (*setImage)(Window* window) = nullptr;
  // Opens a message box; the presenter calls CloseMessageBox(box, result)
  // when the user closes it, or when closeMessageBox(box) asks it to. The
  // default closes it at once with IDOK.
  void (*openMessageBox)(int box, HWND owner, std::string_view text, std::string_view caption,
                         UINT type) = nullptr;
  void (*closeMessageBox)(int box) = nullptr;
  // Blocks until the user does something, and lets the presenter turn it
  // into posted messages or text changes. The default, with nothing to wait
  // for, ends the process with a message.
  void (*waitForInput)() = nullptr;
};

// Makes `presenter` the display of every window from now on; null goes
// back to the defaults, which show nothing.
void UsePresenter(const Presenter* presenter);

// The state of `hwnd`, or null if it is no window.
Window* FindWindowState(HWND hwnd);

// The text of an edit box changed by the user, with no message sent.
void SetTextFromUser(HWND hwnd, std::string_view text);

// The user changed the text of edit box `hwnd`; the core reads it through
// the presenter's readText hook only when the program asks for it, so that
// a key press costs the same whatever the box holds.
void UserChangedText(HWND hwnd);

// Ends message box `box` with `result`, from the presenter.
void CloseMessageBox(int box, int result);

// The client area of a window as Windows lays out its frame, relative to
// the window's top left corner.
RECT ClientAreaInWindow(const Window& window);

// Colour of a stock brush, font of a stock font; null for anything else.
const GdiObject* GdiObjectOf(HGDIOBJ object);
// The colours of a static text control, as Windows draws one: its text in
// the system's window-text colour, on its parent's class brush, or on the
// face colour of dialogs where the parent's class has no brush. A presenter
// draws labels in these, whatever the theme of its display.
struct TextColors {
  COLORREF text;
  COLORREF background;
};
TextColors StaticTextColors(const Window& control);

// The image behind an icon, cursor or bitmap handle; null for anything else.
const Image* ImageOf(const void* handle);

// Whether two names are the same, ASCII letters matching whatever their
// case, as Windows compares class and resource names.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// Takes every window off the display without a message, as the system does
// when the process ends; for the start-up code.
void ReleaseAllWindows();

}  // namespace quavix::winapi
