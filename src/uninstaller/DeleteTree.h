// Deleting a folder with everything in it, the way the uninstaller does:
// what it deletes and what it leaves is decided here, portably; the system
// lists folders and removes what it is told to, and only when it really
// lies where it was named.
#pragma once

#include <cstdint>
#include <optional>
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

// What a removal takes: a file, or a folder (an empty one). A link (a
// reparse point) of either kind is taken itself, never what it points at.
enum class EntryKind { kFile, kFolder };

// The file system as deleting a tree needs it. Paths are GBK.
class TreeHost {
 public:
  virtual ~TreeHost() = default;
  // The entries of a folder ("*.*"), "." and ".." included when the system
  // lists them; empty when it cannot be read. A folder link lists what it
  // points at, as the system does.
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
  // The attributes of what is at `path` itself, a link's own; nullopt when
  // nothing is there.
  virtual std::optional<uint32_t> AttributesOf(const std::string& path) = 0;
  // Removes what `relative` ("." and ".." resolved) names below `folder`,
  // when it is of that kind and really lies there: opened without following
  // a link at its end, its final path must be the folder's final path
  // followed by the parts of `relative`, so that no link on the way leads
  // elsewhere; and what was checked is what goes. A read-only file goes too.
  // True when it went.
  virtual bool RemoveWithin(const std::string& folder, const std::string& relative,
                            EntryKind kind) = 0;
};

// Deletes the folder `name` (a relative path) below `folder` and what it
// holds: each file whose attributes lie within kDeletableAttributes, each
// folder below it the same way, and then the folder itself when it has
// become empty. Every removal is one of TreeHost::RemoveWithin below
// `folder`. A link (a reparse point), `name` itself included, is removed
// itself and never entered, so nothing outside the folder goes.
void DeleteTree(TreeHost& host, const std::string& folder, const std::string& name);

}  // namespace kestrin::uninstaller
