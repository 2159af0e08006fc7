#include "platform/FileLock.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace kestrin {

namespace {

struct Holding {
  lock_file::Handle handle = lock_file::kNone;
  int count = 0;
};

// The locks this process holds, by lock file.
std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::filesystem::path, Holding>& Held() {
  static std::map<std::filesystem::path, Holding> held;
  return held;
}

// Tries the lock until the deadline, at growing intervals (a save holds it
// for milliseconds).
bool TakeBy(lock_file::Handle handle, std::chrono::steady_clock::time_point deadline) {
  auto pause = std::chrono::milliseconds(1);
  while (!lock_file::TryTake(handle)) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait)
    : lock_file_(file.lexically_normal()) {
  lock_file_ += ".lock";
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::lock_guard<std::mutex> guard(HeldMutex());
  Holding& holding = Held()[lock_file_];
  if (holding.count == 0) {
    const lock_file::Handle handle = lock_file::Open(lock_file_);
    if (handle == lock_file::kNone || !TakeBy(handle, deadline)) {
      busy_ = handle != lock_file::kNone;
      if (busy_) lock_file::Close(handle);
      Held().erase(lock_file_);
      return;
    }
    holding.handle = handle;
  }
  ++holding.count;
  held_ = true;
}

FileLock::~FileLock() {
  if (!held_) return;
  std::lock_guard<std::mutex> guard(HeldMutex());
  const auto it = Held().find(lock_file_);
  if (it == Held().end() || --it->second.count > 0) return;
  lock_file::Close(it->second.handle);
  Held().erase(it);
}

}  // namespace kestrin
