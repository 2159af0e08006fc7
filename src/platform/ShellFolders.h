// The user's shell folders as the per-user "Shell Folders" registry key
// holds them ("Desktop", "Programs", "Startup", ...), GBK; empty when the
// key or the value is missing (Windows).
#pragma once

#include <string>

namespace kestrin {

std::string UserShellFolder(const char* value_name);

}  // namespace kestrin
