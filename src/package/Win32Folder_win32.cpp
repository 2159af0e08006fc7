#include "package/Win32Folder_win32.h"

#include <algorithm>

namespace kestrin {

MappedView::MappedView(const std::wstring& file) {
  file_ = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size{};
  if (file_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(file_, &size) || size.QuadPart < 0) return;
  if (size.QuadPart == 0) {  // nothing to map
    whole_ = true;
    return;
  }
  mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping_) return;
  data_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (!data_) return;
  size_ = static_cast<size_t>(size.QuadPart);
  whole_ = true;
}

MappedView::~MappedView() {
  if (data_) UnmapViewOfFile(data_);
  if (mapping_) CloseHandle(mapping_);
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

namespace {

// Writes to NAME.part, renamed to NAME on commit.
class Win32Writer : public FileWriter {
 public:
  explicit Win32Writer(std::wstring file) : file_(std::move(file)), part_(file_ + L".part") {
    out_ = CreateFileW(part_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~Win32Writer() override {
    if (out_ != INVALID_HANDLE_VALUE) CloseHandle(out_);
    if (!committed_) DeleteFileW(part_.c_str());
  }
  Win32Writer(const Win32Writer&) = delete;
  Win32Writer& operator=(const Win32Writer&) = delete;

  bool open() const { return out_ != INVALID_HANDLE_VALUE; }
  bool Append(std::string_view bytes) override {
    for (size_t done = 0; done < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
      DWORD wrote = 0;
      if (!WriteFile(out_, bytes.data() + done, chunk, &wrote, nullptr) || wrote != chunk) {
        return false;
      }
      done += wrote;
    }
    return true;
  }
  bool Commit() override {
    // On the disk before it takes the name: a power cut after the commit
    // never leaves a file of that name without its bytes.
    const bool flushed = FlushFileBuffers(out_) != FALSE;
    const bool closed = CloseHandle(out_) != FALSE;
    out_ = INVALID_HANDLE_VALUE;
    committed_ = flushed && closed &&
                 MoveFileExW(part_.c_str(), file_.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    return committed_;
  }

 private:
  std::wstring file_, part_;
  HANDLE out_ = INVALID_HANDLE_VALUE;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<FileWriter> Win32Folder::Create(const std::string& name) {
  auto writer = std::make_unique<Win32Writer>(Path(name));
  if (!writer->open()) return nullptr;
  return writer;
}

std::unique_ptr<FileView> Win32Folder::ViewWhole(const std::string& name) {
  auto view = std::make_unique<MappedView>(Path(name));
  if (!view->whole()) return nullptr;
  return view;
}

bool Win32Folder::Exists(const std::string& name) {
  return GetFileAttributesW(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32Folder::Rename(const std::string& from, const std::string& to, std::string& error) {
  if (MoveFileExW(Path(from).c_str(), Path(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  error = "system error " + std::to_string(GetLastError());
  return false;
}

void Win32Folder::Remove(const std::string& name) {
  const std::wstring file = Path(name);
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(file.c_str());
}

namespace {

class LockFile : public InstallFolder::Hold {
 public:
  explicit LockFile(HANDLE file) : file_(file) {}
  ~LockFile() override { CloseHandle(file_); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

 private:
  HANDLE file_;
};

}  // namespace

std::unique_ptr<InstallFolder::Hold> Win32Folder::HoldFiles() {
  // Shared with nobody: a second holder gets a sharing violation.
  const HANDLE file =
      CreateFileW(Path("xqmdata.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<LockFile>(file);
}

std::wstring Win32Folder::Path(const std::string& name) const {
  // The manifest's names are ASCII.
  return folder_ + L"\\" + std::wstring(name.begin(), name.end());
}

}  // namespace kestrin
