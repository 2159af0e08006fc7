// The uninstaller's run: asks, reads the install log from its own folder,
// deletes what the log lists that the installer made, and removes the
// maker's start-menu folder. What it needs from the system comes through
// UninstallHost, so the run itself runs anywhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrin::uninstaller {

class UninstallHost {
 public:
  virtual ~UninstallHost() = default;
  // "您确定要卸载Kestrin系统吗？": true on OK.
  virtual bool Confirm() = 0;
  // "文件缺失,无法完成卸载操作!".
  virtual void TellLogMissing() = 0;
  // The folder of the uninstaller's own program, ending in "\".
  virtual std::string OwnFolder() = 0;
  // The user's shell folders (empty when unknown).
  virtual std::string DesktopFolder() = 0;
  virtual std::string StartupFolder() = 0;
  virtual std::string ProgramsFolder() = 0;
  // The whole file; nullopt when it does not exist.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual void DeleteFile(const std::string& path) = 0;  // failures ignored
  virtual void DelTree(const std::string& folder) = 0;
  virtual void SetProgress(int percent) = 0;
};

// Runs the whole uninstall; the caller then ends the process.
void RunUninstall(UninstallHost& host);

// Whether a logged path may be deleted: a file inside `own_folder`, or the
// client's shortcut "LumaroKestrin.lnk" in the desktop or Startup folder or
// in the maker's folder "Morvane软件" of the programs folder. Paths compare
// without letter case, after "." and ".." are resolved.
bool MayDelete(const std::string& path, const std::string& own_folder, const std::string& desktop,
               const std::string& startup, const std::string& programs);

// The maker's start-menu folder a logged path names, or nothing: the folder
// up to the marker "程序\Morvane软件" when the line holds it, else the
// parent folder named "Morvane软件" of the client's start-menu shortcut.
std::optional<std::string> MakerFolderOf(const std::string& path, const std::string& programs);

}  // namespace kestrin::uninstaller
