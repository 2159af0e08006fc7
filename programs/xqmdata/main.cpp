// The data package: this program with the analysis data files appended.
// Started with no arguments, it replaces the data files of its own folder
// with the ones it carries, all or none. Exit status 0 only when every file
// is in place; otherwise every data file is as it was.
//
// It reads itself through a read-only mapping (the files' streams are
// unpacked one at a time from it) and works with the system's own file
// calls: the standard library's file system would bring the whole locale
// machinery into a program that is downloaded with every update.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "package/PackageInstall.h"
#include "package/PackageUnpack.h"
#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"

namespace {

using namespace kestrin;

std::wstring Wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

class Win32Folder : public InstallFolder {
 public:
  explicit Win32Folder(std::wstring folder) : folder_(std::move(folder)) {}

  bool WriteWhole(const std::string& name, std::string_view bytes) override {
    const std::wstring file = Path(name), temporary = file + L".part";
    HANDLE out = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
      DWORD wrote = 0;
      written = WriteFile(out, bytes.data() + done, chunk, &wrote, nullptr) && wrote == chunk;
      done += wrote;
    }
    written = CloseHandle(out) && written;
    if (written && MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return true;
    }
    DeleteFileW(temporary.c_str());
    return false;
  }
  bool ReadWhole(const std::string& name, std::string& bytes) override {
    HANDLE in = CreateFileW(Path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool read = GetFileSizeEx(in, &size) && size.QuadPart >= 0 &&
                static_cast<uint64_t>(size.QuadPart) <= kMaxUnpackedFileSize;
    if (read) bytes.resize(static_cast<size_t>(size.QuadPart));
    for (size_t done = 0; read && done < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
      DWORD got = 0;
      read = ReadFile(in, bytes.data() + done, chunk, &got, nullptr) && got == chunk;
      done += got;
    }
    CloseHandle(in);
    return read;
  }
  bool Exists(const std::string& name) override {
    return GetFileAttributesW(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    if (MoveFileExW(Path(from).c_str(), Path(to).c_str(), 0)) return true;
    error = "system error " + std::to_string(GetLastError());
    return false;
  }
  void Remove(const std::string& name) override {
    const std::wstring file = Path(name);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file.c_str());
  }

 private:
  std::wstring Path(const std::string& name) const { return folder_ + L"\\" + Wide(name); }
  std::wstring folder_;
};

// A read-only view of a whole file.
class MappedView {
 public:
  explicit MappedView(const std::wstring& file) {
    file_ = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size{};
    if (file_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(file_, &size) || size.QuadPart <= 0) return;
    mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping_) return;
    data_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
    if (data_) size_ = static_cast<size_t>(size.QuadPart);
  }
  ~MappedView() {
    if (data_) UnmapViewOfFile(data_);
    if (mapping_) CloseHandle(mapping_);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;
  std::string_view bytes() const { return std::string_view(data_, size_); }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE mapping_ = nullptr;
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace

// The standard library's default end for an uncaught exception prints the
// exception's demangled type, which brings the whole demangler into every
// package. This program shows nothing: it ends with the abort's status and
// the user's files as they were, the files not yet replaced.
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
  const InstallResult result = InstallPackageFiles(
      package.bytes(), folder,
      [](std::string_view data) {
        // A digest that cannot be had matches no file: the package refuses.
        return SystemSha256(data).value_or(Sha256Digest{});
      },
      error);
  return static_cast<int>(result);
}
