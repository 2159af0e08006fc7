/*
 * Maps a file of a set size into memory for reading and writing, in steps that build on each
 * other: the file handle, a mapping object over it, then a view whose address becomes data_. Open
 * drops what was open before, and a step that fails calls Close, which undoes the finished steps
 * in reverse and leaves the object ready for another Open.
 */
#include <windows.h>

#include "platform/MappedFile.h"

namespace kestrin {

struct MappedFile::Handles {
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = nullptr;
};

MappedFile::MappedFile() : handles_(std::make_unique<Handles>()) {}
MappedFile::~MappedFile() {
  Close();
}

bool MappedFile::Open(const std::filesystem::path& file, uint64_t size) {
  Close();
  if (size == 0 || size > SIZE_MAX) return false;
  // Share mode 0: while this handle is held, another open of the file fails.
  handles_->file = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handles_->file == INVALID_HANDLE_VALUE) return false;
  // Exactly `size` bytes: a longer file from an earlier transfer is cut.
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(handles_->file, end, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(handles_->file)) {
    Close();
    return false;
  }
  // The size goes in as two 32-bit halves: 0x180000000 gives 1 and 0x80000000.
  handles_->mapping =
      CreateFileMappingW(handles_->file, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                         static_cast<DWORD>(size & 0xffffffffu), nullptr);
  if (!handles_->mapping) {
    Close();
    return false;
  }
  data_ = static_cast<char*>(MapViewOfFile(handles_->mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!data_) {
    Close();
    return false;
  }
  size_ = size;
  return true;
}

void MappedFile::Close() {
  if (data_) {
    FlushViewOfFile(data_, 0);
    UnmapViewOfFile(data_);
    data_ = nullptr;
  }
  if (handles_->mapping) {
    CloseHandle(handles_->mapping);
    handles_->mapping = nullptr;
  }
  if (handles_->file != INVALID_HANDLE_VALUE) {
    CloseHandle(handles_->file);
    handles_->file = INVALID_HANDLE_VALUE;
  }
  size_ = 0;
}

}  // namespace kestrin
