// The data package: this program with the analysis data files appended.
// Started with no arguments, it replaces the data files of its own folder
// with the ones it carries, all or none. Exit status 0 only when every file
// is in place; otherwise every data file is as it was (InstallResult says
// why), or, when they could not be put back, the commit's journal keeps
// what the next start needs.
//
// It reads itself through a read-only mapping (the files' streams are
// unpacked one at a time from it) and works with the system's own file
// calls.
#include <windows.h>

#include <cstdlib>

#include "package/PackageProgram_win32.h"
#include "package/Win32Folder_win32.h"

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
  return RunPackageProgram([](const std::wstring& folder) -> std::unique_ptr<InstallFolder> {
    return std::make_unique<Win32Folder>(folder);
  });
}
