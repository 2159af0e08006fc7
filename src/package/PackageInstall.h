// What the data package does when it is started: it checks every file it
// carries, writes each beside its data file under a temporary name, then
// replaces the data files all at once. On any failure every data file is
// as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "package/DataPackage.h"

namespace kestrin {

enum class InstallResult {
  kInstalled = 0,
  kDamaged = 2,      // the package or one of its files is not whole
  kNotWritten = 3,   // a new file could not be written (a full disk)
  kNotReplaced = 4,  // a data file could not be replaced (locked, read-only)
};

// Moves a file to another name in the same folder; `error` is set on
// failure (std::filesystem::rename's contract).
using RenameFunction = std::function<void(const std::filesystem::path& from,
                                          const std::filesystem::path& to, std::error_code& error)>;

// Installs the files of a package (its whole bytes) into `folder`. The
// package's signature is not checked here: the client checked it before it
// started the package. `error` gets what went wrong. `rename` moves files
// (std::filesystem::rename when empty).
InstallResult InstallPackageFiles(std::string_view package, const std::filesystem::path& folder,
                                  const Sha256Function& sha256, std::string& error,
                                  const RenameFunction& rename = {});

}  // namespace kestrin
