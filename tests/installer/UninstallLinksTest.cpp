// Links and lookalike paths against the uninstaller's run, on the fake and
// on this machine's own file system with real symbolic links: a link is
// removed itself or left, never followed; a line through a link deletes
// nothing; GBK's second bytes are no separators.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "FakeFiles.h"
#include "UninstallWorld.h"
#include "installer/InstallLog.h"

namespace kestrin::uninstaller {
namespace {

// An installation as the installer leaves it: the files, the start-menu
// folder with both shortcuts, the desktop shortcut, and the log listing the
// files, the client's two shortcuts and `extra` lines.
void Install(World& world, const std::string& own, const std::vector<std::string>& extra) {
  world.SetFolders(own + "UnInstall.exe", kDesktop, kStartup, kPrograms);
  std::vector<std::string> log;
  for (const char* name : {"config.ini", "xqmxqm.exe", "UnInstall.exe"}) {
    world.AddFile(own + name, "installed");
    log.push_back(world.At(own + name));
  }
  world.AddFile(kMaker + "\\LumaroKestrin.lnk", "shortcut");
  world.AddFile(kMaker + "\\卸载程序.lnk", "shortcut");
  world.AddFile(kDesktop + "\\LumaroKestrin.lnk", "shortcut");
  log.push_back(world.At(kMaker + "\\LumaroKestrin.lnk"));
  log.push_back(world.At(kDesktop + "\\LumaroKestrin.lnk"));
  for (const std::string& line : extra) log.push_back(world.At(line));
  world.AddFile(own + "InsLog.log", installer::FormatInstallLog(log));
}

const std::string kMine = "C:\\users\\u\\Documents\\mine";
const std::string kElsewhere = "C:\\elsewhere";

struct LinkCase {
  const char* name;
  std::string own;                          // the install folder
  std::vector<std::string> lines;           // more lines of the log
  std::function<bool(World&)> set_up;       // after the install; false: no link could be made
  std::map<std::string, std::string> kept;  // files that stay, with their bytes
  // What goes where the system removes a link itself, and stays where it
  // cannot: the links, and what holds them.
  std::vector<std::string> links;
  std::vector<std::string> gone;  // what goes on every system
};

std::vector<LinkCase> Cases() {
  const std::string own = kOwn;
  const std::string gbk_own = "C:\\Kes淺\\";  // 淺 is 0x9C 0x5C in GBK
  return {
      {"the maker's start-menu folder is a link to a folder of the user's",
       own,
       {},
       [](World& w) {
         w.AddFile(kMine + "\\keep.txt", "mine");
         w.AddFile(kMine + "\\LumaroKestrin.lnk", "the user's own");
         w.AddFile(kMine + "\\卸载程序.lnk", "the user's own");
         w.Remove(kMaker);
         return w.AddLink(kMaker, kMine);
       },
       {{kMine + "\\keep.txt", "mine"},
        {kMine + "\\LumaroKestrin.lnk", "the user's own"},
        {kMine + "\\卸载程序.lnk", "the user's own"}},
       {kMaker},
       {own + "config.ini", kDesktop + "\\LumaroKestrin.lnk"}},
      {"a line through a link inside the install folder",
       own,
       {own + "j\\secret.txt", own + "k\\data.bin"},
       [own](World& w) {
         w.AddFile(kElsewhere + "\\secret.txt", "secret");
         w.AddFile(own + "data\\data.bin", "the client's");
         // One leads out of the install folder, one to another folder in it:
         // a line deletes what it names, through no link.
         return w.AddLink(own + "j", kElsewhere) && w.AddLink(own + "k", own + "data");
       },
       {{kElsewhere + "\\secret.txt", "secret"}, {own + "data\\data.bin", "the client's"}},
       {},
       {own + "config.ini", own + "xqmxqm.exe", kMaker}},
      {"links inside the maker's start-menu folder",
       own,
       {},
       [](World& w) {
         // A read-only file of the user's in it goes, as any other.
         w.AddFile(kMaker + "\\read-only.txt", "the user's");
         w.MakeReadOnly(kMaker + "\\read-only.txt");
         w.AddFile(kElsewhere + "\\mine.txt", "mine");
         w.AddFile(kElsewhere + "\\file.txt", "file");
         return w.AddLink(kMaker + "\\linked", kElsewhere) &&
                w.AddLink(kMaker + "\\file link", kElsewhere + "\\file.txt");
       },
       {{kElsewhere + "\\mine.txt", "mine"}, {kElsewhere + "\\file.txt", "file"}},
       {kMaker + "\\linked", kMaker + "\\file link", kMaker},
       {kMaker + "\\LumaroKestrin.lnk", kMaker + "\\卸载程序.lnk", kMaker + "\\read-only.txt"}},
      {"the desktop shortcut is a link to a file of the user's",
       own,
       {},
       [](World& w) {
         w.AddFile(kMine + "\\report.doc", "report");
         w.Remove(kDesktop + "\\LumaroKestrin.lnk");
         return w.AddLink(kDesktop + "\\LumaroKestrin.lnk", kMine + "\\report.doc");
       },
       {{kMine + "\\report.doc", "report"}},
       {kDesktop + "\\LumaroKestrin.lnk"},
       {own + "config.ini", kMaker}},
      {"an install folder whose name ends in a character with a second byte 0x5C",
       gbk_own,
       {"C:\\Kes淺evil.txt", "C:\\Kes淺other\\x.txt"},
       [gbk_own](World& w) {
         w.AddFile("C:\\Kes淺evil.txt", "a neighbour");
         w.AddFile("C:\\Kes淺other\\x.txt", "a neighbour's");
         w.AddFile(gbk_own + "evil.txt", "the user's");
         w.AddFile(gbk_own + "other\\x.txt", "the user's");
         return true;
       },
       {{"C:\\Kes淺evil.txt", "a neighbour"},
        {"C:\\Kes淺other\\x.txt", "a neighbour's"},
        {gbk_own + "evil.txt", "the user's"},
        {gbk_own + "other\\x.txt", "the user's"}},
       {},
       {gbk_own + "config.ini", gbk_own + "xqmxqm.exe", kMaker}},
  };
}

void RunCases(const std::function<std::unique_ptr<World>()>& make) {
  for (const LinkCase& c : Cases()) {
    const std::unique_ptr<World> world = make();
    SCOPED_TRACE(std::string(world->name()) + ": " + c.name);
    Install(*world, c.own, c.lines);
    ASSERT_TRUE(c.set_up(*world)) << "no link could be made";
    RunUninstall(world->host());
    for (const auto& [path, bytes] : c.kept) EXPECT_EQ(world->Read(path), bytes) << path;
    for (const std::string& path : c.gone) EXPECT_FALSE(world->Exists(path)) << path;
    for (const std::string& link : c.links) {
      // Where the system cannot remove a link itself, it stays as it was.
      EXPECT_EQ(world->Exists(link), !world->RemovesLinks()) << link;
    }
  }
}

TEST(UninstallLinks, OnTheFake) {
  RunCases(MakeFakeWorld);
}

TEST(UninstallLinks, OnThisSystemsFilesWithRealLinks) {
  RunCases(MakeSystemWorld);
}

}  // namespace
}  // namespace kestrin::uninstaller
