// Deleting a folder with everything in it, the way the uninstaller does:
// what it deletes and what it leaves is decided here, portably; the system
// only lists folders and deletes what it is told to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin::uninstaller {

// Attribute bits of a folder entry, as the system reports them.
inline constexpr uint32_t kAttributeDirectory = 0x10;
inline constexpr uint32_t kAttributeReparsePoint = 0x400;
// Read-only, hidden, system, volume label, folder and archive: a file with
// any other bit set is left in place.
inline constexpr uint32_t kDeletableAttributes = 0x3F;

struct FolderEntry {
  std::string name;  // as the system gives it (GBK)
  uint32_t attributes = 0;
};

// The file system as deleting a tree needs it. Paths are GBK.
class TreeHost {
 public:
  virtual ~TreeHost() = default;
  // The entries of a folder ("*.*"), "." and ".." included when the system
  // lists them; empty when it cannot be read.
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
  // Deletes a file (read-only or not); failures are ignored.
  virtual void DeleteFile(const std::string& path) = 0;
  // Removes an empty folder, or a folder link itself; failures are ignored.
  virtual void RemoveFolder(const std::string& path) = 0;
};

// Deletes `folder` and what it holds: each file whose attributes lie within
// kDeletableAttributes, each folder below it the same way, and then the
// folder itself when it has become empty. A link (a reparse point) is
// removed itself and never followed, so nothing outside the folder goes.
void DeleteTree(TreeHost& host, const std::string& folder);

}  // namespace kestrin::uninstaller
