// The About box: a message box with no owner, so the main window stays
// usable while it is open.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/about.h"
#include "tests/wine/quavix_process.h"

namespace {

// Each test starts its own copy of the program, posts a click to the About button and waits for a
// dialog window of that process. The fixture then sorts the box's children into buttons, icon and
// text, which the tests read. The icon is checked by its pixels: the screen under it is copied, a
// system icon is drawn in memory over the same background colour, and the differing pixels are
// counted. The last tests convert a melody while the box is open and after OK closes it.
constexpr DWORD kBoxTimeoutMs = 15000;

// The header of a 32-bit bitmap of `width` by `height`, first row on top.
BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height stores the top row first, so pixel 0 is the top left corner, the one
  // IconDifference takes as the background.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return info;
}

// The pixels of a screen rectangle, 0x00RRGGBB each, row by row.
std::vector<std::uint32_t> ScreenPixels(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const BITMAPINFO info = TopDown32(width, height);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may hold drawing calls back in a batch. They have to be finished before the bitmap's
  // memory is read directly.
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  // Rows of 32-bit pixels need no padding, so the picture is one run of width * height values. It
  // is copied here because deleting the bitmap frees the memory behind `bits`.
  std::vector<std::uint32_t> pixels(first, first + width * height);
  // A bitmap still selected into a device context can't be deleted, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // The top byte is no part of the colour and may differ between a screen copy and a drawn icon,
  // so it is cleared before any comparison.
  for (auto& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

// `icon` drawn at `width` by `height` over `background` (0x00RRGGBB).
std::vector<std::uint32_t> IconPixels(HICON icon, int width, int height, std::uint32_t background) {
  const BITMAPINFO info = TopDown32(width, height);
  HDC memory = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  auto* first = static_cast<std::uint32_t*>(bits);
  // The fill comes before the icon: where its mask is transparent, DrawIconEx leaves these pixels
  // as they are.
  std::fill(first, first + width * height, background);
  DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  GdiFlush();
  std::vector<std::uint32_t> pixels(first, first + width * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  for (auto& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

// How many pixels of `shown` differ from the system icon `id` drawn there.
int IconDifference(const std::vector<std::uint32_t>& shown, int width, int height, LPCSTR id) {
  // The icon's corners are transparent: they show the background.
  const auto drawn = IconPixels(LoadIconA(nullptr, id), width, height, shown[0]);
  int differences = 0;
  // Both pictures hold width * height pixels, so one index serves both. The comparison adds 1 for
  // each pixel that is not exactly equal.
  for (std::size_t i = 0; i < shown.size(); ++i) differences += shown[i] != drawn[i];
  return differences;
}

class AboutBox : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
    // started program and a box that was found.
    ASSERT_TRUE(quavix_.Start()) << quavix_.error();
    // Posted: the box runs its own loop inside the command until closed.
    PostMessageA(quavix_.control(ID_ABOUT), BM_CLICK, 0, 0);
    box_ = WaitForTopLevel(quavix_.pid(), "#32770", kBoxTimeoutMs);
    ASSERT_NE(box_, nullptr) << "no About box";
    for (HWND child : Children(box_)) {
      const std::string class_name = ClassName(child);
      // The icon and the text are both "Static" controls. The type bits of the style tell the icon
      // apart, and the text is a static with a non-empty caption.
      const DWORD style = GetWindowLongA(child, GWL_STYLE);
      if (lstrcmpiA(class_name.c_str(), "Button") == 0) {
        buttons_.push_back(child);
      } else if (lstrcmpiA(class_name.c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
        icon_ = child;
      } else if (lstrcmpiA(class_name.c_str(), "Static") == 0 && !WindowText(child).empty()) {
        text_ = child;
      }
    }
  }

  QuavixProcess quavix_;
  HWND box_ = nullptr;
  HWND icon_ = nullptr;
  HWND text_ = nullptr;
  std::vector<HWND> buttons_;
};

TEST_F(AboutBox, HasCaptionAndText) {
  EXPECT_EQ(WindowText(box_), QUAVIX_TITLE);
  ASSERT_NE(text_, nullptr);
  EXPECT_EQ(WindowText(text_),
            " Convertisseur de M\xE9lodies Alcatel > Sendo              \n\n\n"
            "         E-mail:   " QUAVIX_AUTHOR_EMAIL);
}

TEST_F(AboutBox, HasOneOkButton) {
  ASSERT_EQ(buttons_.size(), 1u);
  EXPECT_EQ(GetDlgCtrlID(buttons_[0]), IDOK);
  EXPECT_EQ(WindowText(buttons_[0]), "OK");
}

TEST_F(AboutBox, ShowsTheInformationIcon) {
  ASSERT_NE(icon_, nullptr);
  ASSERT_TRUE(IsWindowVisible(icon_));
  const RECT rect = PlaceIn(icon_, nullptr);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ASSERT_GT(width * height, 0);
  // The box may not be painted yet when found.
  int information = width * height;
  // The count starts at every pixel, so the first look is always taken. After that it looks every
  // 50 ms, 100 times at most (about 5 seconds), and stops at an exact match.
  for (int attempt = 0; attempt < 100 && information != 0; ++attempt) {
    Sleep(50);
    information = IconDifference(ScreenPixels(rect), width, height, IDI_INFORMATION);
  }
  EXPECT_EQ(information, 0);
  const auto shown = ScreenPixels(rect);
  // The other system icons must differ from the same pixels, which shows that the comparison can
  // tell icons apart.
  for (LPCSTR other : {IDI_WARNING, IDI_ERROR, IDI_QUESTION}) {
    EXPECT_GT(IconDifference(shown, width, height, other), 0);
  }
}

TEST_F(AboutBox, HasNoOwnerAndLeavesTheMainWindowUsable) {
  EXPECT_EQ(GetWindow(box_, GW_OWNER), nullptr);
  // A message box disables its owner while it is open, so an enabled main window goes with the
  // missing owner.
  EXPECT_TRUE(IsWindowEnabled(quavix_.window()));
  SetText(quavix_.input(), "1 2#8 3*88 0");
  SendMessageA(quavix_.control(ID_GENERATE), BM_CLICK, 0, 0);
  EXPECT_EQ(WindowText(quavix_.output()), "4c2 2#d2 8e3 4- ");
}

TEST_F(AboutBox, OkClosesItAndTheProgramGoesOn) {
  ASSERT_EQ(buttons_.size(), 1u);
  PostMessageA(buttons_[0], BM_CLICK, 0, 0);
  // Unsigned subtraction gives the right time passed even if the tick count wraps to zero during
  // the wait.
  const DWORD start = GetTickCount();
  while (IsWindow(box_) && GetTickCount() - start < kBoxTimeoutMs) Sleep(20);
  EXPECT_FALSE(IsWindow(box_));
  // STILL_ACTIVE after 300 ms means that closing the box did not end the process.
  EXPECT_EQ(quavix_.WaitForExit(300), DWORD{STILL_ACTIVE});
  // One 8 doubles the length from 4 to 2 and the star raises the octave from 2 to 3, so 7*8
  // becomes 2b3.
  SetText(quavix_.input(), "7*8");
  SendMessageA(quavix_.control(ID_GENERATE), BM_CLICK, 0, 0);
  EXPECT_EQ(WindowText(quavix_.output()), "2b3 ");
}

}  // namespace
