#include "ClientDriver.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SampleData.h"

namespace kestrin::test {

namespace {

constexpr DWORD kWait = 30000;

std::wstring Widen(const std::string& utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

struct FindArgs {
  DWORD pid;
  const wchar_t* class_name;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lparam) {
  auto* args = reinterpret_cast<FindArgs*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != args->pid) return TRUE;
  wchar_t text[256] = L"", cls[64] = L"";
  GetClassNameW(hwnd, cls, 64);
  GetWindowTextW(hwnd, text, 256);
  if (lstrcmpW(cls, args->class_name) == 0 && lstrcmpW(text, args->title) == 0) {
    args->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Waits for a top-level window of a process; polls, since another process
// creates it.
HWND WaitForWindow(DWORD pid, const wchar_t* class_name, const wchar_t* title) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
  while (std::chrono::steady_clock::now() < until) {
    FindArgs args{pid, class_name, title, nullptr};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&args));
    if (args.found) return args.found;
    Sleep(20);
  }
  return nullptr;
}

}  // namespace

HWND WaitForVisibleWindow(DWORD pid, const wchar_t* class_name, int wait_ms) {
  struct Args {
    DWORD pid;
    const wchar_t* class_name;
    HWND found = nullptr;
  } args{pid, class_name};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (std::chrono::steady_clock::now() < until) {
    EnumWindows(
        [](HWND hwnd, LPARAM lparam) -> BOOL {
          auto* a = reinterpret_cast<Args*>(lparam);
          DWORD owner = 0;
          GetWindowThreadProcessId(hwnd, &owner);
          wchar_t cls[64] = L"";
          GetClassNameW(hwnd, cls, 64);
          if (owner != a->pid || lstrcmpW(cls, a->class_name) != 0 || !IsWindowVisible(hwnd)) {
            return TRUE;
          }
          a->found = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&args));
    if (args.found) return args.found;
    Sleep(20);
  }
  return nullptr;
}

namespace {

std::wstring NewFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static int counter = 0;
  const std::wstring folder = std::wstring(temp) + L"kestrin-ui-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter++);
  std::filesystem::create_directories(folder);
  return folder;
}

struct ControlFind {
  DWORD pid;
  const wchar_t* text;
  HWND hwnd = nullptr;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM data) {
  auto* find = reinterpret_cast<ControlFind*>(data);
  wchar_t text[1024] = L"";
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000,
                      nullptr);
  if (IsWindowVisible(hwnd) && lstrcmpW(text, find->text) == 0) {
    find->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindInTopLevel(HWND hwnd, LPARAM data) {
  auto* find = reinterpret_cast<ControlFind*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != find->pid || !IsWindowVisible(hwnd)) return TRUE;
  EnumChildWindows(hwnd, FindChild, data);
  return find->hwnd ? FALSE : TRUE;
}

}  // namespace

HWND WaitForControl(DWORD process_id, const wchar_t* text, int wait_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (std::chrono::steady_clock::now() < until) {
    ControlFind find{process_id, text};
    EnumWindows(FindInTopLevel, reinterpret_cast<LPARAM>(&find));
    if (find.hwnd) return find.hwnd;
    Sleep(30);
  }
  return nullptr;
}

ClientDriver::ClientDriver() : folder_(NewFolder()) {
  CopyFileW(KESTRIN_CLIENT_EXE, (folder_ + L"\\xqmxqm.exe").c_str(), FALSE);
  SampleOptions options;
  options.stocks = 300;
  WriteSampleData(std::filesystem::path(folder_).string(), options);
  SetEnvironmentVariableW(L"KESTRIN_TEST_HOOKS", L"1");
}

ClientDriver::~ClientDriver() {
  EndClient();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void ClientDriver::EndClient() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, kWait);
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  process_ = {};
}

PROCESS_INFORMATION ClientDriver::Launch() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring command = L"\"" + folder_ + L"\\xqmxqm.exe\"";
  CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(),
                 &startup, &info);
  return info;
}

bool ClientDriver::Start() {
  // A client started again on the same folder: the one before has ended.
  EndClient();
  process_ = Launch();
  if (!process_.hProcess) return false;
  main_ = WaitForWindow(process_.dwProcessId, L"KestrinWindow", L"LumaroKestrin系统 V4.0.9.8");
  if (!main_) return false;
  // The window exists before its controls: wait until the client handles
  // messages, which it does once it has started.
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, kWait, &result) != 0;
}

std::string ClientDriver::Hook(const std::string& script) {
  const std::filesystem::path out = std::filesystem::path(folder_) / L"testhook.out";
  std::error_code ec;
  std::filesystem::remove(out, ec);
  COPYDATASTRUCT data{};
  data.dwData = 0x4B545354;
  data.cbData = static_cast<DWORD>(script.size());
  data.lpData = const_cast<char*>(script.data());
  DWORD_PTR result = 0;
  SendMessageTimeoutW(main_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kWait,
                      &result);
  std::ifstream in(out, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

HWND ClientDriver::Control(const std::string& name) {
  const std::string line = Hook("hwnd " + name + "\n");
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return nullptr;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(line.substr(eq + 1))));
}

HWND ClientDriver::WaitForMessageBox(DWORD pid, const wchar_t* caption) {
  return WaitForWindow(pid, L"#32770", caption);
}

std::wstring ClientDriver::MessageText(HWND box) {
  wchar_t text[512] = L"";
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return text;
}

bool ClientDriver::Screenshot(const std::string& name) {
  return SaveImage("screenshot " + name + "\n", name);
}

bool ClientDriver::ChartScreenshot(const std::string& name, int dpi) {
  return SaveImage("chartshot " + name + " " + std::to_string(dpi) + "\n", name);
}

bool ClientDriver::SaveImage(const std::string& command, const std::string& name) {
  if (Hook(command) != "saved\n") return false;
  std::filesystem::create_directories(KESTRIN_SCREENSHOT_DIR);
  const std::wstring from = folder_ + L"\\" + Widen(name + ".png");
  const std::wstring to = std::wstring(KESTRIN_SCREENSHOT_DIR) + L"/" + Widen(name + ".png");
  return CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}

}  // namespace kestrin::test
