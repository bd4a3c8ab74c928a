/*
 * Implements the display as a table of functions over state that the whole file shares. Window and
 * message box requests are appended to events, while a wait for input runs the next scripted
 * action. UseHeadlessPresenter clears the state before it installs the table, so a script or the
 * keep-open setting must be given after it.
 */
#include "winapi/headless/presenter.h"

#include <deque>

namespace quavix::winapi {
namespace {

int screenWidth, screenHeight;
std::vector<HeadlessEvent> events;
std::deque<std::function<void()>> script;
bool keepBoxes = false;
std::vector<int> openBoxes;

void Record(HeadlessEvent::Kind kind, const Window* w, bool flag = false) {
  events.push_back({kind, w->handle, flag, std::string(), std::string(), 0});
}

void ScreenSize(int* width, int* height) {
  *width = screenWidth;
  *height = screenHeight;
}
void Create(Window* w) {
  Record(HeadlessEvent::kCreate, w);
}
void Destroy(Window* w) {
  Record(HeadlessEvent::kDestroy, w);
}
void Show(Window* w) {
  Record(HeadlessEvent::kShow, w, w->visible);
  // Record leaves type at 0, so the show command is filled in on the entry just added.
  events.back().type = static_cast<UINT>(w->showCommand);
}
void SetText(Window* w) {
  Record(HeadlessEvent::kSetText, w);
  events.back().text = w->text;
}
void SetFont(Window* w, bool redraw) {
  Record(HeadlessEvent::kSetFont, w, redraw);
}
void SetImage(Window* w) {
  Record(HeadlessEvent::kSetImage, w);
}

void OpenMessageBox(int box, HWND owner, std::string_view text, std::string_view caption,
                    UINT type) {
  events.push_back(
      {HeadlessEvent::kMessageBox, owner, false, std::string(text), std::string(caption), type});
  // MessageBoxA has already registered the box with result 0, so closing it here makes its loop
  // end before the first pass.
  if (keepBoxes)
    openBoxes.push_back(box);
  else
    CloseMessageBox(box, IDOK);
}

// Reached when a quit message ends a box that is still open; a stale id left here would be picked
// by HeadlessCloseMessageBox.
void CloseBox(int box) {
  std::erase(openBoxes, box);
}

void WaitForInput() {
  if (script.empty()) {
    PostQuitMessage(kHeadlessScriptEnded);
    return;
  }
  // The action leaves the queue before it runs: if it opens a message box whose loop waits for
  // input, that wait gets the next action, not this one again.
  auto action = std::move(script.front());
  script.pop_front();
  action();
}

const Presenter kHeadless = {
    .screenSize = ScreenSize,
    .create = Create,
    .destroy = Destroy,
    .show = Show,
    .setText = SetText,
    .setFont = SetFont,
    .setImage = SetImage,
    .openMessageBox = OpenMessageBox,
    .closeMessageBox = CloseBox,
    .waitForInput = WaitForInput,
};

}  // namespace

void UseHeadlessPresenter(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  events.clear();
  script.clear();
  keepBoxes = false;
  openBoxes.clear();
  UsePresenter(&kHeadless);
}

// The reference is to the live list, so later requests show up in it but may invalidate iterators
// and references to its elements.
const std::vector<HeadlessEvent>& HeadlessEvents() {
  return events;
}

void HeadlessScript(std::vector<std::function<void()>> actions) {
  script.assign(std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end()));
}

void HeadlessKeepMessageBoxesOpen(bool keep) {
  keepBoxes = keep;
}

bool HeadlessCloseMessageBox(int result) {
  if (openBoxes.empty()) return false;
  const int box = openBoxes.back();
  openBoxes.pop_back();
  CloseMessageBox(box, result);
  return true;
}

}  // namespace quavix::winapi
