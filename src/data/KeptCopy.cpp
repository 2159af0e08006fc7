#include "data/KeptCopy.h"

#include <filesystem>

#include "platform/FileBytes.h"
#include "platform/FileLock.h"

namespace kestrin {

WholeFileSave SaveKeepingCopy(const ProgramFolder& folder, std::string_view file,
                              std::string_view copy, std::string_view text,
                              const FileAsRead& read) {
  if (read.unreadable) return WholeFileSave::kUnreadable;
  const auto path = folder.File(file);
  const FileLock lock(path);
  if (!lock.held()) return lock.busy() ? WholeFileSave::kBusy : WholeFileSave::kFailed;
  // The file as it is now, which may not be what was read.
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error) || error;
  std::string now;
  if (exists && !ReadWholeFile(path, now)) return WholeFileSave::kUnreadable;
  const bool changed = !read.bytes || now != *read.bytes;
  const bool backup = exists && (!read.lossless || !read.exists || changed);
  if (backup && !ReplaceWholeFile(folder.File(copy), now)) return WholeFileSave::kFailed;
  if (!ReplaceWholeFile(path, text)) return WholeFileSave::kFailed;
  return backup ? WholeFileSave::kSavedWithBackup : WholeFileSave::kSaved;
}

}  // namespace kestrin
