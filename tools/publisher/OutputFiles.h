// The files and folders the service's tools put out (a built data folder,
// the published tree, the dates kept): each file written whole under a name
// no one else uses and flushed to the disk, each folder put in its place by
// one rename, so that a reader sees the old one or the new one, never a mix
// and never none, whenever the process ends or the power goes.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrin {

// A file or folder that cannot be written or put in place: the text says
// which and why.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a file that is not there yet (never one that exists, never through
// a link) and flushes it to the disk; OutputError when it cannot.
void WriteNewFile(const std::filesystem::path& file, std::string_view bytes);

// Makes a folder that is not there yet; OutputError when it cannot.
void MakeNewFolder(const std::filesystem::path& folder);

// Flushes a folder's entries (names made, renamed or removed) to the disk.
void SyncFolder(const std::filesystem::path& folder);

// Puts the folder `fresh` at `target` (a sibling) in one rename. When
// `target` is there, the two change places and `fresh` holds the old folder
// afterwards, for the caller to remove; true then. On a file system that
// cannot exchange two names, `target` is moved aside to `aside` first (an
// end between the two renames leaves it there, for MendCutPlacing).
bool PutFolderInPlace(const std::filesystem::path& fresh, const std::filesystem::path& target,
                      const std::filesystem::path& aside);

// Puts the new folder `fresh` at `target`, where nothing is; OutputError
// when something is there (made meanwhile by another process).
void PlaceNewFolder(const std::filesystem::path& fresh, const std::filesystem::path& target);

// The name a process's folder of work beside `target` takes: `target`'s
// name, `kind` ("new" or "old") and the process's id.
std::filesystem::path WorkName(const std::filesystem::path& target, std::string_view kind);

// What a process that ended while it put a folder in place at `target`
// left beside it: a folder moved aside with no new one in its place goes
// back; the folders of work of ended processes go, when `ours` says that a
// folder is one of them (it is never followed through a link).
void MendCutPlacing(const std::filesystem::path& target,
                    bool (*ours)(const std::filesystem::path& folder));

// Whether the process of this id has ended.
bool ProcessHasEnded(long pid);

// Called before each rename that puts built or published files in place.
// It does nothing, unless a test has set a hook (which may end the process
// there).
void AtCutPoint();
void SetCutHook(void (*hook)());

}  // namespace kestrin
