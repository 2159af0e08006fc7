#include "uninstaller/win/SelfRemoval.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

namespace kestrin::uninstaller {

namespace {

// What the copy is told: "<handle of the uninstaller's process>|<its file>".
const wchar_t kVariable[] = L"KESTRIN_UNINSTALL_REMOVE";
// The copy waits this long for the uninstaller to end, and tries to delete
// its file this many times, a tenth of a second apart.
constexpr DWORD kWaitMs = 30000;
constexpr int kTries = 50;

bool EndsWithExe(const std::wstring& path) {
  if (path.size() < 4) return false;
  std::wstring tail = path.substr(path.size() - 4);
  for (wchar_t& c : tail) c = static_cast<wchar_t>(std::towlower(c));
  return tail == L".exe";
}

}  // namespace

void RemoveSelfAfterExit(const std::wstring& program) {
  wchar_t temp[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  if (length == 0 || length >= MAX_PATH) return;
  const std::wstring copy =
      std::wstring(temp) + L"kestrin-uninstall-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
  if (!CopyFileW(program.c_str(), copy.c_str(), FALSE)) return;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // Held by the copy while it runs: the system deletes the file after it.
  HANDLE keep = CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            &inherited, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (keep == INVALID_HANDLE_VALUE) {
    DeleteFileW(copy.c_str());
    return;
  }
  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                       SYNCHRONIZE, TRUE, 0)) {
    CloseHandle(keep);
    return;
  }
  const std::wstring told = std::to_wstring(reinterpret_cast<uintptr_t>(self)) + L"|" + program;
  SetEnvironmentVariableW(kVariable, told.c_str());
  std::wstring command = L"\"" + copy + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, temp,
                     &startup, &started)) {
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
  SetEnvironmentVariableW(kVariable, nullptr);
  CloseHandle(self);
  CloseHandle(keep);  // the copy holds its own
}

bool RunSelfRemovalIfAsked() {
  wchar_t value[2 * MAX_PATH + 32];
  const DWORD length =
      GetEnvironmentVariableW(kVariable, value, static_cast<DWORD>(std::size(value)));
  if (length == 0 || length >= std::size(value)) return false;
  SetEnvironmentVariableW(kVariable, nullptr);  // not for anything started later
  const std::wstring told(value, length);
  const size_t bar = told.find(L'|');
  if (bar == std::wstring::npos) return true;
  const std::wstring program = told.substr(bar + 1);
  wchar_t own[MAX_PATH * 2] = L"";
  GetModuleFileNameW(nullptr, own, MAX_PATH * 2);
  // Only a program's file, never this copy itself.
  if (!EndsWithExe(program) || lstrcmpiW(program.c_str(), own) == 0) return true;
  const auto parent =
      reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::wcstoull(told.c_str(), nullptr, 10)));
  WaitForSingleObject(parent, kWaitMs);
  CloseHandle(parent);
  for (int k = 0; k < kTries; ++k) {
    if (DeleteFileW(program.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) break;
    Sleep(100);
  }
  // The folder goes only when nothing else is in it.
  const size_t slash = program.find_last_of(L'\\');
  if (slash != std::wstring::npos) RemoveDirectoryW(program.substr(0, slash).c_str());
  return true;
}

}  // namespace kestrin::uninstaller
