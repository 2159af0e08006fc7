#include "OutputFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace kestrin {

namespace {

void (*cut_hook)() = nullptr;

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view what, int error) {
  throw OutputError("cannot " + std::string(what) + " " + path.string() + ": " +
                    std::strerror(error));
}

// The id in a folder of work's name "NAME.KIND-ID" for this target's name,
// or -1 when the name is no such one.
long WorkId(const std::string& name, const std::string& target, std::string_view kind) {
  const std::string prefix = target + "." + std::string(kind) + "-";
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return -1;
  long id = 0;
  for (size_t k = prefix.size(); k < name.size(); ++k) {
    if (name[k] < '0' || name[k] > '9' || id > 99999999) return -1;
    id = id * 10 + (name[k] - '0');
  }
  return id;
}

bool IsFolderItself(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() ==
         std::filesystem::file_type::directory;
}

}  // namespace

void WriteNewFile(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Fail(file, "make", errno);
  const char* at = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd, at, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int error = wrote < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(file.c_str());
      Fail(file, "write", error);
    }
    at += wrote;
    left -= static_cast<size_t>(wrote);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(file.c_str());
    Fail(file, "write", error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(file.c_str());
    Fail(file, "write", error);
  }
}

void MakeNewFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0755) != 0) Fail(folder, "make", errno);
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(folder, "open", errno);
  const int status = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (status != 0) Fail(folder, "flush", error);
}

bool PutFolderInPlace(const std::filesystem::path& fresh, const std::filesystem::path& target,
                      const std::filesystem::path& aside) {
  AtCutPoint();
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    return true;
  }
  const int error = errno;
  if (error == ENOENT && !std::filesystem::exists(std::filesystem::symlink_status(target))) {
    // Nothing there yet: the new folder takes the name, unless another
    // has taken it meanwhile.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      Fail(target, "put in place", errno);
    }
    return false;
  }
  if (error != EINVAL && error != ENOSYS && error != ENOTSUP) Fail(target, "put in place", error);
  // A file system that cannot exchange: the old folder aside, the new one
  // in, the old one where the caller looks for it.
  if (::rename(target.c_str(), aside.c_str()) != 0) Fail(target, "move aside", errno);
  AtCutPoint();
  if (::rename(fresh.c_str(), target.c_str()) != 0) {
    const int why = errno;
    ::rename(aside.c_str(), target.c_str());
    Fail(target, "put in place", why);
  }
  if (::rename(aside.c_str(), fresh.c_str()) != 0) Fail(aside, "rename", errno);
  return true;
}

void PlaceNewFolder(const std::filesystem::path& fresh, const std::filesystem::path& target) {
  AtCutPoint();
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    Fail(target, "put in place", errno);
  }
}

std::filesystem::path WorkName(const std::filesystem::path& target, std::string_view kind) {
  return target.parent_path() /
         (target.filename().string() + "." + std::string(kind) + "-" + std::to_string(::getpid()));
}

void MendCutPlacing(const std::filesystem::path& target,
                    bool (*ours)(const std::filesystem::path& folder)) {
  const std::filesystem::path parent = target.parent_path();
  const std::string name = target.filename().string();
  std::error_code error;
  std::filesystem::directory_iterator entries(parent, error);
  if (error) return;
  for (const auto& entry : entries) {
    const std::string entry_name = entry.path().filename().string();
    const long aside = WorkId(entry_name, name, "old");
    const long fresh = WorkId(entry_name, name, "new");
    const long id = aside >= 0 ? aside : fresh;
    if (id < 0 || id == ::getpid() || !ProcessHasEnded(id)) continue;
    if (!IsFolderItself(entry.path()) || !ours(entry.path())) continue;
    if (aside >= 0 && !std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
      // Cut between its two renames: the old folder goes back.
      if (::rename(entry.path().c_str(), target.c_str()) == 0) continue;
    }
    std::filesystem::remove_all(entry.path(), error);
  }
}

bool ProcessHasEnded(long pid) {
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void AtCutPoint() {
  if (cut_hook) cut_hook();
}

void SetCutHook(void (*hook)()) {
  cut_hook = hook;
}

}  // namespace kestrin
