// The uninstaller's system played by a fake: a map of paths to files,
// folders and links, reached the way the system reaches them (a link on the
// way to a path is followed, and a folder link lists what it points at), and
// removals done the way the Windows host does them (the entry's final path
// must be the folder's followed by the relative path; a link goes itself).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "uninstaller/UninstallRun.h"

namespace kestrin::uninstaller {

inline const std::string kOwn = "C:\\Program Files\\xqmxqm\\";
inline const std::string kDesktop = "C:\\users\\u\\Desktop";
inline const std::string kStartup = "C:\\users\\u\\Start Menu\\Programs\\Startup";
inline const std::string kPrograms = "C:\\users\\u\\Start Menu\\Programs";
inline const std::string kMaker = kPrograms + "\\Morvane软件";

// A path with "." and ".." resolved and no separator at its end, as the
// system reads it.
std::string Resolved(const std::string& path);

class FakeSystem : public UninstallHost {
 public:
  struct Node {
    bool folder = false;
    uint32_t attributes = 0x20;  // archive
    std::string bytes;
    std::string target;  // a link's: the resolved path it points at
    bool link() const { return !target.empty(); }
  };
  bool answer = true;
  bool told_missing = false;
  std::string program = kOwn + "UnInstall.exe";
  std::string desktop = kDesktop, startup = kStartup, programs = kPrograms;
  // Whether a removal checks the entry's final path as the Windows host
  // does; false plays a host that trusts the path it is given.
  bool check_final_paths = true;
  std::map<std::string, Node> nodes;  // resolved path -> what is there
  std::vector<std::string> deleted, removed_folders, listed;
  std::vector<std::string> self_removals;
  int progress = 0;

  void AddFile(const std::string& path, const std::string& bytes = "x", uint32_t attributes = 0x20);
  void AddFolder(const std::string& path, uint32_t attributes = kAttributeDirectory);
  // A link at `path` to `target`: a folder's link when the target is a
  // folder, else a file's.
  void AddLink(const std::string& path, const std::string& target);
  // Whether there is an entry at `path` itself (a link included).
  bool Has(const std::string& path) const { return nodes.count(Resolved(path)) > 0; }
  // Everything at or below `folder` as written, as it is.
  std::map<std::string, Node> Under(const std::string& folder) const;
  // The path the system reaches for `path`: each link on the way followed,
  // the last part's too when `follow_last`.
  std::string Reach(const std::string& path, bool follow_last) const;

  bool Confirm() override { return answer; }
  void TellLogMissing() override { told_missing = true; }
  std::string OwnProgram() override { return program; }
  std::string DesktopFolder() override { return desktop; }
  std::string StartupFolder() override { return startup; }
  std::string ProgramsFolder() override { return programs; }
  std::optional<std::string> ReadFile(const std::string& path) override;
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  std::optional<uint32_t> AttributesOf(const std::string& path) override;
  bool RemoveWithin(const std::string& folder, const std::string& relative,
                    EntryKind kind) override;
  void RemoveSelfAfterExit(const std::string& own_program, const std::string& folder) override {
    self_removals.push_back(own_program + " " + folder);
  }
  void SetProgress(int percent) override { progress = percent; }

 private:
  std::string Reach(const std::string& path, bool follow_last, int depth) const;
};

}  // namespace kestrin::uninstaller
