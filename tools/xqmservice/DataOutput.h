// A built data folder stored in the client's formats, whole or not at all,
// and only where the engine may write: a folder it made (it carries the
// engine's mark), or none yet. It is written into a new folder beside the
// output, then put in the output's place by one rename; a build that was
// cut off leaves the old folder in place, and the next build clears what
// it left.
#pragma once

#include <filesystem>
#include <functional>

#include "OutputFiles.h"
#include "service/Tables.h"

namespace kestrin::service {

// The file that marks a folder the engine made, and what it says.
inline constexpr char kOutputMark[] = ".xqmservice";

// The output's path as one folder's: absolute, without "." or ".." or a
// trailing separator. OutputError for a path that names no folder of its
// own ("/").
std::filesystem::path OutputPath(const std::filesystem::path& given);

// OutputError unless the folder is not there, or is a folder (not a link)
// that carries the mark. Nothing in it is touched.
void CheckOutputFolder(const std::filesystem::path& folder);

// The folder made with its mark (its parents too) when it is not there;
// checked as CheckOutputFolder does when it is.
void ClaimOutputFolder(const std::filesystem::path& folder);

// Whether a folder carries the mark.
bool IsMarkedFolder(const std::filesystem::path& folder);

// Writes the folder's files into `out` (made, or replaced whole).
// `between`, for the tests, runs after each file is written. On any failure
// `out` is as it was and nothing else is left behind.
void WriteDataFolder(const DataFolder& folder, const std::filesystem::path& out,
                     const std::function<void()>& between = {});

}  // namespace kestrin::service
