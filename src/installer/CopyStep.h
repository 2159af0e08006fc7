// The copy step of the installer's copy page: writes every payload resource
// into the install folder under its catalogue name, makes the shortcuts,
// starts the toolbar vendor's installer when it was chosen, and saves the
// install log. What it needs from the system and from the page comes
// through CopyHost, so the step itself runs anywhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "installer/ShortcutName.h"

namespace kestrin::installer {

struct CopyChoices {
  std::string folder_text;  // the folder page's path box
  bool desktop = true;      // "我的桌面"
  bool startup = false;     // "快速启动栏"
  bool toolbar = true;      // "安装Trevola工具栏"
};

class CopyHost {
 public:
  virtual ~CopyHost() = default;
  // The system. Failures throw (a std::exception whose text names the file
  // or resource, GBK), which ends the step there.
  virtual bool FolderExists(const std::string& path) = 0;
  virtual void CreateFolders(const std::string& path) = 0;  // failures are not reported
  // The bytes of a payload resource; nullopt when the program has none.
  virtual std::optional<std::string> LoadPayload(const std::string& name) = 0;
  virtual void WriteFile(const std::string& path, const std::string& bytes) = 0;
  // A shell-link shortcut; the path it was written to, empty when none was
  // attempted.
  virtual std::string CreateShortcut(const std::string& target, const std::string& name,
                                     const std::string& sub_folder, ShortcutPlace place) = 0;
  virtual void StartHidden(const std::string& path) = 0;
  virtual void Pause(int milliseconds) = 0;
  virtual void ProcessMessages() = 0;
  // The page.
  virtual void SetProgress(int percent) = 0;
  virtual void AddDetailLine(const std::string& line) = 0;
  virtual void EnableNext() = 0;
  virtual void StopTimer() = 0;
  virtual void GoNext() = 0;
};

// Runs the whole step. `main_exe_name` gets the client's file name as the
// catalogue spells it (MainExeName) once the step reaches its row.
void RunCopyStep(const std::vector<std::string>& catalogue, const CopyChoices& choices,
                 CopyHost& host, std::string& main_exe_name);

// The log's name in the install folder.
extern const char* const kInstallLogName;

}  // namespace kestrin::installer
