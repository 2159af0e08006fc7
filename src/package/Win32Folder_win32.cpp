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
  // The folder's entry itself: a link is there whatever it points at (the
  // names are a package's, never a pattern).
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Path(name).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool Win32Folder::Rename(const std::string& from, const std::string& to, std::string& error) {
  // Only the folder's own entry moves. A link is one on Windows; where the
  // system opens its target instead (Wine moves the target into the folder
  // then), it is refused, and the file elsewhere stays where it is.
  const HANDLE item =
      CreateFileW(Path(from).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool own = item != INVALID_HANDLE_VALUE && IsOwnEntry(item, from);
  if (item != INVALID_HANDLE_VALUE) CloseHandle(item);
  if (!own) {
    error = from + " is not a file of the folder's own";
    return false;
  }
  if (MoveFileExW(Path(from).c_str(), Path(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  error = "system error " + std::to_string(GetLastError());
  return false;
}

namespace {

// The final path of an open file or folder; empty when the system has none.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (got == 0) return {};
    if (got < path.size()) return path.substr(0, got);
    path.resize(got + 1);
  }
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool Win32Folder::IsOwnEntry(HANDLE item, const std::string& name) {
  if (final_folder_.empty()) {
    const HANDLE folder = CreateFileW(folder_.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder != INVALID_HANDLE_VALUE) {
      final_folder_ = FinalPathOf(folder);
      CloseHandle(folder);
    }
  }
  const std::wstring found = FinalPathOf(item);
  if (!found.empty() && !final_folder_.empty()) {
    return SameText(found, final_folder_ + L"\\" + std::wstring(name.begin(), name.end()));
  }
  // A volume that names no final path: the entry opened as itself is the
  // folder's own unless it is a link.
  FILE_BASIC_INFO basic{};
  return GetFileInformationByHandleEx(item, FileBasicInfo, &basic, sizeof basic) &&
         !(basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void Win32Folder::Remove(const std::string& name) {
  const std::wstring file = Path(name);
  const HANDLE item =
      CreateFileW(file.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (item != INVALID_HANDLE_VALUE) {
    const bool own = IsOwnEntry(item, name);
    if (own) {
      FILE_BASIC_INFO basic{};
      if (GetFileInformationByHandleEx(item, FileBasicInfo, &basic, sizeof basic) &&
          (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        basic.FileAttributes &= ~DWORD{FILE_ATTRIBUTE_READONLY};
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(item, FileBasicInfo, &basic, sizeof basic);
      }
      FILE_DISPOSITION_INFO dispose{TRUE};
      SetFileInformationByHandle(item, FileDispositionInfo, &dispose, sizeof dispose);
    }
    CloseHandle(item);
    if (own) return;
  }
  if (!Exists(name)) return;
  // A link whose target was opened, or that leads nowhere: an empty file of
  // ours takes its name (a rename replaces the entry itself), then goes.
  const std::wstring spare = file + L".gone";
  const HANDLE made = CreateFileW(spare.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE) return;
  CloseHandle(made);
  if (MoveFileExW(spare.c_str(), file.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(file.c_str());
  } else {
    DeleteFileW(spare.c_str());
  }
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
