#include "uninstaller/UninstallRun.h"

#include "installer/InstallLog.h"
#include "installer/ShortcutName.h"

namespace kestrin::uninstaller {

namespace {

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

std::string FolderOf(const std::string& program) {
  const size_t slash = program.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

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
  if (programs.empty() || Parts(programs).empty()) return std::nullopt;
  if (!DirectlyIn(Parts(path), WithPart(Parts(programs), kMakerFolder), kClientShortcut)) {
    return std::nullopt;
  }
  std::string folder = programs;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder + "\\" + kMakerFolder;
}

bool Overlap(const std::string& a, const std::string& b) {
  const std::vector<std::string> x = Parts(a), y = Parts(b);
  if (x.empty() || y.empty()) return true;  // unknown: take them for one
  if (x.size() == y.size()) return Below(WithPart(x, "-"), y);
  return x.size() > y.size() ? Below(x, y) : Below(y, x);
}

namespace {

// The maker's start-menu folder goes with everything in it, unless the
// install folder lies inside it (or it inside the install folder): then
// only the two shortcuts of the installer go, and the folder if it is empty.
void RemoveMakerFolder(UninstallHost& host, const std::string& maker, const std::string& own) {
  if (!Overlap(maker, own)) return DeleteTree(host, maker);
  for (const char* name : {installer::kClientShortcut, installer::kUninstallShortcut}) {
    host.DeleteFile(maker + "\\" + installer::ShortcutFileName(name));
  }
  host.RemoveFolder(maker);
}

// When the install folder holds nothing but the uninstaller and its log,
// both go, and the folder after them.
void RemoveInstallFolderIfOnlyOursIsLeft(UninstallHost& host, const std::string& program,
                                         const std::string& own) {
  const std::string own_name = program.substr(own.size());
  const std::string log_name = "InsLog.log";
  bool only_ours = true;
  for (const FolderEntry& entry : host.ListFolder(own)) {
    if (entry.name == "." || entry.name == "..") continue;
    const bool ours = !(entry.attributes & kAttributeDirectory) &&
                      (SamePart(entry.name, own_name) || SamePart(entry.name, log_name));
    if (!ours) only_ours = false;
  }
  if (!only_ours) return;
  host.DeleteFile(own + log_name);
  host.RemoveSelfAfterExit(program, own);
}

}  // namespace

void RunUninstall(UninstallHost& host) {
  if (!host.Confirm()) return;
  const std::string program = host.OwnProgram();
  const std::string own = FolderOf(program);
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
  std::optional<std::string> maker;
  for (const std::string& line : lines) {
    // A line the installer did not write (a damaged or edited log) is left.
    if (!MayDelete(line, own, desktop, startup, programs)) continue;
    if (host.FileExists(line)) host.DeleteFile(line);
    if (!maker) maker = MakerFolderOf(line, programs);
  }
  if (maker) RemoveMakerFolder(host, *maker, own);
  RemoveInstallFolderIfOnlyOursIsLeft(host, program, own);
  host.SetProgress(100);
}

}  // namespace kestrin::uninstaller
