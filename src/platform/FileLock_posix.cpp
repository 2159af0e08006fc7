#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/FileLock.h"

namespace kestrin::lock_file {

Handle Open(const std::filesystem::path& file) {
  int fd;
  do {
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? kNone : fd;
}

bool TryTake(Handle handle) {
  int result;
  do {
    result = flock(static_cast<int>(handle), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

void Close(Handle handle) {
  // Closing the only descriptor of the open file releases its lock.
  close(static_cast<int>(handle));
}

}  // namespace kestrin::lock_file
