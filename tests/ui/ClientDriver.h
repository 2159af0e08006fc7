// Starts the real client on a folder of its own, under Wine in the Windows
// build, and drives it through its windows and its test hooks.
#pragma once

#include <windows.h>

#include <string>

#include "HaveDisplay.h"

namespace kestrin::test {

class ClientDriver {
 public:
  // Copies the client and writes a small sample data set into a new folder.
  ClientDriver();
  ~ClientDriver();
  ClientDriver(const ClientDriver&) = delete;
  ClientDriver& operator=(const ClientDriver&) = delete;

  const std::wstring& folder() const { return folder_; }
  // Starts a copy of the client; returns its process (owned by the caller
  // when it is not the first).
  PROCESS_INFORMATION Launch();
  // Starts the client and waits for its main window; a client started
  // before on the folder is ended first.
  bool Start();
  HWND main_window() const { return main_; }
  DWORD process_id() const { return process_.dwProcessId; }
  HANDLE process() const { return process_.hProcess; }

  // Runs a test-hook script (UTF-8) in the client; returns what it printed.
  std::string Hook(const std::string& script);
  // A control's window ("frmZiJin.SG_1").
  HWND Control(const std::string& name);
  // A message box of the given process with the caption, waited for.
  HWND WaitForMessageBox(DWORD process_id, const wchar_t* caption);
  // The text of a message box.
  static std::wstring MessageText(HWND box);
  // Saves a screenshot of the main window into the build folder.
  bool Screenshot(const std::string& name);
  // Saves the chart page's chart as drawn for another DPI (144: 150%).
  bool ChartScreenshot(const std::string& name, int dpi);

 private:
  // Ends the client started last, if it still runs, and lets go of it.
  void EndClient();
  // Runs a hook that saves NAME.png in the client's folder and copies it.
  bool SaveImage(const std::string& command, const std::string& name);
  std::wstring folder_;
  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
};

// A visible top-level window of the process with this class (a popup
// menu is "#32768"), waited for; null when none came within `wait_ms`.
HWND WaitForVisibleWindow(DWORD process_id, const wchar_t* class_name, int wait_ms = 30000);

// A visible control of the process (a child of one of its visible windows)
// with this text, waited for; null when none came within `wait_ms`.
HWND WaitForControl(DWORD process_id, const wchar_t* text, int wait_ms = 30000);

}  // namespace kestrin::test
