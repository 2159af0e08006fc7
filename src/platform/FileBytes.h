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
// writer of a whole file goes through here. The temporary name is this
// writer's own ("NAME.<process>-<count>.part", created only when no such
// file exists), so writers at the same time never write into one file;
// which of them renames last wins, unless they hold the file's FileLock.
// What is at the path and is no file (a folder, a device such as /dev/full)
// is left as it is: false. On Windows the rename fails while another handle
// has the file open.
// (FileBytes_posix.cpp, FileBytes_win32.cpp.)
bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes);

// The temporary name of a writer: the process's id and the count of its
// writes.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& file, unsigned long process);

}  // namespace kestrin
