// The window program run in-process on the headless display, driven the way
// a user would drive it: presses and text through Win32 calls.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "tests/cli/window_cases.h"
#include "ui/resource.h"
#include "winapi/core.h"
#include "winapi/headless/presenter.h"

// Calls the program's own WinMain inside the test process, with a headless presenter in place of a
// real screen. A test hands Run() a list of actions that play while the message loop runs; its
// last one has to quit or close the window, or Run() would not return. Results are read either
// inside an action, through captured variables, or afterwards from the event log and the windows
// that remain. Window state is shared by the whole process, so it is reset around each test and
// between runs within one. The window procedure is declared here so that its address can be
// compared with the registered one.
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace quavix::winapi {
namespace {

HWND MainWindow() {
  return FindWindowA(QUAVIX_CLASS_NAME, nullptr);
}
HWND Control(int id) {
  return GetDlgItem(MainWindow(), id);
}
// Posts the click instead of sending it, so the action returns before the button's handler has
// run. What the press brings about is therefore read in a later action.
void Press(int id) {
  PostMessageA(Control(id), BM_CLICK, 0, 0);
}
// The id is captured by value, as the action runs long after this call has returned.
auto Pressing(int id) {
  return [id] { Press(id); };
}

// The buffer has room for the NUL, and the count GetWindowTextA returns, which leaves it out, cuts
// the string to the text itself.
std::string TextOf(HWND hwnd) {
  std::string text(GetWindowTextLengthA(hwnd) + 1, '\0');
  text.resize(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size())));
  return text;
}

// The windows in the order they were created: the main window, then the
// eight controls.
std::vector<HWND> Created() {
  // Built from the event log and not from the live windows, so a destroyed window keeps its place:
  // index 0 is the main window, 1 to 8 the controls.
  std::vector<HWND> windows;
  for (const HeadlessEvent& e : HeadlessEvents())
    if (e.kind == HeadlessEvent::kCreate) windows.push_back(e.hwnd);
  return windows;
}

// The pointers lead to the logged events themselves, not to copies, so they must be used before
// the log changes.
std::vector<const HeadlessEvent*> EventsOf(HWND hwnd, HeadlessEvent::Kind kind) {
  std::vector<const HeadlessEvent*> found;
  for (const HeadlessEvent& e : HeadlessEvents())
    if (e.hwnd == hwnd && e.kind == kind) found.push_back(&e);
  return found;
}

// The main window, the first one created, also once it is destroyed.
HWND FirstWindow() {
  // at() throws when no window was created, which fails the test instead of reading past the end.
  return Created().at(0);
}

// The lower box: the edit box with no id.
HWND OutputBox() {
  for (HWND hwnd : Created()) {
    char className[16];
    GetClassNameA(hwnd, className, sizeof className);
    // The upper box has the same class but a nonzero id, so the id tells the two apart.
    if (std::string(className) == "EDIT" && GetWindowLongA(hwnd, GWL_ID) == 0) return hwnd;
  }
  return nullptr;
}

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override { ResetWindowCore(); }
  void TearDown() override { ResetWindowCore(); }

  // Starts the program on a screen of the given size and plays `actions`.
  int Run(std::vector<std::function<void()>> actions, int screenWidth = 1024,
          int screenHeight = 768, int cmdShow = SW_SHOWNORMAL) {
    // The screen and the script must be in place before WinMain starts, since it reads the screen
    // size at once and returns only when the loop has ended. The result is the program's exit
    // code.
    UseHeadlessPresenter(screenWidth, screenHeight);
    HeadlessScript(std::move(actions));
    char commandLine[] = "";
    return WinMain(kModuleHandle, nullptr, commandLine, cmdShow);
  }
};

TEST_F(ProgramTest, RegistersItsWindowClass) {
  ASSERT_EQ(Run({Pressing(ID_QUIT)}), 0);
  WNDCLASSEXA wc;
  ASSERT_TRUE(GetClassInfoExA(kModuleHandle, QUAVIX_CLASS_NAME, &wc));
  EXPECT_EQ(wc.cbSize, sizeof(WNDCLASSEXA));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.lpfnWndProc, MainWndProc);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hInstance, kModuleHandle);
  // Checked first, so that the comparison with LoadIconA cannot succeed by both being null.
  ASSERT_NE(wc.hIcon, nullptr);
  EXPECT_EQ(wc.hIcon, LoadIconA(kModuleHandle, "ID_ICON"));
  EXPECT_EQ(wc.hIconSm, wc.hIcon);
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(wc.hbrBackground, GetStockObject(LTGRAY_BRUSH));
  EXPECT_EQ(wc.lpszMenuName, nullptr);
}

