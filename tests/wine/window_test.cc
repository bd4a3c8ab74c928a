// The main window and its eight controls, as another program sees them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/shared_quavix.h"

namespace {

using MainWindow = SharedQuavixTest;

TEST_F(MainWindow, HasClassAndTitle) {
  EXPECT_EQ(ClassName(quavix_->window()), QUAVIX_CLASS_NAME);
  EXPECT_EQ(WindowText(quavix_->window()), QUAVIX_TITLE);
  EXPECT_EQ(GetMenu(quavix_->window()), nullptr);
  EXPECT_EQ(GetWindow(quavix_->window(), GW_OWNER), nullptr);
}

TEST_F(MainWindow, IsCaptionedWithSystemMenuAndMinimizeBoxOnly) {
  const DWORD style = GetWindowLongA(quavix_->window(), GWL_STYLE);
  // An overlapped window always gets a caption and clips its siblings.
  EXPECT_EQ(style, DWORD{WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX | WS_CAPTION | WS_CLIPSIBLINGS})
      << std::hex << style;
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u);
  EXPECT_EQ(style & WS_THICKFRAME, 0u);
  EXPECT_FALSE(IsIconic(quavix_->window()));
  EXPECT_FALSE(IsZoomed(quavix_->window()));
}

TEST_F(MainWindow, Is400By240) {
  const RECT rect = PlaceIn(quavix_->window(), nullptr);
  EXPECT_EQ(rect.right - rect.left, 400);
  EXPECT_EQ(rect.bottom - rect.top, 240);
}

// On a screen smaller than the window the system may also shrink it to the
// screen and its frame; its place stays as asked.
TEST_F(MainWindow, IsCentred) {
  const RECT rect = PlaceIn(quavix_->window(), nullptr);
  // Signed division, truncated toward zero on screens smaller than the window.
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(rect.left, (screen_width - 400) / 2) << "screen " << screen_width;
  EXPECT_EQ(rect.top, (screen_height - 240) / 2) << "screen " << screen_height;
  if (g_expected_position) {
    EXPECT_EQ(rect.left, g_expected_position->x) << "screen " << screen_width;
    EXPECT_EQ(rect.top, g_expected_position->y) << "screen " << screen_height;
  }
}

TEST_F(MainWindow, GivesNoControlTheFocus) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(quavix_->window(), nullptr);
  ASSERT_TRUE(GetGUIThreadInfo(thread, &info));
  for (HWND child : Children(quavix_->window())) EXPECT_NE(info.hwndFocus, child);
}

TEST_F(MainWindow, PictureShowsABitmapAtItsOwnSize) {
  const HWND picture = quavix_->picture();
  EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  const RECT rect = PlaceIn(picture, quavix_->window());
  EXPECT_EQ(rect.right - rect.left, 101);
  EXPECT_EQ(rect.bottom - rect.top, 80);
}

struct Control {
  const char* name;
  const char* class_name;
  const char* text;
  DWORD ex_style;
  DWORD style;
  int x, y, width, height;
  int id;
};

void PrintTo(const Control& control, std::ostream* os) {
  *os << control.name;
}

constexpr DWORD kBox = 0x50300184;  // child, visible, both scroll bars, multiline...
constexpr DWORD kPlain = WS_CHILD | WS_VISIBLE;

// The eight controls in the order of creation. The picture takes the size of
// its bitmap.
const Control kControls[] = {
    {"Input", "EDIT", "", WS_EX_CLIENTEDGE, kBox, 15, 20, 253, 80, ID_INPUT},
    {"Generate", "BUTTON", "&G\xE9n\xE9rer", 0, kPlain, 285, 10, 95, 23, ID_GENERATE},
    {"About", "BUTTON", "&A Propos...", 0, kPlain, 285, 38, 95, 23, ID_ABOUT},
    {"Quit", "BUTTON", "&Quitter", 0, kPlain, 285, 66, 95, 23, ID_QUIT},
    {"InputLabel", "STATIC", "M\xE9lodie  Alcatel  302/304", 0, kPlain, 15, 5, 215, 13, 0},
    {"OutputLabel", "STATIC", "M\xE9lodie  Sendo  (Editeur)", 0, kPlain, 15, 104, 200, 13, 0},
    {"Output", "EDIT", "", WS_EX_CLIENTEDGE, kBox, 15, 120, 253, 80, 0},
    {"Picture", "STATIC", "", 0, kPlain | SS_BITMAP, 281, 105, 101, 80, 0},
};

// The control a row describes: by its id, or by class and text when it has
// none (each such pair is unique).
HWND FindControl(const QuavixProcess& quavix, const Control& row) {
  if (row.id != 0) return quavix.control(row.id);
  for (HWND hwnd : quavix.children()) {
    if (GetDlgCtrlID(hwnd) == 0 && lstrcmpiA(ClassName(hwnd).c_str(), row.class_name) == 0 &&
        WindowText(hwnd) == row.text)
      return hwnd;
  }
  return nullptr;
}

TEST_F(MainWindow, CreatesItsControlsInOrder) {
  std::vector<HWND> expected;
  for (const Control& row : kControls) expected.push_back(FindControl(*quavix_, row));
  EXPECT_EQ(quavix_->children(), expected);
}

class ControlRow : public MainWindow, public testing::WithParamInterface<Control> {};

TEST_P(ControlRow, IsAsCreated) {
  const Control& row = GetParam();
  const HWND hwnd = FindControl(*quavix_, row);
  ASSERT_NE(hwnd, nullptr);
  std::string class_name = ClassName(hwnd);
  CharUpperA(class_name.data());  // "Edit" as registered, "EDIT" as created
  EXPECT_EQ(class_name, row.class_name);
  EXPECT_EQ(WindowText(hwnd), row.text);
  EXPECT_EQ(DWORD(GetWindowLongA(hwnd, GWL_EXSTYLE)), row.ex_style);
  EXPECT_EQ(DWORD(GetWindowLongA(hwnd, GWL_STYLE)), row.style)
      << std::hex << GetWindowLongA(hwnd, GWL_STYLE);
  const RECT rect = PlaceIn(hwnd, quavix_->window());
  EXPECT_EQ(rect.left, row.x);
  EXPECT_EQ(rect.top, row.y);
  EXPECT_EQ(rect.right - rect.left, row.width);
  EXPECT_EQ(rect.bottom - rect.top, row.height);
  EXPECT_EQ(GetDlgCtrlID(hwnd), row.id);
  EXPECT_EQ(GetParent(hwnd), quavix_->window());
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlRow, testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
