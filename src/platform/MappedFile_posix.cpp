#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/MappedFile.h"

namespace kestrin {

struct MappedFile::Handles {
  int fd = -1;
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
  void* view =
      mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, handles_->fd, 0);
  if (view == MAP_FAILED) {
    Close();
    return false;
  }
  data_ = static_cast<char*>(view);
  size_ = size;
  return true;
}

void MappedFile::Close() {
  if (data_) {
    msync(data_, static_cast<size_t>(size_), MS_SYNC);
    munmap(data_, static_cast<size_t>(size_));
    data_ = nullptr;
  }
  if (handles_->fd >= 0) {
    close(handles_->fd);
    handles_->fd = -1;
  }
  size_ = 0;
}

}  // namespace kestrin
