#include "SymbolicLink_win32.h"

#include <windows.h>

#include <chrono>

namespace kestrin::test {

namespace {

// Wine's own call from a Windows path to the Unix one (UTF-8, on Wine's heap).
using UnixNameCall = char*(CDECL*)(const wchar_t*);

UnixNameCall UnixNameOf() {
  return reinterpret_cast<UnixNameCall>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

std::wstring UnixPath(const std::wstring& path) {
  char* name = UnixNameOf()(path.c_str());
  if (!name) return {};
  wchar_t wide[4096];
  const int got = MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 4096);
  HeapFree(GetProcessHeap(), 0, name);
  return got > 0 ? std::wstring(wide) : std::wstring();
}

// Starts a program of the Unix side under Wine ("Z:\bin\ln"). Wine gives no
// handle to wait on for it: the caller waits for what it does.
bool RunUnix(const wchar_t* program, std::wstring command) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return false;
  }
  if (started.hThread) CloseHandle(started.hThread);
  if (started.hProcess) CloseHandle(started.hProcess);
  return true;
}

// Waits (at most ten seconds) until `done` holds.
template <class Done>
bool WaitUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool EntryExists(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (!UnderWine() || !UnixNameOf()) {
    const DWORD flags =
        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    return CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && EntryExists(link);
  }
  const size_t slash = link.find_last_of(L'\\');
  if (slash == std::wstring::npos) return false;
  const std::wstring parent = UnixPath(link.substr(0, slash));
  const std::wstring to = UnixPath(target);
  if (parent.empty() || to.empty()) return false;
  const std::wstring command =
      L"ln -s \"" + to + L"\" \"" + parent + L"/" + link.substr(slash + 1) + L"\"";
  return RunUnix(L"Z:\\bin\\ln", command) && WaitUntil([&] { return EntryExists(link); });
}

void RemoveTreeWithLinks(const std::wstring& folder) {
  if (UnderWine() && UnixNameOf()) {
    // Wine removes what a link points at, not the link: the Unix side does it.
    const std::wstring path = UnixPath(folder);
    if (path.empty() || !RunUnix(L"Z:\\bin\\rm", L"rm -rf \"" + path + L"\"")) return;
    WaitUntil([&] { return !EntryExists(folder); });
    return;
  }
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      const DWORD a = found.dwFileAttributes;
      if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveTreeWithLinks(path);
      } else if (a & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());
      } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace kestrin::test
