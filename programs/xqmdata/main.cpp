// The data package: this program with the analysis data files appended.
// Started with no arguments, it replaces the data files of its own folder
// with the ones it carries, all or none. Exit status 0 only when every file
// is in place; otherwise every data file is as it was.
#include <windows.h>

#include <string>

#include "package/PackageInstall.h"
#include "platform/FileBytes.h"
#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace kestrin;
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
  const std::filesystem::path program(path);
  std::string bytes;
  if (!ReadWholeFile(program, bytes) || bytes.empty()) return 1;
  std::string error;
  const InstallResult result = InstallPackageFiles(
      bytes, program.parent_path(),
      [](std::string_view data) {
        // A digest that cannot be had matches no file: the package refuses.
        return SystemSha256(data).value_or(Sha256Digest{});
      },
      error);
  return static_cast<int>(result);
}
