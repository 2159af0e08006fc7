// A built data folder stored in the client's formats, whole or not at all:
// written into a new folder beside the output, then put in its place.
#pragma once

#include <filesystem>
#include <functional>

#include "service/Tables.h"

namespace kestrin::service {

// Writes the folder's files into `out` (made or replaced). `between`, for
// the tests, runs after each file is written. On any failure `out` is as it
// was and nothing else is left behind.
void WriteDataFolder(const DataFolder& folder, const std::filesystem::path& out,
                     const std::function<void()>& between = {});

}  // namespace kestrin::service
