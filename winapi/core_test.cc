/*
 * Runs the window core through its Win32-style calls with no real display and checks what a
 * program would see of it: text, limits, message order, places, resources and colours. The
 * fixture's set-up goes in a fixed order, from the core's reset through the headless presenter and
 * a test class to one top-level window. The class procedure logs what it receives, so a test acts
 * by sending or posting messages and then reads the log, the return values or the presenter's
 * events. Message loops are run by hand, one GetMessageA at a time, and the headless script stands
 * in for the user inside a message box.
 */
#include "winapi/core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "winapi/headless/presenter.h"

namespace quavix::winapi {
namespace {

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Received> received;

// Logs first and handles second, so messages that DefWindowProcA sends in turn land after their
// cause: WM_SYSCOMMAND, then WM_CLOSE, then WM_DESTROY. Logging after the call would reverse them.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back({hwnd, message, wParam, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class CoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetWindowCore();
    UseHeadlessPresenter(1024, 768);
    // Emptied before the window exists, not after, so tests that count messages also rely on
    // creation sending none to the procedure: ButtonPressTellsParent expects one in all.
    received.clear();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "TEST";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // The geometry tests compute from these numbers: origin 10, 20 and outer size 400 by 240.
    main = CreateWindowExA(0, "TEST", "Main", WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX, 10, 20, 400,
                           240, nullptr, nullptr, kModuleHandle, nullptr);
    ASSERT_NE(main, nullptr);
  }
  void TearDown() override { ResetWindowCore(); }

  // For a child window the menu argument carries the control id, which GetDlgItemTextA looks up
  // and WM_COMMAND reports. The place 5, 6 and size 70 by 30 are fixed here because the geometry
  // and bitmap tests expect them.
  HWND Child(const char* className, const char* text, DWORD style, int id) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 5, 6, 70, 30, main,
                           (HMENU)(INT_PTR)id, kModuleHandle, nullptr);
  }

  // Other windows' messages are left out, and the order of arrival is kept.
  std::vector<UINT> MessagesTo(HWND hwnd) const {
    std::vector<UINT> messages;
    for (const Received& r : received)
      if (r.hwnd == hwnd) messages.push_back(r.message);
    return messages;
  }

  HWND main = nullptr;
};

TEST_F(CoreTest, GetDlgItemTextKeepsCapacityMinusOneCharacters) {
  const HWND edit = Child("EDIT", "", ES_MULTILINE, 7);
  struct Case {
    const char* text;
    int capacity;
    const char* expected;
  };
  for (const Case& c : {Case{"abc", 4, "abc"}, Case{"abcd", 4, "abc"}, Case{"abcdef", 1, ""},
                        Case{"", 10, ""}, Case{"x\r\ny", 10, "x\r\ny"}}) {
    SetWindowTextA(edit, c.text);
    char buffer[16];
    // The filler shows where writing stopped. With "abcd" and capacity 4 the text is "abc" and its
    // NUL sits at index 3, so index 4 must still hold '#'.
    std::memset(buffer, '#', sizeof buffer);
    const UINT n = GetDlgItemTextA(main, 7, buffer, c.capacity);
    EXPECT_STREQ(buffer, c.expected) << c.text << " / " << c.capacity;
    EXPECT_EQ(n, std::strlen(c.expected));
    EXPECT_EQ(buffer[std::strlen(c.expected) + 1], '#') << "wrote past the NUL";
  }
}

