// The names of the installer's shell-link shortcuts.
#pragma once

#include <string>
#include <string_view>

namespace kestrin::installer {

// The display name: `name` when it is not empty, else the file-name part of
// the target.
std::string ShortcutDisplayName(std::string_view name, std::string_view target);

// The shortcut's file name: the display name with the part from its last
// dot replaced by ".lnk" (".lnk" appended when it has no dot).
std::string ShortcutFileName(std::string_view display_name);

// Where a shortcut goes (the per-user "Shell Folders" value it names).
enum class ShortcutPlace { kDesktop = 0, kPrograms = 2, kStartup = 3 };
const char* ShellFolderValueName(ShortcutPlace place);

// The maker's start-menu folder and the shortcuts' names.
extern const char* const kMakerFolder;        // "Morvane软件"
extern const char* const kClientShortcut;     // "LumaroKestrin"
extern const char* const kUninstallShortcut;  // "卸载程序"

}  // namespace kestrin::installer
