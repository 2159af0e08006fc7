// The data package: this program with the analysis data files appended.
// Started with no arguments, it replaces the data files of its own folder
// with the ones it carries, all or none. Exit status 0 only when every file
// is in place; otherwise every data file is as it was.
//
// It reads itself through a read-only mapping (the files' streams are
// unpacked one at a time from it) and works with the system's own file
// calls.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "package/PackageInstall.h"
#include "package/Win32Folder_win32.h"
#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"

using namespace kestrin;

// The standard library's default end for an uncaught exception prints the
// exception's demangled type, which brings the whole demangler into every
// package. This program shows nothing: it just ends with the abort's status.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
  std::abort();
}
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  LoadLibrariesFromSystemOnly();
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return 1;
    if (got < path.size()) {
      path.resize(got);
      break;
    }
    path.resize(path.size() * 2);
  }
  const MappedView package(path);
  if (package.bytes().empty()) return 1;
  Win32Folder folder(path.substr(0, path.find_last_of(L"\\/")));
  std::string error;
  // A digest that cannot be had matches no file: the package refuses.
  const InstallResult result =
      InstallPackageFiles(package.bytes(), folder, SystemSha256Pieces, error);
  return static_cast<int>(result);
}