TEST_F(ProgramTest, CreatesWindowAndControlsInOrder) {
  ASSERT_EQ(Run({Pressing(ID_QUIT)}), 0);
  struct Expected {
    const char* className;
    const char* text;
    DWORD exStyle, style;
    int x, y, width, height, id;
  };
  // In creation order, the main window first. Its place follows from the default screen: (1024 -
  // 400) / 2 = 312 and (768 - 240) / 2 = 264. Its style has caption and sibling-clipping bits that
  // CreateMainWindow does not pass; the system adds them to an overlapped window.
  const Expected expected[] = {
      {QUAVIX_CLASS_NAME, QUAVIX_TITLE, 0, 0x14CA0000, 312, 264, 400, 240, 0},
      {"EDIT", "", WS_EX_CLIENTEDGE, 0x50300184, 15, 20, 253, 80, ID_INPUT},
      {"BUTTON", "&G\xE9n\xE9rer", 0, 0x50000000, 285, 10, 95, 23, ID_GENERATE},
      {"BUTTON", "&A Propos...", 0, 0x50000000, 285, 38, 95, 23, ID_ABOUT},
      {"BUTTON", "&Quitter", 0, 0x50000000, 285, 66, 95, 23, ID_QUIT},
      {"STATIC", "M\xE9lodie  Alcatel  302/304", 0, 0x50000000, 15, 5, 215, 13, 0},
      {"STATIC", "M\xE9lodie  Sendo  (Editeur)", 0, 0x50000000, 15, 104, 200, 13, 0},
      {"EDIT", "", WS_EX_CLIENTEDGE, 0x50300184, 15, 120, 253, 80, 0},
      // The picture takes the size of its bitmap.
      {"STATIC", "", 0, 0x5000000E, 281, 105, 101, 80, 0},
  };
  const std::vector<HWND> windows = Created();
  // Stops the test on a wrong count, as the loop indexes `expected` and the checks after it use
  // windows[7] and windows[8].
  ASSERT_EQ(windows.size(), std::size(expected));
  for (std::size_t i = 0; i < windows.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    char className[16];
    GetClassNameA(windows[i], className, sizeof className);
    EXPECT_STREQ(className, e.className);
    EXPECT_EQ(TextOf(windows[i]), e.text);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(windows[i], GWL_EXSTYLE)), e.exStyle);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(windows[i], GWL_STYLE)), e.style);
    EXPECT_EQ(GetWindowLongA(windows[i], GWL_ID), e.id);
    EXPECT_EQ(GetParent(windows[i]), i == 0 ? nullptr : windows[0]);
    const Window* w = FindWindowState(windows[i]);
    EXPECT_EQ(w->x, e.x);
    EXPECT_EQ(w->y, e.y);
    EXPECT_EQ(w->width, e.width);
    EXPECT_EQ(w->height, e.height);
  }
  EXPECT_EQ(OutputBox(), windows[7]);
  EXPECT_EQ(Control(ID_INPUT), windows[1]);
  EXPECT_EQ(SendMessageA(windows[8], STM_GETIMAGE, IMAGE_BITMAP, 0),
            (LRESULT)LoadBitmapA(kModuleHandle, "ZEZOVAZID"));
  // Rules out that the two sides above were equal because both were 0.
  EXPECT_NE(SendMessageA(windows[8], STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

// Controls 1 to 7: created visible, then the stock font with redraw, then
// SW_SHOWNORMAL, before the next control. The picture: created visible and
// given its bitmap, nothing more.
TEST_F(ProgramTest, GivesControlsFontThenShowsThem) {
  ASSERT_EQ(Run({Pressing(ID_QUIT)}), 0);
  const std::vector<HWND> windows = Created();
  ASSERT_EQ(windows.size(), 9u);
  std::vector<std::string> seen;
  for (const HeadlessEvent& e : HeadlessEvents()) {
    // An event for a window not in the list gets index 9, the end position, and so spoils the
    // comparison instead of being passed over.
    const auto i = std::find(windows.begin(), windows.end(), e.hwnd) - windows.begin();
    const std::string who = std::to_string(i);
    switch (e.kind) {
      case HeadlessEvent::kCreate:
        seen.push_back(who + " create");
        break;
      case HeadlessEvent::kShow:
        seen.push_back(who + " show " + std::to_string(e.type));
        break;
      case HeadlessEvent::kSetFont:
        seen.push_back(who + (e.flag ? " font redraw" : " font"));
        break;
      case HeadlessEvent::kSetImage:
        seen.push_back(who + " image");
        break;
      default:
        break;
    }
  }
  // Show command 5 is SW_SHOW, logged when a window is created with WS_VISIBLE; 1 is
  // SW_SHOWNORMAL, from the ShowWindow call that follows. With 3 entries for the main window, 4
  // for each of 7 controls and 3 for the picture, 34 are expected, in exactly this order.
  std::vector<std::string> expected = {"0 create", "0 show 5", "0 show 1"};
  for (int i = 1; i <= 7; ++i)
    for (const char* step : {" create", " show 5", " font redraw", " show 1"})
      expected.push_back(std::to_string(i) + step);
  for (const char* step : {"8 create", "8 show 5", "8 image"}) expected.push_back(step);
  EXPECT_EQ(seen, expected);
  const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(SendMessageA(windows[i], WM_GETFONT, 0, 0), (LRESULT)font);
  // The picture is not made by CreateControl, so it was sent no font.
  EXPECT_EQ(SendMessageA(windows[8], WM_GETFONT, 0, 0), 0);
}

TEST_F(ProgramTest, IgnoresTheShowFlag) {
  for (int cmdShow : {SW_HIDE, SW_SHOWMINIMIZED, SW_SHOWNORMAL}) {
    SCOPED_TRACE(cmdShow);
    // SetUp resets once per test, but each pass of this loop is a run of its own and must not see
    // the windows and events of the one before.
    ResetWindowCore();
    bool visible = false;
    ASSERT_EQ(Run({[&] {
                    // Sampled while the program runs, before the quit is posted.
                    visible = IsWindowVisible(MainWindow()) && IsWindowVisible(OutputBox());
                    Press(ID_QUIT);
                  }},
                  1024, 768, cmdShow),
              0);
    EXPECT_TRUE(visible);
    const auto shows = EventsOf(FirstWindow(), HeadlessEvent::kShow);
    // The first show comes from WS_VISIBLE at creation, the second from ShowWindow. The second
    // would differ between passes if WinMain handed its show flag on.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1]->type, static_cast<UINT>(SW_SHOWNORMAL));
  }
}

TEST_F(ProgramTest, CentresOnTheScreenTruncatingTowardZero) {
  struct Case {
    int screenWidth, screenHeight, x, y;
  };
  // The sizes around 400 by 240 tell truncation from rounding down: a width of 399 gives -1 / 2 =
  // 0, and 397 gives -3 / 2 = -1, where rounding down would give -1 and -2. An odd surplus is
  // dropped as well: 1025 gives 625 / 2 = 312.
  for (const Case& c : {Case{1024, 768, 312, 264}, Case{1025, 769, 312, 264}, Case{400, 240, 0, 0},
                        Case{399, 239, 0, 0}, Case{398, 238, -1, -1}, Case{397, 237, -1, -1},
                        Case{320, 200, -40, -20}, Case{0, 0, -200, -120}}) {
    SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
    ResetWindowCore();
    ASSERT_EQ(Run({Pressing(ID_QUIT)}, c.screenWidth, c.screenHeight), 0);
    RECT rect;
    // The window can still be measured after Run(), because the quit button does not destroy it.
    ASSERT_TRUE(GetWindowRect(MainWindow(), &rect));
    EXPECT_EQ(rect.left, c.x);
    EXPECT_EQ(rect.top, c.y);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 240);
  }
}

TEST_F(ProgramTest, GenerateConvertsTheInputBoxIntoTheOutputBox) {
  const std::string melody = "1 2#8 3*88 0";
  std::vector<std::string> outputs;
  // Each action reads what the press in the one before produced. The second press, on the same
  // input, shows that the result replaces the old text and is not added to it.
  ASSERT_EQ(Run({[&] {
                   SetWindowTextA(Control(ID_INPUT), melody.c_str());
                   Press(ID_GENERATE);
                 },
                 [&] {
                   outputs.push_back(TextOf(OutputBox()));
                   Press(ID_GENERATE);
                 },
                 [&] {
                   outputs.push_back(TextOf(OutputBox()));
                   Press(ID_QUIT);
                 }}),
            0);
  const std::string expected(ConvertMelody(melody));
  // A literal result, so that the test does not merely compare the converter with itself.
  EXPECT_EQ(expected, "4c2 2#d2 8e3 4- ");
  EXPECT_EQ(outputs, (std::vector<std::string>{expected, expected}));
  EXPECT_EQ(TextOf(Control(ID_INPUT)), melody) << "the input box keeps its text";
  // Each press empties the output box first.
  std::vector<std::string> texts;
  for (const HeadlessEvent* e : EventsOf(OutputBox(), HeadlessEvent::kSetText))
    texts.push_back(e->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"", expected, "", expected}));
}

