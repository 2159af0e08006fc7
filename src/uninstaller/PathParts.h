// Paths as the uninstaller compares them: wide text (GBK is converted
// first, so that the second byte of a character, which may be 0x5C, is never
// taken for a separator), split at "\" and "/", "." and ".." resolved, each
// part compared without the case of the letters A-Z.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin::uninstaller {

// The parts of a path; empty when it has none, or when a ".." would leave
// its first part (the drive).
std::vector<std::wstring> PathParts(std::wstring_view path);
std::vector<std::wstring> PathParts(const std::string& gbk_path);

bool SamePart(std::wstring_view a, std::wstring_view b);

// Whether `inner` lies below `outer` (both as parts), at any depth.
bool Below(const std::vector<std::wstring>& inner, const std::vector<std::wstring>& outer);

// Whether `final_path`, the path the system gives for what it opened, is
// `folder_final`, the system's path of a folder, followed by exactly the
// parts of `relative`: what was opened is what the path below the folder
// names, reached through no link.
bool IsFinalPathOf(std::wstring_view final_path, std::wstring_view folder_final,
                   std::wstring_view relative);

}  // namespace kestrin::uninstaller
