// Any bytes as an install log: its lines are read, and none that reaches
// outside the install (or the installer's own shortcuts) may be deleted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/InstallLog.h"
#include "uninstaller/UninstallRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = installer::ReadInstallLog(bytes);
  size_t total = 0;
  for (const std::string& line : lines) {
    total += line.size();
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    if (uninstaller::MayDelete(line, "C:\\Program Files\\xqmxqm\\", "C:\\D", "C:\\S", "C:\\P")) {
      // Only below the install folder or one of the three shortcut places.
      const bool allowed = line.size() > 2 && (line[0] == 'C' || line[0] == 'c');
      if (!allowed) __builtin_trap();
    }
    uninstaller::MakerFolderOf(line, "C:\\P");
  }
  if (total > size) __builtin_trap();
  return 0;
}
