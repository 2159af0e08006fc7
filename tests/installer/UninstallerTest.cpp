// The uninstaller's run with the file system played by a fake: what it
// deletes, and what a damaged or tampered log cannot make it delete.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "installer/InstallLog.h"
#include "uninstaller/DeleteTree.h"
#include "uninstaller/UninstallRun.h"

namespace kestrin::uninstaller {
namespace {

const std::string kOwn = "C:\\Program Files\\xqmxqm\\";
const std::string kDesktop = "C:\\users\\u\\Desktop";
const std::string kStartup = "C:\\users\\u\\Start Menu\\Programs\\Startup";
const std::string kPrograms = "C:\\users\\u\\Start Menu\\Programs";
const std::string kMaker = kPrograms + "\\Morvane软件";

// A path with "." and ".." resolved and no separator at its end, as the
// system reads it.
std::string Resolved(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t k = 0; k <= path.size(); ++k) {
    if (k == path.size() || path[k] == '\\' || path[k] == '/') {
      if (part == "..") {
        if (parts.size() > 1) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part.push_back(path[k]);
    }
  }
  std::string joined;
  for (const std::string& p : parts) joined += (joined.empty() ? "" : "\\") + p;
  return joined;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

class FakeSystem : public UninstallHost {
 public:
  struct Node {
    bool folder = false;
    uint32_t attributes = 0x20;  // archive
    std::string bytes;
  };
  bool answer = true;
  bool told_missing = false;
  std::string program = kOwn + "UnInstall.exe";
  std::map<std::string, Node> nodes;  // resolved path -> what is there
  std::vector<std::string> deleted, removed_folders;
  std::vector<std::string> self_removals;
  int progress = 0;

  void AddFile(const std::string& path, const std::string& bytes = "x",
               uint32_t attributes = 0x20) {
    const std::string at = Resolved(path);
    AddFolder(ParentOf(at));
    nodes[at] = {false, attributes, bytes};
  }
  void AddFolder(const std::string& path, uint32_t attributes = kAttributeDirectory) {
    const std::string at = Resolved(path);
    if (at.empty() || nodes.count(at)) return;
    AddFolder(ParentOf(at));
    nodes[at] = {true, attributes, ""};
  }
  bool Has(const std::string& path) const { return nodes.count(Resolved(path)) > 0; }
  // Everything at or below `folder`, as it is.
  std::map<std::string, Node> Under(const std::string& folder) const {
    std::map<std::string, Node> found;
    const std::string at = Resolved(folder);
    for (const auto& [path, node] : nodes) {
      if (path == at || path.rfind(at + "\\", 0) == 0) found[path] = node;
    }
    return found;
  }

  bool Confirm() override { return answer; }
  void TellLogMissing() override { told_missing = true; }
  std::string OwnProgram() override { return program; }
  std::string DesktopFolder() override { return kDesktop; }
  std::string StartupFolder() override { return kStartup; }
  std::string ProgramsFolder() override { return kPrograms; }
  std::optional<std::string> ReadFile(const std::string& path) override {
    const auto it = nodes.find(Resolved(path));
    if (it == nodes.end() || it->second.folder) return std::nullopt;
    return it->second.bytes;
  }
  bool FileExists(const std::string& path) override {
    const auto it = nodes.find(Resolved(path));
    return it != nodes.end() && !it->second.folder;
  }
  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    const std::string at = Resolved(folder);
    const auto it = nodes.find(at);
    if (it == nodes.end() || !it->second.folder) return {};
    // A link is listed as its target would be: the fake has none.
    std::vector<FolderEntry> entries = {{".", kAttributeDirectory}, {"..", kAttributeDirectory}};
    for (const auto& [path, node] : nodes) {
      if (ParentOf(path) == at) entries.push_back({path.substr(at.size() + 1), node.attributes});
    }
    return entries;
  }
  void DeleteFile(const std::string& path) override {
    const auto it = nodes.find(Resolved(path));
    if (it == nodes.end() || it->second.folder) return;
    // The running program's file cannot be deleted.
    if (Lower(Resolved(path)) == Lower(Resolved(program))) return;
    nodes.erase(it);
    deleted.push_back(Resolved(path));
  }
  void RemoveFolder(const std::string& path) override {
    const std::string at = Resolved(path);
    const auto it = nodes.find(at);
    if (it == nodes.end() || !it->second.folder) return;
    const bool link = it->second.attributes & kAttributeReparsePoint;
    if (!link && Under(at).size() > 1) return;  // not empty
    nodes.erase(it);
    removed_folders.push_back(at);
  }
  void RemoveSelfAfterExit(const std::string& own_program, const std::string& folder) override {
    self_removals.push_back(own_program + " " + folder);
  }
  void SetProgress(int percent) override { progress = percent; }
};

// An installation as the installer leaves it, its log listing the files,
// the start-menu shortcut and the desktop shortcut (and `extra` lines).
FakeSystem Installed(const std::vector<std::string>& extra = {}, const std::string& own = kOwn) {
  FakeSystem system;
  system.program = own + "UnInstall.exe";
  std::vector<std::string> log;
  for (const char* name : {"config.ini", "xqmxqm.exe", "UnInstall.exe"}) {
    system.AddFile(own + name);
    log.push_back(own + name);
  }
  system.AddFile(kMaker + "\\LumaroKestrin.lnk");
  system.AddFile(kMaker + "\\卸载程序.lnk");
  system.AddFile(kDesktop + "\\LumaroKestrin.lnk");
  log.push_back(kMaker + "\\LumaroKestrin.lnk");
  log.push_back(kDesktop + "\\LumaroKestrin.lnk");
  for (const auto& line : extra) log.push_back(line);
  system.AddFile(own + "InsLog.log", installer::FormatInstallLog(log));
  return system;
}

TEST(UninstallPaths, OnlyWhatTheInstallerMadeMayBeDeleted) {
  const struct {
    std::string path;
    bool may;
  } cases[] = {
      {kOwn + "xqmxqm.exe", true},
      {"c:\\PROGRAM FILES\\XQMXQM\\config.ini", true},
      {kOwn + "sub\\file.bin", true},
      {kOwn + "..\\other\\file", false},
      {kOwn + "..\\xqmxqm\\config.ini", true},
      {"C:\\Program Files\\xqmxqm", false},  // the folder itself
      {"C:\\windows\\system32\\kernel32.dll", false},
      {"C:\\Program Files\\xqmxqm2\\a", false},
      {kDesktop + "\\LumaroKestrin.lnk", true},
      {kDesktop + "\\Other.lnk", false},
      {kDesktop + "\\sub\\LumaroKestrin.lnk", false},
      {kStartup + "\\LumaroKestrin.lnk", true},
      {kMaker + "\\LumaroKestrin.lnk", true},
      {kPrograms + "\\Other\\LumaroKestrin.lnk", false},
      {kPrograms + "\\LumaroKestrin.lnk", false},
      {"", false},
      {"..\\..\\x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayDelete(c.path, kOwn, kDesktop, kStartup, kPrograms), c.may) << c.path;
  }
}

TEST(UninstallPaths, OnlyTheClientsStartMenuShortcutNamesTheMakersFolder) {
  const struct {
    std::string line;
    std::string programs;
    std::optional<std::string> folder;
  } cases[] = {
      {kMaker + "\\LumaroKestrin.lnk", kPrograms, kMaker},
      {kPrograms + "\\MORVANE软件\\lumarokestrin.LNK", kPrograms, kMaker},
      {kPrograms + "\\x\\..\\Morvane软件\\.\\LumaroKestrin.lnk", kPrograms, kMaker},
      {kPrograms + "\\", kPrograms, std::nullopt},
      // The marker of a Chinese start menu, anywhere else, names nothing.
      {"C:\\开始菜单\\程序\\Morvane软件\\LumaroKestrin.lnk", "", std::nullopt},
      {"D:\\data\\程序\\Morvane软件\\x", kPrograms, std::nullopt},
      {kOwn + "程序\\Morvane软件\\LumaroKestrin.lnk", kPrograms, std::nullopt},
      {kOwn + "..\\..\\Victim\\程序\\Morvane软件\\..\\..\\..\\Program Files\\xqmxqm\\none.txt",
       kPrograms, std::nullopt},
      {kMaker + "\\卸载程序.lnk", kPrograms, std::nullopt},
      {kMaker + "\\sub\\LumaroKestrin.lnk", kPrograms, std::nullopt},
      {kDesktop + "\\LumaroKestrin.lnk", kPrograms, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MakerFolderOf(c.line, c.programs), c.folder) << c.line;
}

TEST(Uninstall, RemovesWhatTheLogListsAndTheMakersFolder) {
  FakeSystem system = Installed();
  system.AddFile(kOwn + "settings.ini", "made later by the client");
  system.AddFile(kMaker + "\\added by the user.txt");
  RunUninstall(system);
  std::set<std::string> left;
  for (const auto& [path, node] : system.Under(kOwn)) left.insert(path);
  // The uninstaller cannot delete its running self: the fake leaves it, as
  // a real system does.
  EXPECT_EQ(left, (std::set<std::string>{Resolved(kOwn), Resolved(kOwn + "InsLog.log"),
                                         Resolved(kOwn + "UnInstall.exe"),
                                         Resolved(kOwn + "settings.ini")}));
  EXPECT_FALSE(system.Has(kMaker));
  EXPECT_FALSE(system.Has(kDesktop + "\\LumaroKestrin.lnk"));
  EXPECT_TRUE(system.self_removals.empty());  // the client's file stays, and so do they
  EXPECT_EQ(system.progress, 100);
  // A second run finds nothing to delete.
  system.deleted.clear();
  RunUninstall(system);
  EXPECT_TRUE(system.deleted.empty());
}

TEST(Uninstall, WithNothingElseLeftTheUninstallerAndItsFolderGoToo) {
  FakeSystem system = Installed();
  system.program = kOwn + "UNINSTALL.EXE";  // the same file, named in other letters
  RunUninstall(system);
  EXPECT_FALSE(system.Has(kOwn + "InsLog.log"));
  EXPECT_TRUE(system.Has(kOwn + "UnInstall.exe"));  // running: it goes once it has ended
  EXPECT_EQ(system.self_removals, std::vector<std::string>{kOwn + "UNINSTALL.EXE " + kOwn});
  // A folder of the user's keeps them all.
  FakeSystem kept = Installed();
  kept.AddFolder(kOwn + "exports");
  RunUninstall(kept);
  EXPECT_TRUE(kept.Has(kOwn + "InsLog.log"));
  EXPECT_TRUE(kept.self_removals.empty());
}

TEST(Uninstall, TamperedAndUnusualLinesTouchNothingOutsideTheInstall) {
  // Files of others, and the folders that hold them.
  const std::vector<std::string> foreign = {
      "C:\\Victim\\程序\\Morvane软件\\keep.txt", "D:\\data\\程序\\Morvane软件\\x",
      "C:\\users\\u\\Documents\\thesis.doc",     "C:\\boot.ini",
      kPrograms + "\\Other\\LumaroKestrin.lnk",  kDesktop + "\\Other.lnk",
  };
  const std::vector<std::string> foreign_folders = {
      "C:\\Victim", "D:\\data", "C:\\users\\u\\Documents", kPrograms + "\\Other"};
  const struct {
    const char* name;
    std::string own;  // the install folder
    std::vector<std::string> lines;
  } cases[] = {
      {"a detour through a folder of the marker's name",
       kOwn,
       {kOwn + "..\\..\\Victim\\程序\\Morvane软件\\..\\..\\..\\Program Files\\xqmxqm\\none.txt",
        "C:\\Victim\\程序\\Morvane软件\\keep.txt"}},
      {"the marker inside the install folder",
       kOwn,
       {kOwn + "程序\\Morvane软件\\x", kOwn + "..\\..\\Victim\\程序\\Morvane软件"}},
      {"an install folder whose path holds the marker",
       "C:\\应用程序\\Morvane软件\\xqmxqm\\",
       {"C:\\应用程序\\Morvane软件\\xqmxqm\\config.ini",
        "C:\\Victim\\程序\\Morvane软件\\keep.txt"}},
      {"lines outside in other letter cases",
       kOwn,
       {"C:\\VICTIM\\程序\\MORVANE软件\\KEEP.TXT", "c:\\boot.ini",
        "D:\\DATA\\程序\\Morvane软件\\x"}},
      {"long and odd lines",
       kOwn,
       {kOwn + std::string(5000, 'a'), std::string(3000, '\\'), "\\\\server\\share\\x",
        kOwn + "..\\..\\..\\..\\..\\..\\..\\boot.ini", kOwn + "...\\x",
        kPrograms + "\\Other\\LumaroKestrin.lnk", kDesktop + "\\Other.lnk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem system = Installed(c.lines, c.own);
    for (const std::string& path : foreign) system.AddFile(path, "precious " + path);
    std::map<std::string, std::map<std::string, FakeSystem::Node>> before;
    for (const std::string& folder : foreign_folders) before[folder] = system.Under(folder);
    RunUninstall(system);
    for (const std::string& path : foreign) {
      EXPECT_EQ(system.ReadFile(path), "precious " + path);
    }
    for (const std::string& folder : foreign_folders) {
      const auto after = system.Under(folder);
      ASSERT_EQ(after.size(), before[folder].size()) << folder;
      for (const auto& [p, node] : after) EXPECT_EQ(node.bytes, before[folder].at(p).bytes) << p;
    }
    EXPECT_FALSE(system.Has(kMaker));
    EXPECT_FALSE(system.Has(c.own + "xqmxqm.exe"));
  }
}

TEST(Uninstall, AnInstallFolderInsideTheMakersFolderKeepsWhatIsNotTheInstallers) {
  const std::string own = kMaker + "\\xqmxqm\\";
  FakeSystem system = Installed({}, own);
  system.AddFile(own + "watchlist.ini", "the user's");
  RunUninstall(system);
  EXPECT_EQ(system.ReadFile(own + "watchlist.ini"), "the user's");
  EXPECT_FALSE(system.Has(kMaker + "\\LumaroKestrin.lnk"));
  EXPECT_FALSE(system.Has(kMaker + "\\卸载程序.lnk"));
  EXPECT_TRUE(system.Has(kMaker));  // it still holds the install folder
}

TEST(Uninstall, CancelMissingLogAndEmptyLog) {
  FakeSystem cancelled = Installed();
  cancelled.answer = false;
  const auto before = cancelled.nodes.size();
  RunUninstall(cancelled);
  EXPECT_EQ(cancelled.nodes.size(), before);
  EXPECT_TRUE(cancelled.self_removals.empty());

  FakeSystem missing;
  missing.AddFile(kOwn + "UnInstall.exe");
  RunUninstall(missing);
  EXPECT_TRUE(missing.told_missing);
  EXPECT_EQ(missing.progress, 100);
  EXPECT_TRUE(missing.self_removals.empty());

  FakeSystem empty;
  empty.AddFile(kOwn + "UnInstall.exe");
  empty.AddFile(kOwn + "InsLog.log", "");
  RunUninstall(empty);
  EXPECT_FALSE(empty.told_missing);
  EXPECT_EQ(empty.progress, 0);  // ends at once
  EXPECT_TRUE(empty.Has(kOwn + "InsLog.log"));
}

TEST(DeleteTree, DeletesWhatItMayAndNeverFollowsALink) {
  FakeSystem system;
  const std::string tree = "C:\\tree";
  system.AddFile(tree + "\\archive.txt", "a", 0x20);
  system.AddFile(tree + "\\readonly.txt", "r", 0x21);
  system.AddFile(tree + "\\hidden system.txt", "h", 0x06);
  system.AddFile(tree + "\\sub\\deeper\\file.bin", "f", 0x20);
  system.AddFile(tree + "\\keep\\normal-only.txt", "n", 0x80);
  system.AddFile(tree + "\\keep\\temporary.txt", "t", 0x120);
  system.AddFile("C:\\elsewhere\\mine.txt", "mine");
  system.AddFolder(tree + "\\link to elsewhere", kAttributeDirectory | kAttributeReparsePoint);
  system.AddFile(tree + "\\file link", "l", 0x20 | kAttributeReparsePoint);
  DeleteTree(system, tree);
  std::set<std::string> left;
  for (const auto& [path, node] : system.Under(tree)) left.insert(path);
  EXPECT_EQ(left, (std::set<std::string>{tree, tree + "\\keep", tree + "\\keep\\normal-only.txt",
                                         tree + "\\keep\\temporary.txt"}));
  EXPECT_EQ(system.ReadFile("C:\\elsewhere\\mine.txt"), "mine");
  // With nothing kept, the folder goes too.
  DeleteTree(system, tree + "\\keep\\..\\sub");
  system.AddFolder("C:\\empty");
  DeleteTree(system, "C:\\empty\\");
  EXPECT_FALSE(system.Has("C:\\empty"));
}

}  // namespace
}  // namespace kestrin::uninstaller