TEST_F(CoreTest, GetDlgItemTextOfNoControlGivesEmptyText) {
  char buffer[8] = "old";
  EXPECT_EQ(GetDlgItemTextA(main, 42, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  // A capacity of 0 has no room even for the NUL, so the buffer must stay as it was instead of
  // being emptied.
  char untouched[4] = "old";
  EXPECT_EQ(GetDlgItemTextA(main, 42, untouched, 0), 0u);
  EXPECT_STREQ(untouched, "old");
}

TEST_F(CoreTest, TextIsKeptAsGivenBytes) {
  const HWND label = Child("STATIC", "M\xE9lodie", 0, 0);
  // The accented letter is one byte in Windows-1252, which makes 7; stored as UTF-8 the word would
  // count 8.
  EXPECT_EQ(GetWindowTextLengthA(label), 7);
  char buffer[16];
  GetWindowTextA(label, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "M\xE9lodie");
}

TEST_F(CoreTest, EditLimitIsWindowsDefaultUntilEmSetLimitText) {
  struct Case {
    DWORD style;
    WPARAM limit;  // 0: no EM_SETLIMITTEXT
    LRESULT expected;
  };
  // The last two cases ask for the same 0x80000000: a multi-line box takes it, a single-line one
  // is held to 0x7FFFFFFE.
  for (const Case& c :
       {Case{ES_MULTILINE, 0, 30000}, Case{0, 0, 30000}, Case{ES_MULTILINE, 299, 299},
        Case{ES_MULTILINE, 0x80000000, 0x80000000}, Case{0, 0x80000000, 0x7FFFFFFE}}) {
    const HWND edit = Child("EDIT", "", c.style, 7);
    if (c.limit != 0) {
      EXPECT_EQ(SendMessageA(edit, EM_SETLIMITTEXT, c.limit, 0), 0);
    }
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), c.expected) << c.style << " " << c.limit;
    DestroyWindow(edit);
  }
  // 0 lifts the limit, as far as the kind of box allows.
  const HWND multiline = Child("EDIT", "", ES_MULTILINE, 7);
  const HWND single = Child("EDIT", "", 0, 8);
  // EM_LIMITTEXT and EM_SETLIMITTEXT are two Win32 names for one message, so this follows the same
  // path as the cases above.
  for (HWND edit : {multiline, single}) SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(multiline, EM_GETLIMITTEXT, 0, 0), 0xFFFFFFFF);
  EXPECT_EQ(SendMessageA(single, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(CoreTest, EditLimitBindsTheUserNotTheProgram) {
  const HWND edit = Child("EDIT", "", ES_MULTILINE, 7);
  SendMessageA(edit, EM_SETLIMITTEXT, 3, 0);
  // Six characters stay whole under a limit of 3. Holding the user to the limit falls to the
  // presenter, as the GTK one does when text is inserted.
  SetWindowTextA(edit, "123456");
  EXPECT_EQ(GetWindowTextLengthA(edit), 6);
}

// A presenter whose user typed "typed" into every box, counting how often
// the core read it.
int reads = 0;
// A readText hook hands over its result by writing the window's text in place, since it returns
// nothing.
void ReadTyped(Window* w) {
  ++reads;
  w->text = "typed";
}
constexpr Presenter kTyping = {.readText = ReadTyped};

TEST_F(CoreTest, UserTextIsReadOnlyWhenTheProgramAsks) {
  const HWND edit = Child("EDIT", "old", ES_MULTILINE, 7);
  // Swapped in after the box was made, so only the reading differs from the other tests; the next
  // SetUp puts the headless presenter back.
  UsePresenter(&kTyping);
  reads = 0;
  // A change is only noted, however often it comes. Reading on each key would fetch the whole box
  // a hundred times here.
  for (int key = 0; key < 100; ++key) UserChangedText(edit);
  EXPECT_EQ(reads, 0);
  // Asking for the length does the one read and settles the note, so the GetWindowTextA that
  // follows finds the text current and the count stays at 1.
  EXPECT_EQ(GetWindowTextLengthA(edit), 5);
  char text[16];
  EXPECT_EQ(GetWindowTextA(edit, text, sizeof text), 5);
  EXPECT_STREQ(text, "typed");
  EXPECT_EQ(reads, 1);

  // The program's text replaces what the user typed before it.
  UserChangedText(edit);
  SetWindowTextA(edit, "mine");
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "mine");
  // Setting the text also dropped the pending note. Had it stayed, GetWindowTextA would have
  // fetched "typed" over "mine".
  EXPECT_EQ(reads, 1);
}

TEST_F(CoreTest, CloseDestroysWindowAndChildrenWithWmDestroy) {
  const HWND button = Child("BUTTON", "OK", 0, 1);
  PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  // One dispatch does it all: WM_CLOSE and WM_DESTROY are sent straight to the procedure, not
  // queued, so no further GetMessageA is needed.
  DispatchMessageA(&msg);
  EXPECT_EQ(MessagesTo(main), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(button));
  // WM_DESTROY posts no quit message by itself: that is the program's to do.
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  // This exit code comes from the headless presenter once nothing is left to wait for, which shows
  // that no quit request was pending.
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(kHeadlessScriptEnded));
}

