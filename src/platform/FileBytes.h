// A whole file's bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

// False when the file cannot be opened or read to its end.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

// Writes the whole file under a temporary name beside it, then renames it
// into place: readers see the old file or the new one, never a part, and a
// failure leaves the old file as it was (and no temporary file). Every
// writer of a whole file goes through here.
bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kestrin
