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

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
  return folder + "\\" + name;
}

void RemoveLink(TreeHost& host, const std::string& folder, const std::string& relative,
                uint32_t attributes) {
  host.RemoveWithin(folder, relative,
                    (attributes & kAttributeDirectory) ? EntryKind::kFolder : EntryKind::kFile);
}

void DeleteBelow(TreeHost& host, const std::string& folder, const std::string& relative,
                 int depth) {
  for (const FolderEntry& entry : host.ListFolder(Joined(folder, relative) + "\\")) {
    if (IsDotEntry(entry.name) || entry.name.empty()) continue;
    // A name is never a path of its own.
    if (entry.name.find_first_of("\\/") != std::string::npos) continue;
    const std::string path = relative + "\\" + entry.name;
    if (entry.attributes & kAttributeReparsePoint) {
      // The link goes; what it points at stays.
      RemoveLink(host, folder, path, entry.attributes);
    } else if (entry.attributes & kAttributeDirectory) {
      if (depth < kMaxDepth) DeleteBelow(host, folder, path, depth + 1);
    } else if ((entry.attributes & ~kDeletableAttributes) == 0) {
      host.RemoveWithin(folder, path, EntryKind::kFile);
    }
  }
  host.RemoveWithin(folder, relative, EntryKind::kFolder);
}

}  // namespace

void DeleteTree(TreeHost& host, const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty()) return;
  const std::optional<uint32_t> attributes = host.AttributesOf(Joined(folder, name));
  if (!attributes || !(*attributes & kAttributeDirectory)) return;
  // A link in the folder's place is removed, never entered.
  if (*attributes & kAttributeReparsePoint) return RemoveLink(host, folder, name, *attributes);
  DeleteBelow(host, folder, name, 0);
}

}  // namespace kestrin::uninstaller
