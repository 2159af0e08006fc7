// The uninstaller: removes what the install log beside it lists.
#include <windows.h>

#include "platform/LateBinding_win32.h"
#include "uninstaller/win/UninstallWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kestrin::LoadLibrariesFromSystemOnly();
  return kestrin::uninstaller::RunUninstallWindow();
}
