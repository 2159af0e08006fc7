// The journal of a package's commit: before the first data file is moved,
// the package writes which files it replaces (and which of them were there
// before), flushed, into the program folder; it removes the journal once
// every new file is in place. A journal found later means a commit that
// was cut off (an ended process, a power cut) or whose undoing failed: the
// next start of a package or of the client undoes it, so the data files are
// all the old ones again. Nothing but the files it names, each the name of
// an analysis data file, is ever touched by it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/PackageInstall.h"

namespace kestrin {

inline constexpr char kCommitJournal[] = "xqmdata.journal";

struct CommitJournal {
  struct File {
    std::string name;
    bool had_old = false;  // the data file was there before the commit
  };
  std::vector<File> files;
};

std::string FormatCommitJournal(const CommitJournal& journal);
// Nullopt for a text that is not a whole journal of data files, each once.
std::optional<CommitJournal> ParseCommitJournal(std::string_view text);

// Writes the journal (flushed, under another name first); false when it
// cannot.
bool WriteCommitJournal(InstallFolder& folder, const CommitJournal& journal);

// Puts every data file the journal names back as it was before the commit:
// the old file where one was, none where none was, and no new file left
// beside it. It can be cut off and run again at any point. False when a
// file could not be put back (the journal is then still needed).
bool UndoCommit(InstallFolder& folder, const CommitJournal& journal);

enum class CommitRecovery {
  kNone,        // no journal: nothing was under way
  kUndone,      // a commit was under way: the old files are back
  kUnresolved,  // the journal is damaged or a file could not be put back:
                // everything, the journal included, is left as it is
};

// What a package, and the client, do before anything else: undo a commit
// that a journal in the folder says was under way, and remove the journal.
// The caller holds the folder (InstallFolder::Hold).
CommitRecovery RecoverCommit(InstallFolder& folder, std::string& error);

}  // namespace kestrin
