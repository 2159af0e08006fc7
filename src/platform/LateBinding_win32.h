// System functions found on their first call, so that a library loads when
// a program first needs it rather than with every start (each costs start-up
// time): LATE(L"wininet.dll", InternetOpenA)(...).
//
// A library is only ever taken from the system folder, never from the
// program's own folder or the current one, where anybody could have put a
// file of that name. A library or function the system lacks is a defined
// failure: calling it throws MissingSystemFunction, whose text says which.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace kestrin {

// The library of that name from the system folder, loaded when it is not
// yet; null when the system has none.
HMODULE SystemLibrary(const wchar_t* name);

// Called first thing by every program: from now on the system looks for
// libraries (its own late loads included) in the system folder only, where
// the system has the call (Windows 8, or 7 with its update); elsewhere the
// programs still load each library with an explicit system-folder flag.
void LoadLibrariesFromSystemOnly();

// A system library or one of its functions is missing. The text is GBK.
class MissingSystemFunction : public std::runtime_error {
 public:
  MissingSystemFunction(const wchar_t* library, const char* function);
};

template <class Function>
class LateFunction {
 public:
  LateFunction(const wchar_t* library, const char* name) : library_(library), name_(name) {
    if (HMODULE module = SystemLibrary(library)) {
      proc_ = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
  }
  explicit operator bool() const { return proc_ != nullptr; }
  // The function itself; null when the system lacks it.
  Function get() const { return proc_; }
  template <class... Args>
  auto operator()(Args&&... args) const {
    if (!proc_) throw MissingSystemFunction(library_, name_);
    return proc_(std::forward<Args>(args)...);
  }

 private:
  Function proc_ = nullptr;
  const wchar_t* library_;
  const char* name_;
};

}  // namespace kestrin

#define LATE(library, function)                                                           \
  ([]() -> const ::kestrin::LateFunction<decltype(&::function)>& {                        \
    static const ::kestrin::LateFunction<decltype(&::function)> proc(library, #function); \
    return proc;                                                                          \
  }())
