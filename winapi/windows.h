// The Windows API of our layer, as the window code, the presenters and the
// tests see it: the types, constants, macros and functions, with the values
// Windows gives them. The program itself calls only the first part; the
// second holds what the standard controls, the presenters and the tests use
// besides. The layer behind them lives in this directory.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef std::int32_t LONG;
typedef WORD ATOM;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef void* HANDLE;
typedef void* HGDIOBJ;

typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HMENU__* HMENU;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HBITMAP__* HBITMAP;
typedef struct HFONT__* HFONT;

#ifndef TRUE  // GLib has the same values
#define TRUE 1
#define FALSE 0
#endif

#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
#define MAKEINTRESOURCEA(i) ((LPSTR)(UINT_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

typedef struct tagWNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA;

// Window styles.
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_VSCROLL 0x00200000
#define WS_HSCROLL 0x00100000
#define WS_SYSMENU 0x00080000
#define WS_MINIMIZEBOX 0x00020000
#define WS_EX_CLIENTEDGE 0x00000200

// Class style.
#define CS_DBLCLKS 0x0008

// Edit and static control styles.
#define ES_MULTILINE 0x0004
#define ES_AUTOHSCROLL 0x0080
#define ES_NOHIDESEL 0x0100
#define SS_BITMAP 0x0000000E
#define SS_TYPEMASK 0x0000001F

// Messages.
#define WM_DESTROY 0x0002
#define WM_SETFONT 0x0030
#define WM_COMMAND 0x0111
#define STM_SETIMAGE 0x0172
#define IMAGE_BITMAP 0

#define MB_ICONERROR 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONWARNING 0x00000030
#define MB_ICONINFORMATION 0x00000040
#define SW_SHOWNORMAL 1
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define LTGRAY_BRUSH 1
#define DEFAULT_GUI_FONT 17

// Window classes and windows.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, void* param);
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow);
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text);
UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int capacity);
int WINAPI GetSystemMetrics(int index);

// Messages.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Resources and graphics objects.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name);
HGDIOBJ WINAPI GetStockObject(int object);

// The program's entry, called by the start-up code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int cmdShow);

// ---------------------------------------------------------------------------
// What the program does not call: the rest of the messages and queries that
// the standard controls, the presenters and the tests need.
typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)((BYTE)(r) | ((WORD)(BYTE)(g) << 8) | ((DWORD)(BYTE)(b) << 16)))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((WORD)(l)) | ((DWORD)(WORD)(h) << 16)))
#define IS_INTRESOURCE(p) ((((UINT_PTR)(p)) >> 16) == 0)

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT;

#define WS_POPUP 0x80000000
#define WS_CLIPSIBLINGS 0x04000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_DLGFRAME 0x00400000
#define WS_THICKFRAME 0x00040000
#define WS_MAXIMIZEBOX 0x00010000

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
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5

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

// System colours (GetSysColor).
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_ID (-12)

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
// The colour of a part of the display in Windows' standard palette, the
// same whatever the desktop's theme; 0 for an index it does not know.
DWORD WINAPI GetSysColor(int index);
