// Starts quavix.exe and reaches its windows from outside, as another program
// on the same desktop would.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/resource.h"

// The path of quavix.exe, from the test program's command line.
extern std::string g_quavix_path;
// The place the main window must take on this screen, when the command line
// gives it.
extern std::optional<POINT> g_expected_position;

// Sends WM_GETTEXT: GetWindowText does not read the text of another
// process's controls.
std::string WindowText(HWND hwnd);
void SetText(HWND hwnd, const std::string& text);
std::string ClassName(HWND hwnd);
// The window's place and size in the client coordinates of `parent`, or on
// the screen when `parent` is null.
RECT PlaceIn(HWND hwnd, HWND parent);
// The children of `parent`, first created first.
std::vector<HWND> Children(HWND parent);
// A visible top-level window of the process `pid` with class `class_name`,
// waited for up to `timeout_ms`; null when none came.
HWND WaitForTopLevel(DWORD pid, const char* class_name, DWORD timeout_ms);

// One run of quavix.exe, ended when the object goes if still running.
class QuavixProcess {
 public:
  QuavixProcess();
  ~QuavixProcess();
  QuavixProcess(const QuavixProcess&) = delete;
  QuavixProcess& operator=(const QuavixProcess&) = delete;

  // Starts the program and waits until its main window has its eight
  // children and the message loop runs. False, with `error()`, if not.
  bool Start();
  const std::string& error() const { return error_; }

  DWORD pid() const { return info_.dwProcessId; }
  HWND window() const { return window_; }
  // The main window's children, first created first.
  const std::vector<HWND>& children() const { return children_; }
  // The control with id `id` (a button or the upper box).
  HWND control(int id) const { return GetDlgItem(window_, id); }
  // The upper and the lower box, and the picture.
  HWND input() const { return control(ID_INPUT); }
  HWND output() const;
  HWND picture() const;

  // Waits for the process to end and returns its exit code, or STILL_ACTIVE
  // when it is still running after `timeout_ms`.
  DWORD WaitForExit(DWORD timeout_ms);

 private:
  PROCESS_INFORMATION info_ = {};
  HWND window_ = nullptr;
  std::vector<HWND> children_;
  std::string error_;
};
