// The uninstaller's run with the file system played by a fake: what it
// deletes, and what a damaged or tampered log cannot make it delete; the
// path rules it decides with.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FakeFiles.h"
#include "installer/InstallLog.h"
#include "platform/Gbk.h"
#include "uninstaller/DeleteTree.h"
#include "uninstaller/PathParts.h"
#include "uninstaller/UninstallRun.h"

namespace kestrin::uninstaller {

void PrintTo(const Place& place, std::ostream* out) {
  *out << "{" << GbkToUtf8(place.folder) << ", " << GbkToUtf8(place.relative) << "}";
}

namespace {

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

TEST(UninstallPaths, GbkPathsCompareAsCharactersNotBytes) {
  // 淺 is 0x9C 0x5C in GBK: its second byte is the code of "\".
  const std::string own = "C:\\Kes淺\\";
  const struct {
    std::string path;
    bool may;
  } cases[] = {
      {"C:\\Kes淺evil.txt", false},
      {"C:\\Kes淺other\\x.txt", false},
      {"C:\\Kes淺", false},
      {"C:\\Kes淺\\evil.txt", true},
      {"C:\\KES淺\\config.ini", true},
      {"C:\\Kes淺\\sub\\..\\淺.txt", true},
      {"C:\\Kes淺\\..\\Kes淺evil.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayDelete(c.path, own, kDesktop, kStartup, kPrograms), c.may) << c.path;
  }
  EXPECT_EQ(PathParts(std::string("C:\\Kes淺evil.txt")),
            (std::vector<std::wstring>{L"C:", L"Kes淺evil.txt"}));
}

TEST(UninstallPaths, EachLineLiesInTheFolderItMustReallyLieIn) {
  const struct {
    std::string line;
    std::optional<Place> place;
  } cases[] = {
      {kOwn + "config.ini", Place{kOwn, "config.ini"}},
      {kOwn + "sub\\..\\config.ini", Place{kOwn, "config.ini"}},
      {kOwn + "sub\\file.bin", Place{kOwn, "sub\\file.bin"}},
      {"c:\\PROGRAM FILES\\XQMXQM\\config.ini", Place{kOwn, "config.ini"}},
      {kDesktop + "\\LumaroKestrin.lnk", Place{kDesktop, "LumaroKestrin.lnk"}},
      {kStartup + "\\lumarokestrin.LNK", Place{kStartup, "lumarokestrin.LNK"}},
      // The maker's folder is part of the path below the programs folder: it
      // must not be a link either.
      {kMaker + "\\LumaroKestrin.lnk", Place{kPrograms, "Morvane软件\\LumaroKestrin.lnk"}},
      {kDesktop + "\\Other.lnk", std::nullopt},
      {kOwn, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceToDelete(c.line, kOwn, kDesktop, kStartup, kPrograms), c.place) << c.line;
  }
}

TEST(UninstallPaths, AFinalPathMustBeTheFoldersFollowedByTheRelativePath) {
  const struct {
    std::wstring found, folder, relative;
    bool is;
  } cases[] = {
      {L"\\\\?\\C:\\a\\b\\c.txt", L"\\\\?\\C:\\a", L"b\\c.txt", true},
      {L"\\\\?\\C:\\A\\B\\C.TXT", L"\\\\?\\C:\\a", L"b\\c.txt", true},
      {L"/tmp/r/C/淺/x", L"/tmp/r/C", L"淺\\x", true},
      // A link on the way: the final path is another one.
      {L"\\\\?\\C:\\elsewhere\\c.txt", L"\\\\?\\C:\\a", L"b\\c.txt", false},
      {L"\\\\?\\C:\\a\\d\\c.txt", L"\\\\?\\C:\\a", L"b\\c.txt", false},
      {L"\\\\?\\C:\\a\\c.txt", L"\\\\?\\C:\\a", L"b\\c.txt", false},
      {L"\\\\?\\C:\\a\\b\\c.txt\\d", L"\\\\?\\C:\\a", L"b\\c.txt", false},
      {L"\\\\?\\C:\\a", L"\\\\?\\C:\\a", L"", false},
      {L"\\\\?\\C:\\x", L"\\\\?\\C:\\a", L"..\\x", false},
      {L"\\\\?\\D:\\a\\b", L"\\\\?\\C:\\a", L"b", false},
      {L"\\\\?\\C:\\a\\b", L"", L"b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFinalPathOf(c.found, c.folder, c.relative), c.is) << WideToGbk(c.found);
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

// DeleteTree on its own, with a host that checks final paths and with one
// that trusts the path it is given: either way it never enters a link.
TEST(DeleteTree, DeletesWhatItMayAndNeverFollowsALink) {
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check ? "a host that checks" : "a host that trusts the path");
    FakeSystem system;
    system.check_final_paths = check;
    const std::string tree = "C:\\tree";
    system.AddFile(tree + "\\archive.txt", "a", 0x20);
    system.AddFile(tree + "\\readonly.txt", "r", 0x21);
    system.AddFile(tree + "\\hidden system.txt", "h", 0x06);
    system.AddFile(tree + "\\sub\\deeper\\file.bin", "f", 0x20);
    system.AddFile(tree + "\\keep\\normal-only.txt", "n", 0x80);
    system.AddFile(tree + "\\keep\\temporary.txt", "t", 0x120);
    system.AddFile("C:\\elsewhere\\mine.txt", "mine");
    system.AddFile("C:\\elsewhere\\sub\\deeper.txt", "deeper");
    system.AddLink(tree + "\\link to elsewhere", "C:\\elsewhere");
    system.AddLink(tree + "\\sub\\file link", "C:\\elsewhere\\mine.txt");
    DeleteTree(system, "C:", "tree");
    std::set<std::string> left;
    for (const auto& [path, node] : system.Under(tree)) left.insert(path);
    EXPECT_EQ(left, (std::set<std::string>{tree, tree + "\\keep", tree + "\\keep\\normal-only.txt",
                                           tree + "\\keep\\temporary.txt"}));
    EXPECT_EQ(system.ReadFile("C:\\elsewhere\\mine.txt"), "mine");
    EXPECT_EQ(system.ReadFile("C:\\elsewhere\\sub\\deeper.txt"), "deeper");
    for (const std::string& listed : system.listed) {
      EXPECT_EQ(listed.find("link"), std::string::npos) << listed;
    }
    // With nothing kept, the folder goes too.
    DeleteTree(system, "C:\\tree\\", "sub");
    system.AddFolder("C:\\empty");
    DeleteTree(system, "C:\\", "empty\\");
    EXPECT_FALSE(system.Has("C:\\empty"));
  }
}

TEST(DeleteTree, ALinkInTheFoldersPlaceIsRemovedNeverEntered) {
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check ? "a host that checks" : "a host that trusts the path");
    FakeSystem system;
    system.check_final_paths = check;
    system.AddFile("C:\\elsewhere\\mine.txt", "mine");
    system.AddFile("C:\\elsewhere\\LumaroKestrin.lnk", "the user's");
    system.AddLink("C:\\menu\\maker", "C:\\elsewhere");
    // The fake lists a link as the system does: what it points at.
    EXPECT_EQ(system.ListFolder("C:\\menu\\maker").size(), 4u);
    system.listed.clear();
    DeleteTree(system, "C:\\menu", "maker");
    EXPECT_FALSE(system.Has("C:\\menu\\maker"));
    EXPECT_EQ(system.ReadFile("C:\\elsewhere\\mine.txt"), "mine");
    EXPECT_EQ(system.ReadFile("C:\\elsewhere\\LumaroKestrin.lnk"), "the user's");
    EXPECT_TRUE(system.listed.empty());
    // A file's link in the folder's place is no folder: it stays.
    system.AddLink("C:\\menu\\file", "C:\\elsewhere\\mine.txt");
    DeleteTree(system, "C:\\menu", "file");
    EXPECT_TRUE(system.Has("C:\\menu\\file"));
    EXPECT_EQ(system.ReadFile("C:\\elsewhere\\mine.txt"), "mine");
  }
}

}  // namespace
}  // namespace kestrin::uninstaller
