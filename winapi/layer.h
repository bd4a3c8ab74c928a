// Calls and values of the layer that the window code itself does not use:
// the rest of the messages and queries that the standard controls, the
// display drivers and the tests need. Values as Windows gives them.
#pragma once

#include "windows.h"

typedef DWORD COLORREF;
// Red is in the lowest byte: RGB(1, 2, 3) gives 0x030201. Each part is cut to 8 bits, so 256
// becomes 0.
#define RGB(r, g, b) ((COLORREF)((BYTE)(r) | ((WORD)(BYTE)(g) << 8) | ((DWORD)(BYTE)(b) << 16)))
// The first argument becomes the low word: MAKEWPARAM(1, 2) gives 0x00020001.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((WORD)(l)) | ((DWORD)(WORD)(h) << 16)))
// True when nothing is set above the low 16 bits, so the pointer holds a number and must not be
// read as a string. Null passes too.
#define IS_INTRESOURCE(p) ((((UINT_PTR)(p)) >> 16) == 0)

// The right and bottom edges lie just outside the rectangle, so its width is right - left.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT;

#define WS_POPUP 0x80000000
#define WS_CLIPSIBLINGS 0x04000000
// Both bits of WS_BORDER | WS_DLGFRAME, so test it with (style & WS_CAPTION) == WS_CAPTION; a
// plain & is also true for a border alone.
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_DLGFRAME 0x00400000
#define WS_THICKFRAME 0x00040000
#define WS_MAXIMIZEBOX 0x00010000

// Carries no request; CloseMessageBox posts it to wake the box's loop.
#define WM_NULL 0x0000
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_GETFONT 0x0031
#define WM_SYSCOMMAND 0x0112
#define SC_CLOSE 0xF060
#define BM_CLICK 0x00F5
#define BN_CLICKED 0
#define STM_GETIMAGE 0x0173

#define SW_HIDE 0
#define SW_SHOWMINIMIZED 2
#define SW_SHOW 5

#define MB_OK 0x00000000
#define MB_TYPEMASK 0x0000000F
#define MB_ICONMASK 0x000000F0
#define IDOK 1

#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXEDGE 45
#define SM_CYEDGE 46

#define WHITE_BRUSH 0
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_ID (-12)

// Fails for a handle that is neither null nor a known window. A message with a null handle is
// queued, but DispatchMessageA drops it.
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd);
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName);
HWND WINAPI GetDlgItem(HWND dialog, int id);
HWND WINAPI GetParent(HWND hwnd);
int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int capacity);
int WINAPI GetWindowTextLengthA(HWND hwnd);
LONG WINAPI GetWindowLongA(HWND hwnd, int index);
BOOL WINAPI GetWindowRect(HWND hwnd, RECT* rect);
BOOL WINAPI GetClientRect(HWND hwnd, RECT* rect);
BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* wc);
int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int capacity);
