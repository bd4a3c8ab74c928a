// Top-level windows become a frame drawn as Windows' classic look, with a
// client element the size of the Windows client area; controls sit in it at
// their client place and size: an EDIT is a <textarea>, a BUTTON a <button>,
// a text STATIC a <label>, an SS_BITMAP STATIC an <img>. The page's side is
// presenter.js. User actions come back as posted messages (a press is
// BM_CLICK, the close box WM_SYSCOMMAND with SC_CLOSE) or, for typing, as the
// box's new text, and then wake the message loop.
#include "winapi/dom/presenter.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "winapi/presenter.h"

// The page's side (presenter.js). Text is Windows-1252 with CR LF line
// breaks, as the core keeps it; the page converts.
extern "C" {
void DomScreenSize(int* width, int* height);
void DomCreateFrame(HWND window, int x, int y, int width, int height, int clientLeft, int clientTop,
                    int clientWidth, int clientHeight, COLORREF background, int frameFlags);
void DomCreateControl(HWND control, HWND parent, int kind, int x, int y, int width, int height,
                      int controlFlags);
void DomDestroy(HWND window);
void DomShow(HWND window, int visible);
void DomSetText(HWND window, const char* text, std::size_t size);
void DomSetFont(HWND window, const char* face, int points);
void DomSetImage(HWND window, const unsigned char* data, std::size_t size, const char* type,
                 int width, int height);
void DomSetLabel(HWND label, HWND edit);
void DomOpenMessageBox(int box, const char* text, std::size_t textSize, const char* caption,
                       std::size_t captionSize, int icon);
void DomCloseMessageBox(int box);
// Returns once the page had an event (asynchronous: Asyncify unwinds and
// rewinds the stack of the loop that waits).
void DomWaitForInput();
void DomProgramEnded(int exitCode);
}

