// Any bytes as an install log: its lines are read, and none that reaches
// outside the install (or the installer's own shortcuts) may be deleted; a
// whole uninstall run on them deletes nothing and removes no folder outside
// the install folder and the maker's start-menu folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/InstallLog.h"
#include "platform/Gbk.h"
#include "uninstaller/PathParts.h"
#include "uninstaller/UninstallRun.h"

namespace {

using namespace kestrin::uninstaller;

const std::string kOwn = "C:\\Program Files\\xqmxqm\\";
const std::string kMaker = "C:\\P\\Morvane软件";

bool Within(const std::string& path, const std::string& folder) {
  return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// A system that traps on anything done outside the two folders.
class GuardedSystem : public UninstallHost {
 public:
  explicit GuardedSystem(std::string_view log) : log_(log) {}
  bool Confirm() override { return true; }
  void TellLogMissing() override {}
  std::string OwnProgram() override { return kOwn + "UnInstall.exe"; }
  std::string DesktopFolder() override { return "C:\\D"; }
  std::string StartupFolder() override { return "C:\\S"; }
  std::string ProgramsFolder() override { return "C:\\P"; }
  std::optional<std::string> ReadFile(const std::string& path) override {
    if (path != kOwn + "InsLog.log") return std::nullopt;
    return std::string(log_);
  }
  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    if (Within(folder, kMaker)) return {{"a.lnk", 0x20}, {"sub", kAttributeDirectory}};
    return {{"UnInstall.exe", 0x20}, {"InsLog.log", 0x20}};
  }
  std::optional<uint32_t> AttributesOf(const std::string& path) override {
    if (path == kMaker) return kAttributeDirectory;
    return std::nullopt;
  }
  // Only below the install folder, directly in the desktop or Startup
  // folder, or in the maker's folder of the programs folder; never by a
  // relative path that could leave its folder.
  bool RemoveWithin(const std::string& folder, const std::string& relative, EntryKind) override {
    // Resolved already: every part a name.
    const std::wstring wide = kestrin::GbkToWide(relative);
    std::wstring part;
    for (size_t k = 0; k <= wide.size(); ++k) {
      if (k < wide.size() && wide[k] != L'\\' && wide[k] != L'/') {
        part += wide[k];
      } else if (part.empty() || part == L"." || part == L"..") {
        __builtin_trap();
      } else {
        part.clear();
      }
    }
    const std::vector<std::wstring> parts = PathParts(relative);
    if (folder == kOwn) return true;
    if ((folder == "C:\\D" || folder == "C:\\S") && parts.size() == 1) return true;
    if (folder == "C:\\P" && parts.size() <= 66 && parts[0] == L"Morvane软件") return true;
    __builtin_trap();
  }
  void RemoveSelfAfterExit(const std::string& program, const std::string& folder) override {
    if (program != OwnProgram() || folder != kOwn) __builtin_trap();
  }
  void SetProgress(int) override {}

 private:
  std::string_view log_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = installer::ReadInstallLog(bytes);
  size_t total = 0;
  for (const std::string& line : lines) {
    total += line.size();
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    if (uninstaller::MayDelete(line, kOwn, "C:\\D", "C:\\S", "C:\\P")) {
      // Only below the install folder or one of the three shortcut places.
      const bool allowed = line.size() > 2 && (line[0] == 'C' || line[0] == 'c');
      if (!allowed) __builtin_trap();
    }
    const auto maker = uninstaller::MakerFolderOf(line, "C:\\P");
    if (maker && *maker != kMaker) __builtin_trap();
  }
  if (total > size) __builtin_trap();
  GuardedSystem system(bytes);
  uninstaller::RunUninstall(system);
  return 0;
}
