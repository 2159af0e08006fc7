#include "FakeFiles.h"

#include "platform/Gbk.h"
#include "uninstaller/PathParts.h"

namespace kestrin::uninstaller {

namespace {

// Links followed one after another at most this often (a loop ends here).
constexpr int kMaxLinks = 16;

// The parts of a resolved path (split as wide text: GBK's second bytes are
// no separators).
std::vector<std::string> Split(const std::string& resolved) {
  std::vector<std::string> parts;
  const std::wstring wide = GbkToWide(resolved);
  size_t begin = 0;
  while (!wide.empty()) {
    const size_t end = wide.find(L'\\', begin);
    parts.push_back(WideToGbk(wide.substr(begin, end - begin)));
    if (end == std::wstring::npos) break;
    begin = end + 1;
  }
  return parts;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

std::string ParentOf(const std::string& path) {
  const std::wstring wide = GbkToWide(path);
  const size_t slash = wide.rfind(L'\\');
  return slash == std::wstring::npos ? std::string() : WideToGbk(wide.substr(0, slash));
}

}  // namespace

std::string Resolved(const std::string& path) {
  // GBK is read as wide text, as the system reads it: no second byte of a
  // character is a separator.
  const std::wstring wide = GbkToWide(path);
  std::vector<std::wstring> parts;
  std::wstring part;
  for (size_t k = 0; k <= wide.size(); ++k) {
    if (k == wide.size() || wide[k] == L'\\' || wide[k] == L'/') {
      if (part == L"..") {
        if (parts.size() > 1) parts.pop_back();
      } else if (!part.empty() && part != L".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part.push_back(wide[k]);
    }
  }
  std::string joined;
  for (const std::wstring& p : parts) joined += (joined.empty() ? "" : "\\") + WideToGbk(p);
  return joined;
}

void FakeSystem::AddFile(const std::string& path, const std::string& bytes, uint32_t attributes) {
  const std::string at = Resolved(path);
  AddFolder(ParentOf(at));
  nodes[at] = {false, attributes, bytes, ""};
}

void FakeSystem::AddFolder(const std::string& path, uint32_t attributes) {
  const std::string at = Resolved(path);
  if (at.empty() || nodes.count(at)) return;
  AddFolder(ParentOf(at));
  nodes[at] = {true, attributes, "", ""};
}

void FakeSystem::AddLink(const std::string& path, const std::string& target) {
  const std::string at = Resolved(path);
  AddFolder(ParentOf(at));
  const auto reached = nodes.find(Reach(target, true));
  const bool folder = reached != nodes.end() && reached->second.folder;
  nodes[at] = {false, kAttributeReparsePoint | (folder ? kAttributeDirectory : 0x20u), "",
               Resolved(target)};
}

std::map<std::string, FakeSystem::Node> FakeSystem::Under(const std::string& folder) const {
  std::map<std::string, Node> found;
  const std::string at = Resolved(folder);
  for (const auto& [path, node] : nodes) {
    if (path == at || path.rfind(at + "\\", 0) == 0) found[path] = node;
  }
  return found;
}

std::string FakeSystem::Reach(const std::string& path, bool follow_last) const {
  return Reach(path, follow_last, 0);
}

std::string FakeSystem::Reach(const std::string& path, bool follow_last, int depth) const {
  const std::vector<std::string> parts = Split(Resolved(path));
  std::string at;
  for (size_t k = 0; k < parts.size(); ++k) {
    at = at.empty() ? parts[k] : at + "\\" + parts[k];
    const auto it = nodes.find(at);
    const bool last = k + 1 == parts.size();
    if (it != nodes.end() && it->second.link() && (!last || follow_last) && depth < kMaxLinks) {
      at = Reach(it->second.target, true, depth + 1);
    }
  }
  return at;
}

std::optional<std::string> FakeSystem::ReadFile(const std::string& path) {
  const auto it = nodes.find(Reach(path, true));
  if (it == nodes.end() || it->second.folder || it->second.link()) return std::nullopt;
  return it->second.bytes;
}

std::vector<FolderEntry> FakeSystem::ListFolder(const std::string& folder) {
  listed.push_back(Resolved(folder));
  // A folder link lists what it points at, as the system does.
  const std::string at = Reach(folder, true);
  const auto it = nodes.find(at);
  if (it == nodes.end() || !it->second.folder) return {};
  std::vector<FolderEntry> entries = {{".", kAttributeDirectory}, {"..", kAttributeDirectory}};
  for (const auto& [path, node] : nodes) {
    if (ParentOf(path) == at) entries.push_back({path.substr(at.size() + 1), node.attributes});
  }
  return entries;
}

std::optional<uint32_t> FakeSystem::AttributesOf(const std::string& path) {
  const auto it = nodes.find(Reach(path, false));
  if (it == nodes.end()) return std::nullopt;
  return it->second.attributes;
}

bool FakeSystem::RemoveWithin(const std::string& folder, const std::string& relative,
                              EntryKind kind) {
  const std::string anchor = Reach(folder, true);
  const std::string item = Reach(folder + "\\" + relative, false);
  const auto it = nodes.find(item);
  if (it == nodes.end() || relative.empty()) return false;
  const bool folder_kind = (it->second.attributes & kAttributeDirectory) != 0;
  if (folder_kind != (kind == EntryKind::kFolder)) return false;
  if (check_final_paths &&
      !IsFinalPathOf(GbkToWide(item), GbkToWide(anchor), GbkToWide(relative))) {
    return false;
  }
  // The running program's file cannot be deleted.
  if (Lower(item) == Lower(Reach(program, true))) return false;
  if (it->second.folder && Under(item).size() > 1) return false;  // not empty
  nodes.erase(it);
  (folder_kind ? removed_folders : deleted).push_back(item);
  return true;
}

}  // namespace kestrin::uninstaller
