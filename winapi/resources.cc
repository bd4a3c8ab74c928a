// Icons, cursors and bitmaps from the program's built-in resources, the
// stock brushes and font, and the system colours.
#include <array>
#include <cstdlib>
#include <deque>

#include "winapi/core.h"

using quavix::winapi::GdiObject;
using quavix::winapi::Image;
using quavix::winapi::kModuleHandle;
using quavix::winapi::kResourceCount;
using quavix::winapi::kResources;
using quavix::winapi::ResourceEntry;

namespace {

// Shared images: loading the same resource twice gives the same handle.
std::deque<Image> images;
Image arrowCursor = {nullptr, 32, 32};

std::uint32_t Little(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The size of the first image of an .ico file, or of a .bmp file, from
// their headers; the pixels are the presenter's to decode.
bool ReadSize(const ResourceEntry& r, int* width, int* height) {
  const unsigned char* d = r.data;
  if (quavix::winapi::EqualIgnoringAsciiCase(r.type, "ICON")) {
    if (r.size < 6 + 16 || Little(d + 4, 2) == 0) return false;
    *width = d[6] ? d[6] : 256;
    *height = d[7] ? d[7] : 256;
    return true;
  }
  if (r.size < 14 + 12 || d[0] != 'B' || d[1] != 'M') return false;
  const std::uint32_t header = Little(d + 14, 4);
  if (header == 12) {  // the old OS/2 header with 16-bit sizes
    *width = static_cast<int>(Little(d + 18, 2));
    *height = static_cast<int>(Little(d + 20, 2));
    return true;
  }
  if (header < 40 || r.size < 14 + 40) return false;
  *width = static_cast<std::int32_t>(Little(d + 18, 4));
  const std::int32_t h = static_cast<std::int32_t>(Little(d + 22, 4));
  *height = h < 0 ? -h : h;  // negative for rows stored top-down
  return *width > 0 && *height > 0;
}

// Names match without regard to case; a number asks for a numbered entry.
bool NameMatches(const char* entryName, LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    const auto id = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name));
    return std::strtoul(entryName, nullptr, 10) == id && entryName[0] >= '0' && entryName[0] <= '9';
  }
  return quavix::winapi::EqualIgnoringAsciiCase(entryName, name);
}

const Image* Load(HINSTANCE instance, LPCSTR name, const char* type) {
  if (instance != kModuleHandle || name == nullptr) return nullptr;
  for (std::size_t i = 0; i < kResourceCount; ++i) {
    const ResourceEntry& r = kResources[i];
    if (!quavix::winapi::EqualIgnoringAsciiCase(r.type, type) || !NameMatches(r.name, name))
      continue;
    for (const Image& image : images)
      if (image.resource == &r) return &image;
    int width, height;
    if (!ReadSize(r, &width, &height)) return nullptr;
    return &images.emplace_back(Image{&r, width, height});
  }
  return nullptr;
}

std::array<GdiObject, 18> stock = [] {
  std::array<GdiObject, 18> s = {};
  for (GdiObject& o : s) o.kind = GdiObject::kNone;
  s[WHITE_BRUSH] = {GdiObject::kBrush, RGB(255, 255, 255), nullptr, 0};
  s[LTGRAY_BRUSH] = {GdiObject::kBrush, RGB(192, 192, 192), nullptr, 0};
  s[GRAY_BRUSH] = {GdiObject::kBrush, RGB(128, 128, 128), nullptr, 0};
  s[DKGRAY_BRUSH] = {GdiObject::kBrush, RGB(64, 64, 64), nullptr, 0};
  s[BLACK_BRUSH] = {GdiObject::kBrush, RGB(0, 0, 0), nullptr, 0};
  // MS Sans Serif 8 points on Windows; a desktop's plain sans-serif here.
  s[DEFAULT_GUI_FONT] = {GdiObject::kFont, 0, "Sans", 8};
  return s;
}();

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  return reinterpret_cast<HICON>(const_cast<Image*>(Load(instance, name, "ICON")));
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  return reinterpret_cast<HBITMAP>(const_cast<Image*>(Load(instance, name, "BITMAP")));
}

// Only the system's arrow: the program has no cursor of its own.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance == nullptr && name == IDC_ARROW) return reinterpret_cast<HCURSOR>(&arrowCursor);
  return nullptr;
}

HGDIOBJ WINAPI GetStockObject(int object) {
  if (object < 0 || object >= static_cast<int>(stock.size())) return nullptr;
  GdiObject& o = stock[object];
  return o.kind == GdiObject::kNone ? nullptr : &o;
}

// Windows' standard palette, as it ships: the part the controls draw with.
DWORD WINAPI GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNFACE:
      return RGB(192, 192, 192);
    case COLOR_GRAYTEXT:
      return RGB(128, 128, 128);
  }
  return 0;
}

namespace quavix::winapi {

const GdiObject* GdiObjectOf(HGDIOBJ object) {
  for (const GdiObject& o : stock)
    if (&o == object && o.kind != GdiObject::kNone) return &o;
  return nullptr;
}

const Image* ImageOf(const void* handle) {
  if (handle == &arrowCursor) return &arrowCursor;
  for (const Image& image : images)
    if (&image == handle) return &image;
  return nullptr;
}

}  // namespace quavix::winapi
