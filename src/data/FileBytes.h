// A whole file's bytes.
#pragma once

#include <filesystem>
#include <string>

namespace kestrin {

// False when the file cannot be opened or read to its end.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

}  // namespace kestrin
