#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/MappedFile.h"

namespace kestrin {

struct MappedFile::Handles {
  int fd = -1;
  size_t reserved = 0;  // the view and the untouchable page after it
};

MappedFile::MappedFile() : handles_(std::make_unique<Handles>()) {}
MappedFile::~MappedFile() {
  Close();
}

bool MappedFile::Open(const std::filesystem::path& file, uint64_t size) {
  Close();
  if (size == 0 || size > SIZE_MAX) return false;
  handles_->fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (handles_->fd < 0) return false;
  if (flock(handles_->fd, LOCK_EX | LOCK_NB) != 0 ||
      ftruncate(handles_->fd, static_cast<off_t>(size)) != 0) {
    Close();
    return false;
  }
  // The view is followed by a page that cannot be touched, so that a write
  // past the file's last page faults at once rather than landing in
  // whatever memory happens to follow.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t whole = (static_cast<size_t>(size) + page - 1) / page * page;
  void* area = mmap(nullptr, whole + page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) {
    Close();
    return false;
  }
  void* view = mmap(area, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
                    handles_->fd, 0);
  if (view == MAP_FAILED) {
    munmap(area, whole + page);
    Close();
    return false;
  }
  data_ = static_cast<char*>(view);
  size_ = size;
  handles_->reserved = whole + page;
  return true;
}

void MappedFile::Close() {
  if (data_) {
    msync(data_, static_cast<size_t>(size_), MS_SYNC);
    munmap(data_, handles_->reserved);
    data_ = nullptr;
  }
  if (handles_->fd >= 0) {
    close(handles_->fd);
    handles_->fd = -1;
  }
  size_ = 0;
}

}  // namespace kestrin
