#include "installer/ShortcutName.h"

namespace kestrin::installer {

const char* const kMakerFolder = "Morvane软件";
const char* const kClientShortcut = "LumaroKestrin";
const char* const kUninstallShortcut = "卸载程序";

std::string ShortcutDisplayName(std::string_view name, std::string_view target) {
  if (!name.empty()) return std::string(name);
  const size_t slash = target.find_last_of("\\/:");
  return std::string(slash == std::string_view::npos ? target : target.substr(slash + 1));
}

std::string ShortcutFileName(std::string_view display_name) {
  const size_t dot = display_name.rfind('.');
  return std::string(display_name.substr(0, dot)) + ".lnk";
}

const char* ShellFolderValueName(ShortcutPlace place) {
  switch (place) {
    case ShortcutPlace::kDesktop:
      return "Desktop";
    case ShortcutPlace::kPrograms:
      return "Programs";
    case ShortcutPlace::kStartup:
      return "Startup";
  }
  return "";
}

}  // namespace kestrin::installer
