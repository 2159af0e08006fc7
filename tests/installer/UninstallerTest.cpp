// The uninstaller's run with the system played by a fake: what it deletes,
// and what a damaged log cannot make it delete.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "installer/InstallLog.h"
#include "uninstaller/UninstallRun.h"

namespace kestrin::uninstaller {
namespace {

const std::string kOwn = "C:\\Program Files\\xqmxqm\\";
const std::string kDesktop = "C:\\users\\u\\Desktop";
const std::string kStartup = "C:\\users\\u\\Start Menu\\Programs\\Startup";
const std::string kPrograms = "C:\\users\\u\\Start Menu\\Programs";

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
      {kPrograms + "\\Morvane软件\\LumaroKestrin.lnk", true},
      {kPrograms + "\\Other\\LumaroKestrin.lnk", false},
      {kPrograms + "\\LumaroKestrin.lnk", false},
      {"", false},
      {"..\\..\\x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayDelete(c.path, kOwn, kDesktop, kStartup, kPrograms), c.may) << c.path;
  }
}

TEST(UninstallPaths, TheMakersFolderIsFoundWhateverTheProgramsFolderIsCalled) {
  EXPECT_EQ(MakerFolderOf(kPrograms + "\\Morvane软件\\LumaroKestrin.lnk", kPrograms),
            kPrograms + "\\Morvane软件");
  EXPECT_EQ(MakerFolderOf("C:\\开始菜单\\程序\\Morvane软件\\LumaroKestrin.lnk", ""),
            "C:\\开始菜单\\程序\\Morvane软件");
  EXPECT_EQ(MakerFolderOf(kDesktop + "\\LumaroKestrin.lnk", kPrograms), std::nullopt);
  EXPECT_EQ(MakerFolderOf(kOwn + "xqmxqm.exe", kPrograms), std::nullopt);
}

class FakeSystem : public UninstallHost {
 public:
  bool answer = true;
  bool told_missing = false;
  std::map<std::string, std::string> files;
  std::vector<std::string> deleted, trees;
  int progress = 0;

  bool Confirm() override { return answer; }
  void TellLogMissing() override { told_missing = true; }
  std::string OwnFolder() override { return kOwn; }
  std::string DesktopFolder() override { return kDesktop; }
  std::string StartupFolder() override { return kStartup; }
  std::string ProgramsFolder() override { return kPrograms; }
  std::optional<std::string> ReadFile(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  void DeleteFile(const std::string& path) override {
    files.erase(path);
    deleted.push_back(path);
  }
  void DelTree(const std::string& folder) override {
    trees.push_back(folder);
    for (auto it = files.begin(); it != files.end();) {
      it = it->first.rfind(folder + "\\", 0) == 0 ? files.erase(it) : std::next(it);
    }
  }
  void SetProgress(int percent) override { progress = percent; }
};

FakeSystem Installed(const std::vector<std::string>& extra_log_lines = {}) {
  FakeSystem system;
  std::vector<std::string> log;
  for (const char* name : {"config.ini", "xqmxqm.exe", "UnInstall.exe"}) {
    system.files[kOwn + name] = "x";
    log.push_back(kOwn + name);
  }
  const std::string maker = kPrograms + "\\Morvane软件";
  system.files[maker + "\\LumaroKestrin.lnk"] = "l";
  system.files[maker + "\\卸载程序.lnk"] = "l";
  system.files[kDesktop + "\\LumaroKestrin.lnk"] = "l";
  log.push_back(maker + "\\LumaroKestrin.lnk");
  log.push_back(kDesktop + "\\LumaroKestrin.lnk");
  for (const auto& line : extra_log_lines) log.push_back(line);
  system.files[kOwn + "InsLog.log"] = installer::FormatInstallLog(log);
  return system;
}

TEST(Uninstall, RemovesWhatTheLogListsAndTheMakersFolder) {
  FakeSystem system = Installed();
  system.files[kOwn + "settings.ini"] = "made later by the client";
  RunUninstall(system);
  std::set<std::string> left;
  for (const auto& [path, bytes] : system.files) left.insert(path);
  EXPECT_EQ(left, (std::set<std::string>{kOwn + "InsLog.log", kOwn + "settings.ini"}));
  EXPECT_EQ(system.trees, std::vector<std::string>{kPrograms + "\\Morvane软件"});
  EXPECT_EQ(system.progress, 100);
  // A second run finds nothing to delete.
  system.deleted.clear();
  RunUninstall(system);
  EXPECT_TRUE(system.deleted.empty());
}

TEST(Uninstall, ATamperedLineOutsideTheInstallIsLeftAlone) {
  FakeSystem system = Installed({"C:\\users\\u\\Documents\\thesis.doc", kOwn + "..\\..\\boot.ini",
                                 "D:\\data\\程序\\Morvane软件\\x"});
  system.files["C:\\users\\u\\Documents\\thesis.doc"] = "precious";
  system.files["C:\\boot.ini"] = "precious";
  system.files["D:\\data\\程序\\Morvane软件\\x"] = "precious";
  system.files["D:\\data\\程序\\Morvane软件\\y"] = "precious";
  RunUninstall(system);
  EXPECT_EQ(system.files.count("C:\\users\\u\\Documents\\thesis.doc"), 1u);
  EXPECT_EQ(system.files.count("C:\\boot.ini"), 1u);
  EXPECT_EQ(system.files.count("D:\\data\\程序\\Morvane软件\\x"), 1u);
  EXPECT_EQ(system.files.count("D:\\data\\程序\\Morvane软件\\y"), 1u);
  EXPECT_EQ(system.trees, std::vector<std::string>{kPrograms + "\\Morvane软件"});
}

TEST(Uninstall, CancelMissingLogAndEmptyLog) {
  FakeSystem cancelled = Installed();
  cancelled.answer = false;
  const auto before = cancelled.files;
  RunUninstall(cancelled);
  EXPECT_EQ(cancelled.files, before);

  FakeSystem missing;
  RunUninstall(missing);
  EXPECT_TRUE(missing.told_missing);
  EXPECT_EQ(missing.progress, 100);

  FakeSystem empty;
  empty.files[kOwn + "InsLog.log"] = "";
  RunUninstall(empty);
  EXPECT_FALSE(empty.told_missing);
  EXPECT_EQ(empty.progress, 0);  // ends at once
}

}  // namespace
}  // namespace kestrin::uninstaller
