// clientrun: starts the client of a program folder under Wine (or Windows),
// waits until its main window has painted, saves a screenshot of it and
// closes it. Used by the run script on machines without a display of their
// own.
//   clientrun FOLDER OUT.png
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

BOOL CALLBACK FindMain(HWND hwnd, LPARAM lparam) {
  auto* found = reinterpret_cast<std::pair<DWORD, HWND>*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t title[128] = L"";
  GetWindowTextW(hwnd, title, 128);
  if (pid == found->first && std::wstring(title) == L"LumaroKestrin系统 V4.0.9.8") {
    found->second = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const char usage[] = "usage: clientrun FOLDER OUT.png\n";
  if (argc == 2 && (std::wstring(argv[1]) == L"--help" || std::wstring(argv[1]) == L"-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 3 || argv[1][0] == L'-' || argv[2][0] == L'-') {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::filesystem::path out = argv[2];
  const std::wstring event_name = L"KestrinFirstPaint" + std::to_wstring(GetCurrentProcessId());
  HANDLE painted = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
  SetEnvironmentVariableW(L"KESTRIN_FIRST_PAINT_EVENT", event_name.c_str());
  SetEnvironmentVariableW(L"KESTRIN_TEST_HOOKS", L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + (folder / L"xqmxqm.exe").wstring() + L"\"";
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.wstring().c_str(), &startup, &process)) {
    std::fputs("clientrun: cannot start the client\n", stderr);
    return 1;
  }
  HANDLE waits[2] = {painted, process.hProcess};
  if (WaitForMultipleObjects(2, waits, FALSE, 60000) != WAIT_OBJECT_0) {
    std::fputs("clientrun: the client ended or did not paint\n", stderr);
    return 1;
  }
  std::pair<DWORD, HWND> found{process.dwProcessId, nullptr};
  EnumWindows(FindMain, reinterpret_cast<LPARAM>(&found));
  const char script[] = "screenshot kestrin-main-window\n";
  COPYDATASTRUCT data{};
  data.dwData = 0x4B545354;
  data.cbData = sizeof script - 1;
  data.lpData = const_cast<char*>(script);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(found.second, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                      30000, &result);
  const std::wstring shot = (folder / L"kestrin-main-window.png").wstring();
  const bool copied = CopyFileW(shot.c_str(), out.wstring().c_str(), FALSE) != FALSE;
  DeleteFileW(shot.c_str());
  DeleteFileW((folder / L"testhook.out").wstring().c_str());
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  if (!copied) std::fputs("clientrun: the screenshot was not saved\n", stderr);
  return copied ? 0 : 1;
}
