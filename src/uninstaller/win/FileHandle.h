// A file handle closed by its owner, and the system's final path of what a
// handle holds.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kestrin::uninstaller {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// GetFinalPathNameByHandle, normalised, with the drive letter ("\\?\C:\...");
// nullopt when the system cannot say.
std::optional<std::wstring> FinalPathOf(HANDLE handle);

// The attributes of what the handle holds; nullopt when the system cannot say.
std::optional<DWORD> AttributesOf(HANDLE handle);

}  // namespace kestrin::uninstaller
