#include <windows.h>

#include <algorithm>

#include "platform/FileBytes.h"

namespace kestrin {

namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), DWORD{1} << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // A name of this process's own; one left by an ended process of the same
  // id is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto temporary = TemporaryNameBeside(file, GetCurrentProcessId());
    const HANDLE out = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    if (out == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(out, bytes);
    if (CloseHandle(out) && written &&
        MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return true;
    }
    DeleteFileW(temporary.c_str());
    return false;
  }
  return false;
}

}  // namespace kestrin
