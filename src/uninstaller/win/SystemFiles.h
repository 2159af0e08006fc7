// The uninstaller's file operations on Windows. A removal opens what it is
// told to remove without following a link at its end
// (FILE_FLAG_OPEN_REPARSE_POINT), compares the handle's final path with the
// folder's, component by component, and deletes through that same handle
// (FILE_DISPOSITION_INFO), so what is checked is what goes: a link on the
// way makes the final path another one, and a link at the end is removed
// itself.
#pragma once

#include "uninstaller/UninstallRun.h"

namespace kestrin::uninstaller {

class SystemFiles : public UninstallHost {
 public:
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  std::optional<uint32_t> AttributesOf(const std::string& path) override;
  bool RemoveWithin(const std::string& folder, const std::string& relative,
                    EntryKind kind) override;
  std::optional<std::string> ReadFile(const std::string& path) override;
};

}  // namespace kestrin::uninstaller
