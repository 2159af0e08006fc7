// The FileVersion text of an executable's version resource.
#pragma once

#include <string>

namespace kestrin {

// Empty text when the file has no version information or no FileVersion.
std::wstring GetFileVersion(const std::wstring& path);

}  // namespace kestrin
