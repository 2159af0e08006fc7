// The user's own list of stocks, kept in "watchlist.ini" in the program
// folder: the codes in the user's order, none twice, at most kMaxStocks.
// Only the client and xqmtool write the file (the installer and the data
// updates never do), whole, under another name first and under its lock
// (KeptCopy); a damaged or foreign file is read as far as it is sound, and
// never saved over without a copy of it kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/KeptCopy.h"
#include "data/ProgramFolder.h"

namespace kestrin {

inline constexpr char kWatchlistFile[] = "watchlist.ini";

// A code as a list may hold it: 1 to 12 ASCII letters and digits.
bool IsWellFormedCode(std::string_view code);

class Watchlist {
 public:
  static constexpr size_t kMaxStocks = 500;

  // What reading a file's text found besides the codes it took.
  struct ReadReport {
    bool has_section = false;  // a [Watchlist] section was found
    bool has_text = false;     // a line that is not blank was found
    int skipped = 0;           // lines of the section not taken (damaged, a
                               // code twice, past the limit)
    int dropped = 0;           // lines that are not blank and that the
                               // list's own text would not hold (the
                               // skipped ones, comments, other sections)
    bool utf16 = false;        // the text was UTF-16, by its byte order mark
  };
  // The codes of the text's [Watchlist] section, in the order of its lines:
  // every "key=code" line with a well-formed code not taken before, up to
  // the limit. Lines break at CR LF, CR or LF; any other line of the section
  // is skipped and counted, and nothing stops the reading. A UTF-8 byte
  // order mark is passed over; a text with a UTF-16 one is read as UTF-16
  // (a character beyond ASCII makes its line one that is skipped).
  static Watchlist FromText(std::string_view text, ReadReport* report = nullptr);
  // The file's text: the section, one "n=code" line per stock, CR LF.
  std::string Text() const;

  enum class Change { kDone, kAlready, kAbsent, kFull, kBadCode };
  // Adds a code at the end.
  Change Add(std::string_view code);
  Change Remove(std::string_view code);
  // Moves the stock at `index` one place up (step -1) or down (+1); false at
  // an end or for an index outside the list.
  bool Move(size_t index, int step);

  bool Contains(std::string_view code) const;
  // The place of a code in the list, or -1.
  int IndexOf(std::string_view code) const;
  const std::vector<std::string>& Codes() const { return codes_; }
  size_t Size() const { return codes_.size(); }

 private:
  std::vector<std::string> codes_;
};

inline constexpr char kWatchlistBackup[] = "watchlist.bak";

// The list in the program folder. A missing file is an empty list; a file
// that cannot be read is an empty list with `unreadable` set.
struct LoadedWatchlist {
  Watchlist list;
  Watchlist::ReadReport report;
  bool exists = false;
  bool unreadable = false;
  std::string bytes;  // the file as it was read

  // Whether the list's own text holds all that the file held.
  bool Lossless() const { return !exists || (!unreadable && report.dropped == 0); }
};
LoadedWatchlist LoadWatchlist(const ProgramFolder& folder);

// kSavedWithBackup: saved, the file before it kept as watchlist.bak.
using WatchlistSave = WholeFileSave;
// Writes the list whole under another name, then renames it into place.
// `loaded` is the file as the list was read from it (and saved since).
// The file is never saved over when it cannot be read; when saving would
// drop something of it (a line the list did not take, another section) or
// it changed since it was read, it is first kept whole as watchlist.bak.
// The old file stays as it was unless the result is a save.
WatchlistSave SaveWatchlist(const ProgramFolder& folder, const Watchlist& list,
                            const LoadedWatchlist& loaded);

}  // namespace kestrin
