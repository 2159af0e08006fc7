#include "uninstaller/DeleteTree.h"

namespace kestrin::uninstaller {

namespace {

// A path nests at most this deep below the folder: deeper entries stay.
constexpr int kMaxDepth = 64;

bool IsDotEntry(const std::string& name) {
  const size_t begin = name.find_first_not_of(' ');
  if (begin == std::string::npos) return false;
  const std::string trimmed = name.substr(begin, name.find_last_not_of(' ') - begin + 1);
  return trimmed == "." || trimmed == "..";
}

void DeleteBelow(TreeHost& host, const std::string& folder, int depth) {
  std::string base = folder;
  if (base.empty() || base.back() != '\\') base += '\\';
  for (const FolderEntry& entry : host.ListFolder(base)) {
    if (IsDotEntry(entry.name) || entry.name.empty()) continue;
    // A name is never a path of its own.
    if (entry.name.find_first_of("\\/") != std::string::npos) continue;
    const std::string path = base + entry.name;
    if (entry.attributes & kAttributeReparsePoint) {
      // The link goes; what it points at stays.
      if (entry.attributes & kAttributeDirectory) {
        host.RemoveFolder(path);
      } else {
        host.DeleteFile(path);
      }
    } else if (entry.attributes & kAttributeDirectory) {
      if (depth < kMaxDepth) DeleteBelow(host, path, depth + 1);
    } else if ((entry.attributes & ~kDeletableAttributes) == 0) {
      host.DeleteFile(path);
    }
  }
  host.RemoveFolder(folder);
}

}  // namespace

void DeleteTree(TreeHost& host, const std::string& folder) {
  if (folder.empty()) return;
  DeleteBelow(host, folder, 0);
}

}  // namespace kestrin::uninstaller
