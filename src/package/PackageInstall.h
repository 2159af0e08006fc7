// What the data package does when it is started: it unpacks and checks each
// file it carries, writes it beside its data file under a temporary name,
// then replaces the data files all at once. On any failure every data file
// is as it was.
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
  kOtherBase = 5,    // a differential package whose base is not the user's file
};

// The folder the files go into, by their names (ASCII: the manifest allows
// no other). The package's program gives one made of the system's own
// calls, the tests and the tools one of the standard library's.
class InstallFolder {
 public:
  virtual ~InstallFolder() = default;
  // Writes a whole file (under another name first, then renamed); false,
  // with no file left, on failure.
  virtual bool WriteWhole(const std::string& name, std::string_view bytes) = 0;
  // Reads a whole file; false when it is missing or cannot be read.
  virtual bool ReadWhole(const std::string& name, std::string& bytes) = 0;
  virtual bool Exists(const std::string& name) = 0;
  // Gives a file another name; false, with `error` set, on failure.
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
  // Removes a file if it is there, read-only or not; failures are ignored.
  virtual void Remove(const std::string& name) = 0;
};

// Installs the files of a package (its whole bytes) into the folder. The
// package's signature is not checked here: the client checked it before it
// started the package. A differential package's bases are checked first:
// unless every data file it changes is the one its delta starts from,
// nothing is done. `error` gets what went wrong.
InstallResult InstallPackageFiles(std::string_view package, InstallFolder& folder,
                                  const Sha256Function& sha256, std::string& error);

// Moves a file to another name in the same folder; `error` is set on
// failure (std::filesystem::rename's contract).
using RenameFunction = std::function<void(const std::filesystem::path& from,
                                          const std::filesystem::path& to, std::error_code& error)>;

// The same into a folder through the standard library; `rename` moves files
// (std::filesystem::rename when empty).
InstallResult InstallPackageFiles(std::string_view package, const std::filesystem::path& folder,
                                  const Sha256Function& sha256, std::string& error,
                                  const RenameFunction& rename = {});

}  // namespace kestrin
