// The systems the uninstaller's run is tried on with the same cases: the
// fake, and this machine's own file system with real symbolic links (through
// the POSIX host natively, through the Windows host under Windows or Wine).
// Cases name paths as on Windows ("C:\..."); each system places them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "uninstaller/UninstallRun.h"

namespace kestrin::uninstaller {

class World {
 public:
  virtual ~World() = default;
  virtual const char* name() const = 0;
  virtual UninstallHost& host() = 0;
  // The host's path for a path of the cases.
  virtual std::string At(const std::string& path) const = 0;
  // The uninstaller's own file and the user's shell folders (the cases'
  // paths) as the host reports them.
  virtual void SetFolders(const std::string& program, const std::string& desktop,
                          const std::string& startup, const std::string& programs) = 0;
  virtual void AddFile(const std::string& path, const std::string& bytes) = 0;
  virtual void AddFolder(const std::string& path) = 0;
  virtual void MakeReadOnly(const std::string& path) = 0;
  // Removes a folder with everything in it (to set a case up).
  virtual void Remove(const std::string& path) = 0;
  // A symbolic link at `path` to `target` (a folder's or a file's, as the
  // target is); false when the system made none.
  virtual bool AddLink(const std::string& path, const std::string& target) = 0;
  // A file's bytes, through links; nullopt when there is none.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // Whether there is an entry at `path` itself, a link included.
  virtual bool Exists(const std::string& path) = 0;
  // Whether the system lets a link itself be removed: Wine 8 opens what a
  // link points at even when asked not to, so there links stay.
  virtual bool RemovesLinks() const { return true; }
};

std::unique_ptr<World> MakeFakeWorld();
// This machine's file system, in a new temporary folder removed afterwards.
std::unique_ptr<World> MakeSystemWorld();

}  // namespace kestrin::uninstaller
