// The standard control classes "EDIT", "BUTTON" and "STATIC": what they do
// with the messages of the program and of the presenters, and the colours
// a label is drawn in. Text, closing and the rest go to the default window
// procedure.
#include <algorithm>

#include "winapi/core.h"

namespace quavix::winapi {
namespace {

// WM_SETFONT and WM_GETFONT, which every standard control keeps.
bool HandleFont(Window* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_SETFONT) {
    w->font = reinterpret_cast<HFONT>(wParam);
    CurrentPresenter().setFont(w, LOWORD(lParam) != 0);
    *result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(w->font);
    return true;
  }
  return false;
}

}  // namespace

// An edit box takes at most textLimit characters from the user (the
// presenter keeps to it). EM_SETLIMITTEXT with 0 lifts the limit
// (0xFFFFFFFF); a single-line box takes at most 0x7FFFFFFE characters.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowState(hwnd);
  LRESULT result;
  if (w != nullptr && HandleFont(w, message, wParam, lParam, &result)) return result;
  if (w != nullptr && message == EM_SETLIMITTEXT) {
    UINT limit = wParam == 0 ? 0xFFFFFFFF : static_cast<UINT>(wParam);
    if (!(w->style & ES_MULTILINE)) limit = std::min<UINT>(limit, 0x7FFFFFFE);
    w->textLimit = limit;
    return 0;
  }
  if (w != nullptr && message == EM_GETLIMITTEXT) return w->textLimit;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A press, from the presenter or BM_CLICK, tells the parent with
// WM_COMMAND: the control id and BN_CLICKED, and the button's handle.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowState(hwnd);
  LRESULT result;
  if (w != nullptr && HandleFont(w, message, wParam, lParam, &result)) return result;
  if (w != nullptr && message == BM_CLICK) {
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A static control of style SS_BITMAP shows the bitmap of STM_SETIMAGE and
// takes its size.
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowState(hwnd);
  LRESULT result;
  if (w != nullptr && HandleFont(w, message, wParam, lParam, &result)) return result;
  const bool bitmapStyle = w != nullptr && (w->style & SS_TYPEMASK) == SS_BITMAP;
  if (bitmapStyle && message == STM_SETIMAGE && wParam == IMAGE_BITMAP) {
    const HBITMAP previous = w->image;
    w->image = reinterpret_cast<HBITMAP>(lParam);
    if (const Image* image = ImageOf(w->image)) {
      w->width = image->width;
      w->height = image->height;
    }
    CurrentPresenter().setImage(w);
    return reinterpret_cast<LRESULT>(previous);
  }
  if (bitmapStyle && message == STM_GETIMAGE && wParam == IMAGE_BITMAP)
    return reinterpret_cast<LRESULT>(w->image);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TextColors StaticTextColors(const Window& control) {
  const Window* parent = FindWindowState(control.parent);
  const GdiObject* brush = parent ? GdiObjectOf(parent->wndclass->hbrBackground) : nullptr;
  return {GetSysColor(COLOR_WINDOWTEXT),
          brush && brush->kind == GdiObject::kBrush ? brush->color : GetSysColor(COLOR_3DFACE)};
}

}  // namespace quavix::winapi