TEST_F(ProgramTest, GenerateWithEmptyInputLeavesOutputEmpty) {
  // A start value that no passing run leaves behind: if the second action were not played, the
  // check would fail.
  std::string output = "unset";
  ASSERT_EQ(Run({Pressing(ID_GENERATE),
                 [&] {
                   output = TextOf(OutputBox());
                   Press(ID_QUIT);
                 }}),
            0);
  EXPECT_EQ(output, "");
}

TEST_F(ProgramTest, GenerateReadsAtMost299Characters) {
  // Notes up to the 299th character, then more that would change the result
  // if they were read.
  std::string melody;
  while (melody.size() < 297) melody += "1 ";
  // The loop adds two characters at a time and stops at 298, so this adds a single '2' as the
  // 299th. The cut thus falls in the middle of what would read "2#8" in `longer`, and reading even
  // a little too far could change the note.
  melody.resize(299, '2');
  const std::string longer = melody + "#8 3 4 5 6";
  std::string output;
  ASSERT_EQ(Run({[&] {
                   SetWindowTextA(Control(ID_INPUT), longer.c_str());
                   Press(ID_GENERATE);
                 },
                 [&] {
                   output = TextOf(OutputBox());
                   Press(ID_QUIT);
                 }}),
            0);
  EXPECT_EQ(output, std::string(ConvertMelody(melody)));
  // The box still holds the whole text: the limit applies to reading it, not to what it can hold.
  EXPECT_EQ(TextOf(Control(ID_INPUT)), longer);
}

