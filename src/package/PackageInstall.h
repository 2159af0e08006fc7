// What the data package does when it is started: it unpacks and checks each
// file it carries, writes it beside its data file under a temporary name,
// then replaces the data files all at once. On any failure every data file
// is as it was; a replacing that is cut off (an ended process, a power cut)
// is undone by the next start of a package or of the client, through the
// commit's journal (CommitJournal.h).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "package/DataPackage.h"
#include "platform/Sha256.h"

namespace kestrin {

enum class InstallResult {
  kInstalled = 0,
  kDamaged = 2,      // the package or one of its files is not whole
  kNotWritten = 3,   // a new file could not be written (a full disk)
  kNotReplaced = 4,  // a data file could not be replaced (locked, read-only)
  kOtherBase = 5,    // a differential package whose base is not the user's file
  kNotRestored = 6,  // the data files could not be put back as they were (a
                     // failed undoing, or an earlier commit's journal that
                     // cannot be resolved): the journal stays for the next start
  kBusy = 7,         // another package is at work in the folder: nothing done
};

// A file written piece by piece under another name. Commit puts it in
// place; without a commit the object takes it away when it goes.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // False when the bytes could not be written (a full disk).
  virtual bool Append(std::string_view bytes) = 0;
  // Puts the file in place once its bytes are on the disk (flushed); false,
  // with nothing left, when it could not be.
  virtual bool Commit() = 0;
};

// A read-only view of a whole file, there while the object lives.
class FileView {
 public:
  virtual ~FileView() = default;
  virtual std::string_view bytes() const = 0;
};

// The folder the files go into, by their names (ASCII: the manifest allows
// no other). The package's program gives one made of the system's own
// calls, the tests and the tools one of the standard library's.
class InstallFolder {
 public:
  virtual ~InstallFolder() = default;
  // A new file of that name, written first under another; null when it
  // cannot be made.
  virtual std::unique_ptr<FileWriter> Create(const std::string& name) = 0;
  // A view of a whole file; null when it is missing or cannot be read.
  virtual std::unique_ptr<FileView> ViewWhole(const std::string& name) = 0;
  virtual bool Exists(const std::string& name) = 0;
  // Gives a file another name (there is none of that name), on the disk
  // before it returns; false, with `error` set, on failure.
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
  // Removes a file if it is there, read-only or not; failures are ignored.
  virtual void Remove(const std::string& name) = 0;

  // Held while a package works on the folder's data files, or the client
  // undoes a commit there.
  class Hold {
   public:
    virtual ~Hold() = default;
  };
  // Null while another process holds the folder. A folder of the tests and
  // the tools, which one process uses at a time, is always given.
  virtual std::unique_ptr<Hold> HoldFiles() { return std::make_unique<Hold>(); }
};

// The folder through the system's own calls: the Windows one on Windows
// (held across processes), the standard library's elsewhere.
std::unique_ptr<InstallFolder> OpenSystemFolder(const std::filesystem::path& folder);

// Makes a digest to be taken piece by piece.
using Sha256PiecesMaker = std::function<std::unique_ptr<Sha256Pieces>()>;

// Digests of the whole bytes made from their pieces, gathered in memory:
// for a digest that is a whole-bytes function (the tests', the tools').
Sha256PiecesMaker GatheredPieces(const Sha256Function& sha256);

// Installs the files of a package (its whole bytes) into the folder. The
// package's signature is not checked here: the client checked it before it
// started the package. It holds the folder for the whole run and first
// undoes an earlier commit that was cut off. Each base of a differential package is checked
// before the file made from it: unless every data file it changes is the
// one its delta starts from, nothing is replaced. `error` gets what went
// wrong.
//
// A file is digested and written as it is unpacked or rebuilt, on a thread
// of its own (a base's digest on another), so that the three go on at once.
InstallResult InstallPackageFiles(std::string_view package, InstallFolder& folder,
                                  const Sha256PiecesMaker& digests, std::string& error);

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
