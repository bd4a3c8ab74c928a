// Screen and frame metrics. The frame ones are those of Windows' classic
// look, so a window's client area has the size Windows gives it.
#include "winapi/core.h"

using quavix::winapi::CurrentPresenter;

namespace {

constexpr int kCaptionHeight = 19;  // 18 and the line below the caption
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kEdge = 2;

}  // namespace

int WINAPI GetSystemMetrics(int index) {
  int width, height;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
      CurrentPresenter().screenSize(&width, &height);
      return index == SM_CXSCREEN ? width : height;
    case SM_CYCAPTION:
      return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kDialogFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kEdge;
  }
  return 0;
}

// The frame as Windows draws it: a sizing frame or a dialog frame (which a
// caption implies) or a thin border, then the caption; a client edge inside.
namespace quavix::winapi {

RECT ClientAreaInWindow(const Window& w) {
  int frameX = 0, frameY = 0;
  if (w.style & WS_THICKFRAME) {
    frameX = frameY = kDialogFrame + kBorder;
  } else if (w.style & WS_DLGFRAME) {
    frameX = GetSystemMetrics(SM_CXDLGFRAME);
    frameY = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (w.style & WS_BORDER) {
    frameX = GetSystemMetrics(SM_CXBORDER);
    frameY = GetSystemMetrics(SM_CYBORDER);
  }
  if (w.exStyle & WS_EX_CLIENTEDGE) {
    frameX += GetSystemMetrics(SM_CXEDGE);
    frameY += GetSystemMetrics(SM_CYEDGE);
  }
  const int caption = (w.style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  RECT r = {frameX, frameY + caption, w.width - frameX, w.height - frameY};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

}  // namespace quavix::winapi
