// The window core: the state the layer keeps for each window, class and
// resource, and the table of hooks through which a display driver (a
// "presenter") shows that state and feeds the user's actions back in.
// Text in here is Windows-1252; presenters convert at their edge.
#pragma once

#include <string>
#include <string_view>

#include "layer.h"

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

// The resource table, generated at build time from the resource script.
extern const ResourceEntry kResources[];
extern const std::size_t kResourceCount;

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
};

// The display driver's hooks. Every one must be set.
struct Presenter {
  void (*screenSize)(int* width, int* height);
  void (*create)(Window* window);
  void (*destroy)(Window* window);
  void (*show)(Window* window);     // window->visible changed
  void (*setText)(Window* window);  // window->text changed
  void (*setFont)(Window* window, bool redraw);
  void (*setImage)(Window* window);  // window->image and its size changed
  // Opens a message box; the presenter calls CloseMessageBox(box, result)
  // when the user closes it, or when closeMessageBox(box) asks it to.
  void (*openMessageBox)(int box, HWND owner, std::string_view text, std::string_view caption,
                         UINT type);
  void (*closeMessageBox)(int box);
  // Blocks until the user does something, and lets the presenter turn it
  // into posted messages or text changes.
  void (*waitForInput)();
};

// Makes `presenter` the display of every window from now on.
void UsePresenter(const Presenter* presenter);

// The state of `hwnd`, or null if it is no window.
Window* FindWindowState(HWND hwnd);

// The text of an edit box changed by the user, with no message sent.
void SetTextFromUser(HWND hwnd, std::string_view text);

// Ends message box `box` with `result`, from the presenter.
void CloseMessageBox(int box, int result);

// The client area of a window as Windows lays out its frame, relative to
// the window's top left corner.
RECT ClientAreaInWindow(const Window& window);

// Colour of a stock brush, font of a stock font; null for anything else.
const GdiObject* GdiObjectOf(HGDIOBJ object);
const Image* ImageOf(const void* handle);

// The class procedures of the standard controls.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The presenter in use (one that shows nothing until UsePresenter).
const Presenter& CurrentPresenter();

// Takes every window off the display without a message, as the system does
// when the process ends.
void ReleaseAllWindows();

// Forgets every window, class, queued message and quit request, so that a
// test can start the program again in the same process.
void ResetWindowCore();
void ResetMessageQueue();  // part of ResetWindowCore