TEST_F(CoreTest, ButtonPressTellsParent) {
  const HWND button = Child("BUTTON", "&Go", 0, 100);
  PostMessageA(button, BM_CLICK, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  DispatchMessageA(&msg);
  // BM_CLICK goes to the button's own procedure and is not logged; the parent gets just the
  // notification.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_COMMAND));
  // The control id is in the low word and the notification in the high one. BN_CLICKED is 0, so
  // the value is 100.
  EXPECT_EQ(received[0].wParam, MAKEWPARAM(100, BN_CLICKED));
  EXPECT_EQ(received[0].lParam, reinterpret_cast<LPARAM>(button));
}

TEST_F(CoreTest, QuitComesAfterPostedMessages) {
  // Asked for first, delivered last: the request waits until the queue is empty, and only then
  // does GetMessageA return FALSE with the exit code.
  PostQuitMessage(3);
  PostMessageA(main, WM_NULL, 1, 0);
  PostMessageA(main, WM_NULL, 2, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(CoreTest, MessageBoxRunsOtherWindowsUntilClosed) {
  HeadlessKeepMessageBoxesOpen(true);
  const HWND button = Child("BUTTON", "&Go", 0, 100);
  // The steps run while MessageBoxA is waiting. The test has no loop of its own here, so the
  // posted click can reach the button only through the box's loop; the second step then lets the
  // call return.
  HeadlessScript({[&] { PostMessageA(button, BM_CLICK, 0, 0); },
                  [] { EXPECT_TRUE(HeadlessCloseMessageBox(IDOK)); }});
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(MessagesTo(main), (std::vector<UINT>{WM_COMMAND}));
  const HeadlessEvent& box = HeadlessEvents().back();
  EXPECT_EQ(box.kind, HeadlessEvent::kMessageBox);
  EXPECT_EQ(box.text, "text");
  EXPECT_EQ(box.caption, "caption");
}

TEST_F(CoreTest, QuitEndsMessageBoxAndReachesOuterLoop) {
  HeadlessKeepMessageBoxesOpen(true);
  // The box's loop must stop on the quit request without using it up. Otherwise the program's
  // outer loop would never learn of it and would go on waiting.
  HeadlessScript({[] { PostQuitMessage(0); }});
  MessageBoxA(nullptr, "text", "caption", MB_OK);
  EXPECT_FALSE(HeadlessCloseMessageBox(IDOK)) << "box left open";
  MSG msg;
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(CoreTest, OverlappedWindowGetsCaptionAndWindowsClientArea) {
  // The sum is WS_VISIBLE, WS_SYSMENU and WS_MINIMIZEBOX as asked for, plus WS_CAPTION and
  // WS_CLIPSIBLINGS, which the core adds to an overlapped window.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(main, GWL_STYLE)), 0x14CA0000u);
  RECT client;
  ASSERT_TRUE(GetClientRect(main, &client));
  EXPECT_EQ(client.right, 400 - 2 * GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(client.bottom,
            240 - GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYDLGFRAME));
  // Plain numbers pin the metrics themselves, which the checks above take on trust: 400 - 2 * 3 =
  // 394 across, and 240 - 19 - 2 * 3 = 215 down.
  EXPECT_EQ(client.right, 394);
  EXPECT_EQ(client.bottom, 215);
}

TEST_F(CoreTest, ChildPlaceIsInParentClientArea) {
  const HWND child = Child("STATIC", "", 0, 0);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(child, &rect));
  // Window origin, frame and the child's own place add up to 18 across; downwards the caption's 19
  // comes in as well, giving 48.
  EXPECT_EQ(rect.left, 10 + 3 + 5);
  EXPECT_EQ(rect.top, 20 + 19 + 3 + 6);
  EXPECT_EQ(rect.right - rect.left, 70);
}

TEST_F(CoreTest, BitmapStaticTakesBitmapSize) {
  const HBITMAP bitmap = LoadBitmapA(kModuleHandle, "zezovazid");
  ASSERT_NE(bitmap, nullptr);
  const HWND picture = Child("STATIC", "", SS_BITMAP, 0);
  // STM_SETIMAGE returns the picture it replaces, so the first one gives 0.
  EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap), 0);
  EXPECT_EQ(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), (LRESULT)bitmap);
  RECT rect;
  GetWindowRect(picture, &rect);
  // The bitmap's own 101 by 80 has taken the place of the 70 by 30 asked for at creation.
  EXPECT_EQ(rect.right - rect.left, 101);
  EXPECT_EQ(rect.bottom - rect.top, 80);
  // A plain label shows no picture and keeps its size.
  const HWND label = Child("STATIC", "", 0, 0);
  EXPECT_EQ(SendMessageA(label, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap), 0);
  GetWindowRect(label, &rect);
  EXPECT_EQ(rect.right - rect.left, 70);
}

