#include "HaveDisplay.h"

#include <windows.h>

namespace kestrin::test {

bool HaveDisplay() {
  // Under Wine without an X display no window can be created.
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (!probe) return false;
  DestroyWindow(probe);
  return true;
}

}  // namespace kestrin::test
