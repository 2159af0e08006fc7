#include "platform/LateBinding_win32.h"

#include "platform/Gbk.h"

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

namespace {

std::string Describe(const wchar_t* library, const char* function) {
  const std::string name = WideToGbk(library);
  if (!SystemLibrary(library)) return "系统缺少 " + name + "，无法完成这项操作。";
  return "系统的 " + name + " 缺少 " + function + "，无法完成这项操作。";
}

}  // namespace

MissingSystemFunction::MissingSystemFunction(const wchar_t* library, const char* function)
    : std::runtime_error(Describe(library, function)) {}

}  // namespace kestrin
