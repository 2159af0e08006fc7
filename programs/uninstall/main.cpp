// The uninstaller: removes what the install log beside it lists.
#include <windows.h>

#include "platform/LateBinding_win32.h"
#include "uninstaller/win/SelfRemoval.h"
#include "uninstaller/win/UninstallWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kestrin::LoadLibrariesFromSystemOnly();
  // The copy that removes the uninstaller after it has ended.
  if (kestrin::uninstaller::RunSelfRemovalIfAsked()) return 0;
  return kestrin::uninstaller::RunUninstallWindow();
}
