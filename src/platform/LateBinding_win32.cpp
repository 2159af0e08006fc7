#include "platform/LateBinding_win32.h"

namespace kestrin {

HMODULE SystemLibrary(const wchar_t* name) {
  if (HMODULE loaded = GetModuleHandleW(name)) return loaded;
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void LoadLibrariesFromSystemOnly() {
  // kernel32 is always loaded: asking for it cannot load anything else.
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  const auto set = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Neither the current folder (SetDllDirectory with "" takes it out of the
  // search on every system).
  SetDllDirectoryW(L"");
}

}  // namespace kestrin
