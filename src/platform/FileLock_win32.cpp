#include <windows.h>

#include "platform/FileLock.h"

namespace kestrin::lock_file {

namespace {

HANDLE AsHandle(Handle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// The lock covers the file's first byte (the file holds none: a lock may
// lie beyond a file's end).
bool Range(HANDLE file, bool take) {
  OVERLAPPED at{};
  return take ? LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)
              : UnlockFileEx(file, 0, 1, 0, &at);
}

}  // namespace

Handle Open(const std::filesystem::path& file) {
  // Others open it to try the lock; none may delete it meanwhile.
  const HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? kNone : reinterpret_cast<Handle>(handle);
}

bool TryTake(Handle handle) {
  return Range(AsHandle(handle), true);
}

void Close(Handle handle) {
  // Released first: a lock left to the closing of its file is released
  // when the system gets to it.
  Range(AsHandle(handle), false);
  CloseHandle(AsHandle(handle));
}

}  // namespace kestrin::lock_file
