// The main window and its eight controls, as another program sees them.

#include <gtest/gtest.h>

#include <string>

#include "shared_quavix.h"

namespace {

using MainWindow = SharedQuavixTest;

TEST_F(MainWindow, HasClassAndTitle) {
  EXPECT_EQ(ClassName(quavix_->window()), "SENDO");
  EXPECT_EQ(WindowText(quavix_->window()), "Quavix Version 1.0");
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
  const HWND picture = quavix_->child(7);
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

class ControlRow : public MainWindow,
                   public testing::WithParamInterface<std::pair<int, Control>> {};

TEST_P(ControlRow, IsAsCreated) {
  const auto& [index, row] = GetParam();
  const HWND hwnd = quavix_->child(index);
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

// In the order of creation. The picture takes the size of its bitmap.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlRow,
    testing::Values(
        std::pair{0, Control{"Input", "EDIT", "", WS_EX_CLIENTEDGE, kBox, 15, 20, 253, 80, 110}},
        std::pair{1,
                  Control{"Generate", "BUTTON", "&G\xE9n\xE9rer", 0, kPlain, 285, 10, 95, 23, 100}},
        std::pair{2, Control{"About", "BUTTON", "&A Propos...", 0, kPlain, 285, 38, 95, 23, 103}},
        std::pair{3, Control{"Quit", "BUTTON", "&Quitter", 0, kPlain, 285, 66, 95, 23, 104}},
        std::pair{4, Control{"InputLabel", "STATIC", "M\xE9lodie  Alcatel  302/304", 0, kPlain, 15,
                             5, 215, 13, 0}},
        std::pair{5, Control{"OutputLabel", "STATIC", "M\xE9lodie  Sendo  (Editeur)", 0, kPlain, 15,
                             104, 200, 13, 0}},
        std::pair{6, Control{"Output", "EDIT", "", WS_EX_CLIENTEDGE, kBox, 15, 120, 253, 80, 0}},
        std::pair{7,
                  Control{"Picture", "STATIC", "", 0, kPlain | SS_BITMAP, 281, 105, 101, 80, 0}}),
    [](const auto& info) { return std::string(info.param.second.name); });

}  // namespace
