/*
 * Finds the running program's own path, maps that file and installs the files it carries into the
 * folder it lies in; the install result becomes the exit status.
 */
#include "package/PackageProgram_win32.h"

#include <windows.h>

#include "package/Win32Folder_win32.h"
#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"

namespace kestrin {

int RunPackageProgram(InstallFolderMaker make_folder) {
  LoadLibrariesFromSystemOnly();
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A result equal to the buffer's size means the path was cut, so the buffer doubles (260, 520,
    // 1040) until the path fits.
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
  const std::unique_ptr<InstallFolder> folder =
      make_folder(path.substr(0, path.find_last_of(L"\\/")));
  std::string error;
  // A digest that cannot be had matches no file: the package refuses.
  const InstallResult result =
      InstallPackageFiles(package.bytes(), *folder, SystemSha256Pieces, error);
  return static_cast<int>(result);
}

}  // namespace kestrin
