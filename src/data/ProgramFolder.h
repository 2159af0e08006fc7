// The program folder: every data, settings and state file of the client lives
// there and is found by its file name alone.
#pragma once

#include <filesystem>
#include <string_view>

namespace kestrin {

void SetProgramFolder(const std::filesystem::path& folder);
const std::filesystem::path& ProgramFolder();
// The program folder followed by a file name (ASCII names only).
std::filesystem::path ProgramFile(std::string_view name);

}  // namespace kestrin
