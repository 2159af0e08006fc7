// The uninstaller's run: asks, reads the install log from its own folder,
// deletes what the log lists that the installer made, removes the maker's
// start-menu folder, and when nothing but itself and the log is left in the
// install folder, those and the folder go too. What it needs from the
// system comes through UninstallHost, so the run itself runs anywhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "uninstaller/DeleteTree.h"

namespace kestrin::uninstaller {

class UninstallHost : public TreeHost {
 public:
  // "您确定要卸载Kestrin系统吗？": true on OK.
  virtual bool Confirm() = 0;
  // "文件缺失,无法完成卸载操作!".
  virtual void TellLogMissing() = 0;
  // The uninstaller's own program, its full path.
  virtual std::string OwnProgram() = 0;
  // The user's shell folders (empty when unknown).
  virtual std::string DesktopFolder() = 0;
  virtual std::string StartupFolder() = 0;
  virtual std::string ProgramsFolder() = 0;
  // The whole file; nullopt when it does not exist.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Once this program has ended, deletes its file `program` and then its
  // folder `folder` if that is empty (a running program cannot delete its
  // own file).
  virtual void RemoveSelfAfterExit(const std::string& program, const std::string& folder) = 0;
  virtual void SetProgress(int percent) = 0;
};

// Runs the whole uninstall; the caller then ends the process.
void RunUninstall(UninstallHost& host);

// The folder of a program's path, ending in "\".
std::string FolderOf(const std::string& program);

// Where a logged path that may be deleted lies: the folder it must really
// lie in, and its path below that folder ("." and ".." resolved).
struct Place {
  std::string folder;
  std::string relative;
  bool operator==(const Place&) const = default;
};

// Where a logged path may be deleted: a file inside `own_folder` (the
// folder: the install folder), or the client's shortcut "LumaroKestrin.lnk"
// in the desktop or Startup folder (the folder: that one) or in the maker's
// folder "Morvane软件" of the programs folder (the folder: the programs
// folder, so that the maker's folder must not be a link either). nullopt
// for anything else. Paths compare as PathParts.h says.
std::optional<Place> PlaceToDelete(const std::string& path, const std::string& own_folder,
                                   const std::string& desktop, const std::string& startup,
                                   const std::string& programs);
bool MayDelete(const std::string& path, const std::string& own_folder, const std::string& desktop,
               const std::string& startup, const std::string& programs);

// The maker's start-menu folder, when the logged path is the client's
// shortcut in it (the line the installer wrote, "." and ".." resolved): the
// programs folder's "Morvane软件". No other line names a folder to remove.
std::optional<std::string> MakerFolderOf(const std::string& path, const std::string& programs);

// Whether one of the two folders lies inside the other (or they are one).
bool Overlap(const std::string& a, const std::string& b);

}  // namespace kestrin::uninstaller