TEST_F(ProgramTest, AboutShowsOwnerlessInformationBoxAndKeepsWindowUsable) {
  std::string outputWhileOpen;
  bool closed = false;
  ASSERT_EQ(Run({[] {
                   // Keeps the box up while the next actions play, so that they can try the main
                   // window behind it.
                   HeadlessKeepMessageBoxesOpen(true);
                   Press(ID_ABOUT);
                 },
                 [&] {
                   SetWindowTextA(Control(ID_INPUT), "1");
                   Press(ID_GENERATE);
                 },
                 [&] {
                   outputWhileOpen = TextOf(OutputBox());
                   // The box is closed before the quit is posted, and `closed` records that there
                   // was one to close.
                   closed = HeadlessCloseMessageBox(IDOK);
                   Press(ID_QUIT);
                 }}),
            0);
  EXPECT_TRUE(closed);
  EXPECT_EQ(outputWhileOpen, std::string(ConvertMelody("1")));
  std::vector<const HeadlessEvent*> boxes;
  for (const HeadlessEvent& e : HeadlessEvents())
    if (e.kind == HeadlessEvent::kMessageBox) boxes.push_back(&e);
  ASSERT_EQ(boxes.size(), 1u);
  // The event's window is the box's owner; null means that it has none.
  EXPECT_EQ(boxes[0]->hwnd, nullptr);
  EXPECT_EQ(boxes[0]->caption, QUAVIX_TITLE);
  // The runs of spaces are written as counts, 14, 9 and 3, since a wrong number would be hard to
  // see in a literal.
  EXPECT_EQ(boxes[0]->text, " Convertisseur de M\xE9lodies Alcatel > Sendo" + std::string(14, ' ') +
                                "\n\n\n" + std::string(9, ' ') + "E-mail:" + std::string(3, ' ') +
                                QUAVIX_AUTHOR_EMAIL);
  EXPECT_EQ(boxes[0]->type, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
}

TEST_F(ProgramTest, QuitEndsWithZeroAndLeavesWindow) {
  ASSERT_EQ(Run({Pressing(ID_QUIT)}), 0);
  // The quit button only posts the quit message, so the window outlives the loop and no destroy
  // event is logged.
  EXPECT_TRUE(IsWindow(FirstWindow()));
  EXPECT_TRUE(EventsOf(FirstWindow(), HeadlessEvent::kDestroy).empty());
}

TEST_F(ProgramTest, CloseBoxDestroysWindowAndEndsWithZero) {
  // No quit is posted by the script: the run ends because closing destroys the window and
  // WM_DESTROY posts the quit message. The controls go with their parent.
  ASSERT_EQ(Run({[] { PostMessageA(MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }}), 0);
  EXPECT_FALSE(IsWindow(FirstWindow()));
  EXPECT_FALSE(IsWindow(OutputBox()));
}

TEST_F(ProgramTest, OtherCommandsDoNothingAndReturnZero) {
  std::vector<LRESULT> results;
  std::size_t eventsBefore = 0, eventsAfter = 0;
  ASSERT_EQ(Run({[&] {
              SetWindowTextA(Control(ID_INPUT), "1 2 3");
              eventsBefore = HeadlessEvents().size();
              for (WPARAM id : {0, 1, 101, 102, 105, ID_INPUT, 0xFFFF})
                results.push_back(SendMessageA(MainWindow(), WM_COMMAND, id, 0));
              eventsAfter = HeadlessEvents().size();
              Press(ID_QUIT);
            }}),
            0);
  EXPECT_EQ(results, std::vector<LRESULT>(7, 0));
  // Both counts are taken within one action, so an equal number means that the commands themselves
  // set no text and opened no box.
  EXPECT_EQ(eventsAfter, eventsBefore);
  EXPECT_EQ(TextOf(OutputBox()), "");
}

// A text file pasted into the upper box converts as quavix-convert converts
// the file: the cases of tests/cli/window_cases.py, with this build's
// quavix-convert.
TEST_F(ProgramTest, ConvertsPastedFilesAsQuavixConvert) {
  // The process id in the name keeps test processes that run at the same time from writing to one
  // file.
  const std::string cases_path =
      testing::TempDir() + "quavix_window_cases" + std::to_string(getpid()) + ".tsv";
  const std::string command = std::string("python3 '") + QUAVIX_WINDOW_CASES_SCRIPT + "' '" +
                              QUAVIX_CONVERT + "' '" + cases_path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<quavix::WindowCase> cases = quavix::ReadWindowCases(cases_path);
  // Without a lower limit, an empty or nearly empty case file would let the test pass with little
  // checked.
  ASSERT_GE(cases.size(), 10u);
  std::vector<std::string> outputs;
  std::vector<std::function<void()>> actions;
  // One action more than there are cases: action i first reads the result of case i - 1, then
  // enters case i. With 10 cases, action 0 only enters, actions 1 to 9 do both, and action 10
  // reads the last result and quits.
  for (std::size_t i = 0; i <= cases.size(); ++i) {
    // `i` is captured by value because it changes with the loop; the rest is taken by reference
    // and outlives Run().
    actions.push_back([&, i] {
      if (i > 0) outputs.push_back(TextOf(OutputBox()));
      // Has to return before the lines below, where cases[i] would be past the end.
      if (i == cases.size()) {
        Press(ID_QUIT);
        return;
      }
      SetWindowTextA(Control(ID_INPUT), cases[i].pasted.c_str());
      Press(ID_GENERATE);
    });
  }
  ASSERT_EQ(Run(std::move(actions)), 0);
  // One result per case, checked before the loop pairs them by index.
  ASSERT_EQ(outputs.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(outputs[i], cases[i].sendo) << cases[i].name;
  }
}

}  // namespace
}  // namespace quavix::winapi
