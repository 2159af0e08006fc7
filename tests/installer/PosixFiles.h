// The uninstaller's file operations over this machine's own file system,
// done the way the Windows host does them: a symbolic link is reported as a
// reparse point (a folder's link as a folder too); a removal opens the
// entry's parent folder (links on the way followed, as the system follows
// them), takes that open folder's real path from the system
// (/proc/self/fd), looks at the entry itself without following it (lstat),
// compares the path as the Windows host compares final paths and removes the
// entry from that same open folder (unlinkat): what is checked is what goes,
// and a link goes itself. Paths are GBK, "\" or "/" separated.
#pragma once

#include "uninstaller/UninstallRun.h"

namespace kestrin::uninstaller {

class PosixFiles : public UninstallHost {
 public:
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  std::optional<uint32_t> AttributesOf(const std::string& path) override;
  bool RemoveWithin(const std::string& folder, const std::string& relative,
                    EntryKind kind) override;
  std::optional<std::string> ReadFile(const std::string& path) override;
};

// A GBK path of the host as this system's path (UTF-8, "/").
std::string UnixPath(const std::string& path);

}  // namespace kestrin::uninstaller
