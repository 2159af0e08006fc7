#include "uninstaller/UninstallRun.h"

#include "installer/InstallLog.h"
#include "installer/ShortcutName.h"

namespace kestrin::uninstaller {

namespace {

constexpr const char* kMarker = "程序\\Morvane软件";
using installer::kMakerFolder;
const std::string kClientShortcut = installer::ShortcutFileName(installer::kClientShortcut);

// Path parts, "." and ".." resolved, separators "\" or "/"; a part "..."
// that cannot be resolved makes the path unusable (empty result).
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
      // nothing
    } else if (part == "..") {
      if (parts.size() <= 1) return false;  // above the drive
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!flush()) return {};
    } else {
      part.push_back(c);
    }
  }
  if (!flush()) return {};
  return parts;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool SamePart(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (Lower(a[k]) != Lower(b[k])) return false;
  }
  return true;
}

// Whether `inner` lies below `outer` (both as parts), at any depth.
bool Below(const std::vector<std::string>& inner, const std::vector<std::string>& outer) {
  if (outer.empty() || inner.size() <= outer.size()) return false;
  for (size_t k = 0; k < outer.size(); ++k) {
    if (!SamePart(inner[k], outer[k])) return false;
  }
  return true;
}

// Whether `path` is exactly `folder` + one more part named `name`.
bool DirectlyIn(const std::vector<std::string>& path, const std::vector<std::string>& folder,
                const std::string& name) {
  return path.size() == folder.size() + 1 && Below(path, folder) && SamePart(path.back(), name);
}

std::vector<std::string> WithPart(std::vector<std::string> parts, const std::string& part) {
  parts.push_back(part);
  return parts;
}

}  // namespace

bool MayDelete(const std::string& path, const std::string& own_folder, const std::string& desktop,
               const std::string& startup, const std::string& programs) {
  const std::vector<std::string> parts = Parts(path);
  if (parts.empty()) return false;
  if (Below(parts, Parts(own_folder))) return true;
  for (const std::string* folder : {&desktop, &startup}) {
    if (!folder->empty() && DirectlyIn(parts, Parts(*folder), kClientShortcut)) return true;
  }
  return !programs.empty() &&
         DirectlyIn(parts, WithPart(Parts(programs), kMakerFolder), kClientShortcut);
}

std::optional<std::string> MakerFolderOf(const std::string& path, const std::string& programs) {
  const size_t marker = path.find(kMarker);
  if (marker != std::string::npos) return path.substr(0, marker + std::string(kMarker).size());
  const std::vector<std::string> parts = Parts(path);
  if (!programs.empty() &&
      DirectlyIn(parts, WithPart(Parts(programs), kMakerFolder), kClientShortcut)) {
    return path.substr(0, path.find_last_of("\\/"));
  }
  return std::nullopt;
}

void RunUninstall(UninstallHost& host) {
  if (!host.Confirm()) return;
  const std::string own = host.OwnFolder();
  const std::optional<std::string> log = host.ReadFile(own + "InsLog.log");
  if (!log) {
    host.TellLogMissing();
    host.SetProgress(100);
    return;
  }
  const std::vector<std::string> lines = installer::ReadInstallLog(*log);
  if (lines.empty()) return;
  const std::string desktop = host.DesktopFolder(), startup = host.StartupFolder(),
                    programs = host.ProgramsFolder();
  for (const std::string& line : lines) {
    // A line the installer did not write (a damaged or edited log) is left.
    if (!MayDelete(line, own, desktop, startup, programs)) continue;
    if (host.FileExists(line)) host.DeleteFile(line);
    if (const std::optional<std::string> folder = MakerFolderOf(line, programs)) {
      host.DelTree(*folder);
    }
  }
  host.SetProgress(100);
}

}  // namespace kestrin::uninstaller
