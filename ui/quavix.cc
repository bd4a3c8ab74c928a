// Quavix: the program's single window. The upper box takes an Alcatel
// 302/304 keypad melody, "Generer" puts its Sendo text in the lower box.

#include <windows.h>

#include "converter/melody.h"
#include "ui/resource.h"

// Builds a window of fixed size in the middle of the screen, puts eight controls in it and answers
// its three buttons until a quit message ends the loop. The set-up steps in WinMain depend on
// their order: the instance handle serves the class, the class the window, and the window is the
// parent of each control. After that, messages reach MainWndProc, which passes button presses to
// the On... functions. The global handles carry the results of one step to the next.
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 240;
constexpr int kInputCapacity = static_cast<int>(quavix::kMelodyMaxChars) + 1;  // and the NUL

const char szClassName[] = QUAVIX_CLASS_NAME;
const char szTitle[] = QUAVIX_TITLE;
const char szAboutText[] =
    " Convertisseur de M\xE9lodies Alcatel > Sendo              \n"
    "\n"
    "\n"
    "         E-mail:   " QUAVIX_AUTHOR_EMAIL;

constexpr DWORD kBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr DWORD kPlainStyle = WS_CHILD | WS_VISIBLE;

HINSTANCE hInst;
HWND hMainWnd;
HWND hOutputBox;
HBITMAP hPicture;

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void OnGenerate(HWND hwnd) {
  char text[kInputCapacity] = "";
  // Copies at most kInputCapacity - 1 characters and a NUL; longer text is cut here, while the box
  // keeps it whole.
  GetDlgItemTextA(hwnd, ID_INPUT, text, kInputCapacity);
  // The old result goes before the conversion starts. SetWindowTextA reads up to a NUL, so the
  // converted text must end in one.
  SetWindowTextA(hOutputBox, "");
  SetWindowTextA(hOutputBox, quavix::ConvertMelody(text).data());
}

// With no owner the box disables no window, so the main window still takes presses while it is
// open.
void OnAbout() {
  MessageBoxA(NULL, szAboutText, szTitle, MB_ICONINFORMATION);
}

// Ends the message loop without destroying the window, which still exists when WinMain returns.
void OnQuit() {
  PostQuitMessage(0);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The low word is the control's id. Notifications from the upper box come here too, match no
      // case and get 0.
      switch (LOWORD(wParam)) {
        case ID_GENERATE:
          OnGenerate(hwnd);
          break;
        case ID_ABOUT:
          OnAbout();
          break;
        case ID_QUIT:
          OnQuit();
          break;
      }
      return 0;
    // The close box ends up here: DefWindowProcA turns it into the window's destruction. Without
    // this quit message the loop would go on with no window.
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterMainClass() {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MainWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInst;
  wc.hIcon = LoadIconA(hInst, "ID_ICON");
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = szClassName;
  wc.hIconSm = LoadIconA(hInst, "ID_ICON");
  RegisterClassExA(&wc);
}

void CreateMainWindow() {
  // Integer division drops the fraction toward zero: a width of 1024 gives 312, one of 320 gives
  // -40.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  hMainWnd = CreateWindowExA(0, szClassName, szTitle, WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX, x,
                             y, kWindowWidth, kWindowHeight, NULL, NULL, hInst, NULL);
  ShowWindow(hMainWnd, SW_SHOWNORMAL);
}

// Creates one of controls 1 to 7, which all take the stock GUI font.
HWND CreateControl(DWORD exStyle, const char* className, const char* text, DWORD style, int x,
                   int y, int width, int height, int id) {
  // For a child window the menu parameter carries the control's id. The font is set with redraw
  // because the control is already visible.
  HWND hwnd = CreateWindowExA(exStyle, className, text, style, x, y, width, height, hMainWnd,
                              (HMENU)(INT_PTR)id, hInst, NULL);
  SendMessageA(hwnd, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return hwnd;
}

void CreateControls() {
  CreateControl(WS_EX_CLIENTEDGE, "EDIT", "", kBoxStyle, 15, 20, 253, 80, ID_INPUT);
  CreateControl(0, "BUTTON", "&G\xE9n\xE9rer", kPlainStyle, 285, 10, 95, 23, ID_GENERATE);
  CreateControl(0, "BUTTON", "&A Propos...", kPlainStyle, 285, 38, 95, 23, ID_ABOUT);
  CreateControl(0, "BUTTON", "&Quitter", kPlainStyle, 285, 66, 95, 23, ID_QUIT);
  CreateControl(0, "STATIC", "M\xE9lodie  Alcatel  302/304", kPlainStyle, 15, 5, 215, 13, 0);
  CreateControl(0, "STATIC", "M\xE9lodie  Sendo  (Editeur)", kPlainStyle, 15, 104, 200, 13, 0);
  // This box has id 0, so OnGenerate reaches it through the handle kept here.
  hOutputBox = CreateControl(WS_EX_CLIENTEDGE, "EDIT", "", kBoxStyle, 15, 120, 253, 80, 0);
}

void CreatePicture() {
  hPicture = LoadBitmapA(hInst, "ZEZOVAZID");
  // An SS_BITMAP control resizes itself to its image, so 239 by 64 lasts only until STM_SETIMAGE.
  HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 281, 105, 239, 64,
                              hMainWnd, NULL, hInst, NULL);
  SendMessageA(hwnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hPicture);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  hInst = hInstance;
  RegisterMainClass();
  CreateMainWindow();
  CreateControls();
  CreatePicture();

  MSG msg = {};
  // GetMessageA returns 0 for WM_QUIT, whose wParam is the value given to PostQuitMessage and
  // becomes the exit code.
  while (GetMessageA(&msg, NULL, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
