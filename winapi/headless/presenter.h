// A display that shows nothing: it records what the core asks of it, and
// plays a script of user actions whenever the message loop waits for input.
// For tests and for machines without a screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "winapi/presenter.h"

namespace quavix::winapi {

// One request of the core, as the headless display recorded it.
struct HeadlessEvent {
  enum Kind { kCreate, kDestroy, kShow, kSetText, kSetFont, kSetImage, kMessageBox } kind;
  HWND hwnd;
  bool flag;         // kShow: visible; kSetFont: redraw
  std::string text;  // kSetText, kMessageBox: the text
  std::string caption;
  UINT type;  // kMessageBox: the style; kShow: the ShowWindow command
};

// The message loop's exit code when the script ran out of actions.
constexpr int kHeadlessScriptEnded = 99;

// Makes the headless display current, with a screen of the given size, an
// empty record and no script.
void UseHeadlessPresenter(int screenWidth, int screenHeight);

// What the core asked the display to do, in order.
const std::vector<HeadlessEvent>& HeadlessEvents();

// The actions to run, one each time the message loop waits for input. When
// none is left, the loop gets a quit message with kHeadlessScriptEnded.
void HeadlessScript(std::vector<std::function<void()>> actions);

// While true, message boxes stay open until HeadlessCloseMessageBox; by
// default the user closes each at once with its OK button.
void HeadlessKeepMessageBoxesOpen(bool keep);

// Closes the newest open message box as its button `result` would; false if
// none is open.
bool HeadlessCloseMessageBox(int result);

}  // namespace quavix::winapi
