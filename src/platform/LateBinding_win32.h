// System functions found on their first call, so that a library loads when
// a program first needs it rather than with every start (each costs start-up
// time): LATE(L"wininet.dll", InternetOpenA)(...).
#pragma once

#include <windows.h>

namespace kestrin {

template <class Function>
Function LateProc(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  if (!module) module = LoadLibraryW(library);
  FARPROC proc = module ? GetProcAddress(module, name) : nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

}  // namespace kestrin

#define LATE(library, function)                                                              \
  ([]() {                                                                                    \
    static const auto proc = ::kestrin::LateProc<decltype(&::function)>(library, #function); \
    return proc;                                                                             \
  }())
