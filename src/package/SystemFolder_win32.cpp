// The client's way to the Windows folder, apart from the folder itself: the
// package's program never takes a path of the standard library's.
#include "package/PackageInstall.h"
#include "package/Win32Folder_win32.h"

namespace kestrin {

std::unique_ptr<InstallFolder> OpenSystemFolder(const std::filesystem::path& folder) {
  return std::make_unique<Win32Folder>(folder.wstring());
}

}  // namespace kestrin
