#include "uninstaller/UninstallRun.h"

#include "installer/InstallLog.h"
#include "installer/ShortcutName.h"
#include "platform/Gbk.h"
#include "uninstaller/PathParts.h"

namespace kestrin::uninstaller {

namespace {

using installer::kMakerFolder;
const char kLogName[] = "InsLog.log";

std::wstring ClientShortcut() {
  return GbkToWide(installer::ShortcutFileName(installer::kClientShortcut));
}

using Parts = std::vector<std::wstring>;

// Whether `path` is exactly `folder` + one more part named `name`.
bool DirectlyIn(const Parts& path, const Parts& folder, const std::wstring& name) {
  return path.size() == folder.size() + 1 && Below(path, folder) && SamePart(path.back(), name);
}

Parts WithPart(Parts parts, const std::wstring& part) {
  parts.push_back(part);
  return parts;
}

// The parts of `path` after the first `count`, joined by "\" (GBK).
std::string RelativeAfter(const Parts& path, size_t count) {
  std::wstring relative;
  for (size_t k = count; k < path.size(); ++k) {
    if (!relative.empty()) relative += L'\\';
    relative += path[k];
  }
  return WideToGbk(relative);
}

std::string WithoutEndSeparators(std::string folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace

std::string FolderOf(const std::string& program) {
  const size_t slash = program.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

std::optional<Place> PlaceToDelete(const std::string& path, const std::string& own_folder,
                                   const std::string& desktop, const std::string& startup,
                                   const std::string& programs) {
  const Parts parts = PathParts(path);
  if (parts.empty()) return std::nullopt;
  const Parts own = PathParts(own_folder);
  if (Below(parts, own)) return Place{own_folder, RelativeAfter(parts, own.size())};
  for (const std::string* folder : {&desktop, &startup}) {
    if (folder->empty()) continue;
    const Parts shell = PathParts(*folder);
    if (DirectlyIn(parts, shell, ClientShortcut())) {
      return Place{*folder, RelativeAfter(parts, shell.size())};
    }
  }
  if (programs.empty()) return std::nullopt;
  const Parts start_menu = PathParts(programs);
  if (!DirectlyIn(parts, WithPart(start_menu, GbkToWide(kMakerFolder)), ClientShortcut())) {
    return std::nullopt;
  }
  return Place{programs, RelativeAfter(parts, start_menu.size())};
}

bool MayDelete(const std::string& path, const std::string& own_folder, const std::string& desktop,
               const std::string& startup, const std::string& programs) {
  return PlaceToDelete(path, own_folder, desktop, startup, programs).has_value();
}

std::optional<std::string> MakerFolderOf(const std::string& path, const std::string& programs) {
  if (programs.empty() || PathParts(programs).empty()) return std::nullopt;
  if (!DirectlyIn(PathParts(path), WithPart(PathParts(programs), GbkToWide(kMakerFolder)),
                  ClientShortcut())) {
    return std::nullopt;
  }
  return WithoutEndSeparators(programs) + "\\" + kMakerFolder;
}

bool Overlap(const std::string& a, const std::string& b) {
  const Parts x = PathParts(a), y = PathParts(b);
  if (x.empty() || y.empty()) return true;  // unknown: take them for one
  if (x.size() == y.size()) return Below(WithPart(x, L"-"), y);
  return x.size() > y.size() ? Below(x, y) : Below(y, x);
}

namespace {

// The maker's start-menu folder goes with everything in it, unless the
// install folder lies inside it (or it inside the install folder): then
// only the two shortcuts of the installer go, and the folder if it is empty.
// Each removal lies below the programs folder, through no link.
void RemoveMakerFolder(UninstallHost& host, const std::string& programs, const std::string& own) {
  const std::string start_menu = WithoutEndSeparators(programs);
  if (!Overlap(start_menu + "\\" + kMakerFolder, own)) {
    return DeleteTree(host, start_menu, kMakerFolder);
  }
  for (const char* name : {installer::kClientShortcut, installer::kUninstallShortcut}) {
    host.RemoveWithin(start_menu,
                      std::string(kMakerFolder) + "\\" + installer::ShortcutFileName(name),
                      EntryKind::kFile);
  }
  // A link in its place, through which the install folder is reached, stays.
  const std::optional<uint32_t> attributes = host.AttributesOf(start_menu + "\\" + kMakerFolder);
  if (attributes && !(*attributes & kAttributeReparsePoint)) {
    host.RemoveWithin(start_menu, kMakerFolder, EntryKind::kFolder);
  }
}

// When the install folder holds nothing but the uninstaller and its log,
// both go, and the folder after them.
void RemoveInstallFolderIfOnlyOursIsLeft(UninstallHost& host, const std::string& program,
                                         const std::string& own) {
  const std::wstring own_name = GbkToWide(program.substr(own.size()));
  bool only_ours = true;
  for (const FolderEntry& entry : host.ListFolder(own)) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::wstring name = GbkToWide(entry.name);
    const bool ours = !(entry.attributes & (kAttributeDirectory | kAttributeReparsePoint)) &&
                      (SamePart(name, own_name) || SamePart(name, GbkToWide(kLogName)));
    if (!ours) only_ours = false;
  }
  if (!only_ours) return;
  host.RemoveWithin(own, kLogName, EntryKind::kFile);
  host.RemoveSelfAfterExit(program, own);
}

}  // namespace

void RunUninstall(UninstallHost& host) {
  if (!host.Confirm()) return;
  const std::string program = host.OwnProgram();
  const std::string own = FolderOf(program);
  const std::optional<std::string> log = host.ReadFile(own + kLogName);
  if (!log) {
    host.TellLogMissing();
    host.SetProgress(100);
    return;
  }
  const std::vector<std::string> lines = installer::ReadInstallLog(*log);
  if (lines.empty()) return;
  const std::string desktop = host.DesktopFolder(), startup = host.StartupFolder(),
                    programs = host.ProgramsFolder();
  bool maker = false;
  for (const std::string& line : lines) {
    // A line the installer did not write (a damaged or edited log) is left.
    const std::optional<Place> place = PlaceToDelete(line, own, desktop, startup, programs);
    if (!place) continue;
    host.RemoveWithin(place->folder, place->relative, EntryKind::kFile);
    if (!maker) maker = MakerFolderOf(line, programs).has_value();
  }
  if (maker) RemoveMakerFolder(host, programs, own);
  RemoveInstallFolderIfOnlyOursIsLeft(host, program, own);
  host.SetProgress(100);
}

}  // namespace kestrin::uninstaller
