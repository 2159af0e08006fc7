/*
 * Asks the system, through an open handle, for the final path and the attributes of what it holds,
 * so neither answer depends on looking a path up again.
 */
#include "uninstaller/win/FileHandle.h"

namespace kestrin::uninstaller {

std::optional<std::wstring> FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (int tries = 0; tries < 4; ++tries) {
    const DWORD got =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (got == 0) return std::nullopt;
    // On success the count leaves out the terminating null, so it is smaller than the buffer.
    if (got < path.size()) return path.substr(0, got);
    path.resize(got + 1);  // the size it needs, its end included
  }
  return std::nullopt;
}

std::optional<DWORD> AttributesOf(HANDLE handle) {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
    return std::nullopt;
  return basic.FileAttributes;
}

}  // namespace kestrin::uninstaller