TEST_F(CoreTest, ResourcesAreFoundByTheirScriptNames) {
  const HICON icon = LoadIconA(kModuleHandle, "ID_ICON");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(kModuleHandle, "id_icon"), icon) << "shared, and names ignore case";
  const Image* image = ImageOf(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 32);
  EXPECT_EQ(image->height, 32);
  // A numeric id travels in the name argument itself, so the lookup must tell it from a string
  // pointer. The table has an icon 500 and none numbered 501.
  EXPECT_NE(LoadIconA(kModuleHandle, MAKEINTRESOURCE(500)), nullptr);
  EXPECT_EQ(LoadIconA(kModuleHandle, MAKEINTRESOURCE(501)), nullptr);
  EXPECT_EQ(LoadIconA(kModuleHandle, "ZEZOVAZID"), nullptr) << "a bitmap is no icon";
  EXPECT_EQ(LoadIconA(nullptr, "ID_ICON"), nullptr) << "not the system's";
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

TEST_F(CoreTest, ControlsKeepTheirFont) {
  const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  ASSERT_NE(GdiObjectOf(font), nullptr);
  EXPECT_EQ(GdiObjectOf(font)->kind, GdiObject::kFont);
  EXPECT_EQ(GdiObjectOf(GetStockObject(LTGRAY_BRUSH))->color, RGB(192, 192, 192));
  for (const char* className : {"EDIT", "BUTTON", "STATIC"}) {
    const HWND control = Child(className, "", 0, 0);
    // Until a font is set the answer is 0, which in Win32 stands for the system font.
    EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), 0);
    SendMessageA(control, WM_SETFONT, (WPARAM)font, TRUE);
    EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), (LRESULT)font) << className;
  }
}

TEST_F(CoreTest, LabelsTakeTheWindowTextColourOnTheParentsBrush) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(192, 192, 192));
  // An index outside the table gives 0, which is also black: the call has no separate error value.
  EXPECT_EQ(GetSysColor(-1), 0u);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordingProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "WHITE";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  const HWND white =
      CreateWindowExA(0, "WHITE", "", 0, 0, 0, 100, 100, nullptr, nullptr, kModuleHandle, nullptr);
  struct Case {
    HWND parent;
    COLORREF background;
  };
  // The test's own class has no brush: the face colour of dialogs.
  for (const Case& c : {Case{white, RGB(255, 255, 255)}, Case{main, RGB(192, 192, 192)}}) {
    // Built without Child, which would always put the label in main.
    const HWND label = CreateWindowExA(0, "STATIC", "Label", WS_CHILD | WS_VISIBLE, 0, 0, 50, 13,
                                       c.parent, nullptr, kModuleHandle, nullptr);
    const TextColors colors = StaticTextColors(*FindWindowState(label));
    EXPECT_EQ(colors.text, RGB(0, 0, 0));
    EXPECT_EQ(colors.background, c.background);
  }
}

TEST_F(CoreTest, ClassesAreRegisteredOnce) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordingProc;
  // Differs only in case from the "TEST" that SetUp registered.
  wc.lpszClassName = "test";
  EXPECT_EQ(RegisterClassExA(&wc), 0) << "names ignore case";
  // A name not yet taken, so that the record size is the only ground for refusal.
  wc.lpszClassName = "OTHER";
  wc.cbSize = sizeof wc - 1;
  EXPECT_EQ(RegisterClassExA(&wc), 0) << "wrong record size";
  EXPECT_EQ(CreateWindowExA(0, "NONE", "", 0, 0, 0, 1, 1, nullptr, nullptr, kModuleHandle, nullptr),
            nullptr);
}

}  // namespace
}  // namespace quavix::winapi
