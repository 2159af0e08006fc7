// Saving a file that only the client writes (the watchlist, the saved
// screens): whole, under another name first; never over a file that cannot
// be read; and when the file holds what the new text would drop, or changed
// since it was read, with a copy of it kept first. Reading and saving such a
// file take its FileLock, so that a save never meets another program's
// reading or saving of it.
#pragma once

#include <string>
#include <string_view>

#include "data/ProgramFolder.h"

namespace kestrin {

enum class WholeFileSave {
  kSaved,
  kSavedWithBackup,  // saved; the file before it kept as the copy
  kUnreadable,       // the file could not be read: left as it is
  kFailed,           // not written (nor its lock file): the file as it was
  kBusy,             // another program held the file's lock: left as it is
};

// How the file was when what is saved was read from it.
struct FileAsRead {
  bool exists = false;
  bool unreadable = false;
  bool lossless = true;  // what was taken from it writes it back whole
  const std::string* bytes = nullptr;
};

// Takes the file's lock (counted: a caller may hold it already, from its
// reading of the file on) for the comparison and both writes.
WholeFileSave SaveKeepingCopy(const ProgramFolder& folder, std::string_view file,
                              std::string_view copy, std::string_view text, const FileAsRead& read);

}  // namespace kestrin
