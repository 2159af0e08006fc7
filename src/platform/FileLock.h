// A lock between processes on a file that is replaced whole (written under
// another name, then renamed into place), held from reading the file to
// the end of saving it so that two programs' changes never cross.
//
// The lock is taken on a lock file beside the file, "NAME.lock", never on
// the file itself: a rename that replaces the file would leave a lock on it
// with the old file, excluding nobody (and on Windows no file another
// handle has open may be replaced at all). The lock file is created when
// missing and never removed. Natively it is a flock(2) lock, which other
// programs see (flock(1) takes the same); on Windows a LockFileEx lock. The
// system releases it when its holder ends, however it ends.
//
// Waiting is bounded: the lock is tried until `wait` has passed, then not
// held. Within one process the lock is counted: taken again while this
// process holds it, it is held at once (the files it guards are touched by
// one thread of a program).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace kestrin {

class FileLock {
 public:
  // Long enough for any save of another program to end, short enough for a
  // user or a script to be told.
  static constexpr std::chrono::milliseconds kWait{5000};

  explicit FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait = kWait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return held_; }
  // Not held because another program held it all the while; otherwise (not
  // held, not busy) the lock file could not be opened: a folder that cannot
  // be written.
  bool busy() const { return busy_; }

 private:
  std::filesystem::path lock_file_;
  bool held_ = false;
  bool busy_ = false;
};

// The system's part, in FileLock_posix.cpp and FileLock_win32.cpp.
namespace lock_file {

using Handle = intptr_t;  // a file descriptor, or a Windows HANDLE
inline constexpr Handle kNone = -1;

// Opens the lock file, creating it when missing; kNone when it cannot be.
Handle Open(const std::filesystem::path& file);
// Takes the lock when no other holder has it; false at once when one does.
bool TryTake(Handle handle);
// Releases the lock (when taken) and closes the file.
void Close(Handle handle);

}  // namespace lock_file

}  // namespace kestrin
