// The thread's message queue, the quit request, sending and dispatching,
// and the message box with its own message loop.
#include <deque>
#include <map>

#include "winapi/core.h"

using quavix::winapi::CurrentPresenter;
using quavix::winapi::FindWindowState;
using quavix::winapi::Window;

namespace {

std::deque<MSG> queue;
bool quitRequested = false;
int quitCode = 0;

// Open message boxes: their result once closed, 0 while open.
std::map<int, int> boxes;
int lastBox = 0;

}  // namespace

namespace quavix::winapi {

void ResetMessageQueue() {
  queue.clear();
  quitRequested = false;
  quitCode = 0;
  boxes.clear();
}

}  // namespace quavix::winapi

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && FindWindowState(hwnd) == nullptr) return FALSE;
  queue.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
  quitRequested = true;
  quitCode = exitCode;
}

// Posted messages come first; the quit request is seen once none is left.
BOOL WINAPI GetMessageA(LPMSG msg, HWND, UINT, UINT) {
  for (;;) {
    if (!queue.empty()) {
      *msg = queue.front();
      queue.pop_front();
      return msg->message != WM_QUIT;
    }
    if (quitRequested) {
      quitRequested = false;
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, 0, {0, 0}};
      return FALSE;
    }
    CurrentPresenter().waitForInput();
  }
}

// Keyboard input reaches the controls through the presenter, so there is
// no key message to translate.
BOOL WINAPI TranslateMessage(const MSG*) {
  return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* w = FindWindowState(hwnd);
  if (w == nullptr) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

namespace quavix::winapi {

void CloseMessageBox(int box, int result) {
  auto it = boxes.find(box);
  if (it == boxes.end() || it->second != 0) return;
  it->second = result;
  PostMessageA(nullptr, WM_NULL, 0, 0);  // wakes the box's loop
}

}  // namespace quavix::winapi

// Like Windows, the box runs a message loop of its own until it is closed,
// so the windows it does not own keep working. A quit message ends the box
// and is posted again for the loop outside.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const int box = ++lastBox;
  boxes[box] = 0;
  CurrentPresenter().openMessageBox(box, owner, text ? text : "", caption ? caption : "Error",
                                    type);
  MSG msg;
  while (boxes[box] == 0) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      CurrentPresenter().closeMessageBox(box);
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  const int result = boxes[box];
  boxes.erase(box);
  return result;
}
