// The uninstaller: removes what the install log beside it lists.
#include <windows.h>

#include "uninstaller/win/UninstallWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return kestrin::uninstaller::RunUninstallWindow();
}