namespace quavix::winapi {
namespace {

// What DomCreateControl is asked to make.
enum ControlKind { kEdit = 0, kButton = 1, kText = 2, kPicture = 3 };
// DomCreateControl's flags.
constexpr int kVerticalScroll = 1, kHorizontalScroll = 2, kClientEdge = 4, kMultiline = 8;
// DomCreateFrame's flags: the caption's buttons.
constexpr int kCloseBox = 1, kMinimizeBox = 2;
// A label names the box it sits at most this far above or to the left of.
constexpr int kLabelReach = 8;

// The windows on the page, in creation order.
std::vector<Window*> shown;

bool IsClass(const Window* w, const char* name) {
  return EqualIgnoringAsciiCase(w->wndclass->lpszClassName, name);
}

ControlKind KindOf(const Window* w) {
  if (IsClass(w, "EDIT")) return kEdit;
  if (IsClass(w, "BUTTON")) return kButton;
  if (IsClass(w, "STATIC") && (w->style & SS_TYPEMASK) == SS_BITMAP) return kPicture;
  return kText;
}

// The label that names edit box `edit`: a text STATIC of the same parent
// right above it (overlapping it across) or right to its left (overlapping
// it down), the nearest one, as a reader of the window pairs them.
const Window* LabelOf(const Window* edit) {
  const Window* best = nullptr;
  int bestGap = kLabelReach + 1;
  for (const Window* w : shown) {
    if (w->parent != edit->parent || w->parent == nullptr || KindOf(w) != kText) continue;
    const bool across = w->x < edit->x + edit->width && edit->x < w->x + w->width;
    const bool down = w->y < edit->y + edit->height && edit->y < w->y + w->height;
    int gap = bestGap;
    if (across && w->y + w->height <= edit->y)
      gap = edit->y - (w->y + w->height);
    else if (down && w->x + w->width <= edit->x)
      gap = edit->x - (w->x + w->width);
    if (gap < bestGap) {
      best = w;
      bestGap = gap;
    }
  }
  return best;
}

// Pairs the edit boxes of `parent` with their labels again.
void LabelBoxes(HWND parent) {
  for (const Window* w : shown)
    if (w->parent == parent && KindOf(w) == kEdit) {
      const Window* label = LabelOf(w);
      DomSetLabel(label ? label->handle : nullptr, w->handle);
    }
}

void ScreenSize(int* width, int* height) {
  DomScreenSize(width, height);
}

void SetText(Window* w) {
  DomSetText(w->handle, w->text.data(), w->text.size());
}

void SetImage(Window* w) {
  const Image* image = ImageOf(w->image);
  if (image == nullptr || image->resource == nullptr) {
    DomSetImage(w->handle, nullptr, 0, "", w->width, w->height);
    return;
  }
  const ResourceEntry& r = *image->resource;
  DomSetImage(w->handle, r.data, r.size,
              EqualIgnoringAsciiCase(r.type, "ICON") ? "image/x-icon" : "image/bmp", w->width,
              w->height);
}

void CreateFrame(Window* w) {
  const RECT client = ClientAreaInWindow(*w);
  const GdiObject* brush = GdiObjectOf(w->wndclass->hbrBackground);
  const int flags =
      (w->style & WS_SYSMENU ? kCloseBox : 0) | (w->style & WS_MINIMIZEBOX ? kMinimizeBox : 0);
  DomCreateFrame(w->handle, w->x, w->y, w->width, w->height, client.left, client.top,
                 client.right - client.left, client.bottom - client.top,
                 brush && brush->kind == GdiObject::kBrush ? brush->color : RGB(255, 255, 255),
                 flags);
  // The caption's small icon, as Windows draws it.
  const HICON icon = w->wndclass->hIconSm ? w->wndclass->hIconSm : w->wndclass->hIcon;
  if (const Image* image = ImageOf(icon); image && image->resource)
    DomSetImage(w->handle, image->resource->data, image->resource->size, "image/x-icon", 16, 16);
}

void Create(Window* w) {
  shown.push_back(w);
  if (w->parent == nullptr) {
    CreateFrame(w);
  } else {
    const int flags = (w->style & WS_VSCROLL ? kVerticalScroll : 0) |
                      (w->style & WS_HSCROLL ? kHorizontalScroll : 0) |
                      (w->exStyle & WS_EX_CLIENTEDGE ? kClientEdge : 0) |
                      (w->style & ES_MULTILINE ? kMultiline : 0);
    DomCreateControl(w->handle, w->parent, KindOf(w), w->x, w->y, w->width, w->height, flags);
  }
  SetText(w);
  if (w->parent != nullptr && KindOf(w) != kPicture) LabelBoxes(w->parent);
}

void Destroy(Window* w) {
  std::erase(shown, w);
  DomDestroy(w->handle);
  if (w->parent != nullptr) LabelBoxes(w->parent);
}

void Show(Window* w) {
  DomShow(w->handle, w->visible);
}

void SetFont(Window* w, bool) {
  const GdiObject* font = GdiObjectOf(w->font);
  if (font != nullptr && font->kind == GdiObject::kFont)
    DomSetFont(w->handle, font->face, font->points);
}

void OpenMessageBox(int box, HWND, std::string_view text, std::string_view caption, UINT type) {
  DomOpenMessageBox(box, text.data(), text.size(), caption.data(), caption.size(),
                    static_cast<int>(type & MB_ICONMASK));
}

const Presenter kDom = {
    .screenSize = ScreenSize,
    .create = Create,
    .destroy = Destroy,
    .show = Show,
    .setText = SetText,
    .setFont = SetFont,
    .setImage = SetImage,
    .openMessageBox = OpenMessageBox,
    .closeMessageBox = DomCloseMessageBox,
    .waitForInput = DomWaitForInput,
};

}  // namespace

void UseDomPresenter() {
  UsePresenter(&kDom);
}

void TellPageProgramEnded(int exitCode) {
  DomProgramEnded(exitCode);
}

}  // namespace quavix::winapi

// What the page's event handlers call, before they wake the message loop.
extern "C" {

EMSCRIPTEN_KEEPALIVE void DomPressed(HWND button) {
  PostMessageA(button, BM_CLICK, 0, 0);
}

EMSCRIPTEN_KEEPALIVE void DomCloseBoxPressed(HWND window) {
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

EMSCRIPTEN_KEEPALIVE void DomTyped(HWND edit, const char* text, std::size_t size) {
  quavix::winapi::SetTextFromUser(edit, std::string_view(text, size));
}

// The most characters the user may enter into edit box `edit`, CR LF
// counting two.
EMSCRIPTEN_KEEPALIVE unsigned DomTextLimit(HWND edit) {
  const quavix::winapi::Window* w = quavix::winapi::FindWindowState(edit);
  return w != nullptr ? w->textLimit : 0;
}

EMSCRIPTEN_KEEPALIVE void DomMessageBoxClosed(int box, int result) {
  quavix::winapi::CloseMessageBox(box, result);
}

}  // extern "C"
