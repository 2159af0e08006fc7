#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileBytes.h"

namespace kestrin {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // What is there and no file (a device, a folder) stays: a rename would put
  // a file in its place.
  struct stat there {};
  if (stat(file.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) return false;
  // A name of this process's own; one left by an ended process of the same
  // id is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto temporary = TemporaryNameBeside(file, static_cast<unsigned long>(getpid()));
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    if (close(fd) == 0 && written && rename(temporary.c_str(), file.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
  }
  return false;
}

}  // namespace kestrin
