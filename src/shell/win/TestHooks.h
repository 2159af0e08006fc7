// Hooks that let a test drive the running client: with KESTRIN_TEST_HOOKS
// set in its environment, the main window accepts scripts through
// WM_COPYDATA (the xqmtool script language, plus commands that reach the
// windows themselves) and writes what they print to "testhook.out" in the
// program folder. Without the variable nothing is accepted.
#pragma once

#include <windows.h>

#include <string>

namespace kestrin {

class Client;
class MainWindow;

inline constexpr ULONG_PTR kTestHookMagic = 0x4B545354;  // "KTST"

bool TestHooksEnabled();
// Runs one script (UTF-8); returns its output.
std::string RunTestHook(Client& client, MainWindow& window, const std::string& script);
// Writes a PNG of the window as it is on screen.
bool CaptureWindow(HWND window, const std::wstring& path);

}  // namespace kestrin
