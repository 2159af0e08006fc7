#include "installer/CopyStep.h"

#include <stdexcept>

#include "installer/Catalogue.h"
#include "installer/InstallLog.h"

namespace kestrin::installer {

const char* const kInstallLogName = "InsLog.log";

namespace {

std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The progress bar's beat after each file: full, then back to 30.
void Beat(CopyHost& host) {
  host.SetProgress(100);
  host.Pause(100);
  host.SetProgress(30);
  host.Pause(100);
}

}  // namespace

void RunCopyStep(const std::vector<std::string>& catalogue, const CopyChoices& choices,
                 CopyHost& host, std::string& main_exe_name) {
  host.SetProgress(10);
  host.Pause(10);
  host.StopTimer();  // the step runs once

  const std::string install_dir = InstallDirOf(choices.folder_text);
  if (!host.FolderExists(install_dir)) host.CreateFolders(install_dir);
  const std::string dir = Trimmed(install_dir);
  Beat(host);
  std::vector<std::string> log;

  for (size_t row = 0; row < catalogue.size(); ++row) {
    const std::string resource = ResourceName(row);
    const std::string file = FileNameOf(catalogue[row], resource);
    if (IsClientProgram(file)) main_exe_name = file;
    const std::optional<std::string> bytes = host.LoadPayload(resource);
    if (!bytes) {
      // The system's own network libraries are not delivered: the client
      // uses the system's.
      if (IsSystemLibraryRow(row)) continue;
      throw std::runtime_error("找不到安装资源 " + resource + " (" + file + ")。");
    }
    const std::string path = dir + file;
    host.WriteFile(path, *bytes);
    log.push_back(path);
    host.AddDetailLine(path);
    Beat(host);
  }
  host.SetProgress(100);
  host.Pause(100);
  host.EnableNext();

  const std::string client = install_dir + main_exe_name;
  auto logged = [&](const std::string& link) {
    if (Trimmed(link).size() > 1) log.push_back(link);
  };
  logged(host.CreateShortcut(client, kClientShortcut, kMakerFolder, ShortcutPlace::kPrograms));
  host.CreateShortcut(install_dir + "uninstall.exe", kUninstallShortcut, kMakerFolder,
                      ShortcutPlace::kPrograms);
  if (choices.desktop) {
    logged(host.CreateShortcut(client, kClientShortcut, "", ShortcutPlace::kDesktop));
  }
  if (choices.startup) {
    logged(host.CreateShortcut(client, kClientShortcut, "", ShortcutPlace::kStartup));
  }
  if (choices.toolbar) host.StartHidden(install_dir + "trevola.exe");
  host.WriteFile(install_dir + kInstallLogName, FormatInstallLog(log));

  host.ProcessMessages();
  host.StopTimer();  // again: the messages may have switched it on
  host.GoNext();
}

}  // namespace kestrin::installer
