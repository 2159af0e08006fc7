#include "WatchCommand.h"

#include "data/Csv.h"
#include "data/TextUtil.h"
#include "data/Watchlist.h"
#include "platform/FileLock.h"
#include "platform/Gbk.h"

namespace kestrin {

namespace {

void List(WatchlistPage& page, WatchResult& result) {
  // The page's own reading, names and notices included.
  page.Load();
  for (int r = 1; r < page.SG_1.RowCount(); ++r) {
    const std::string listed(TrimView(page.SG_1.Cell(1, r)));
    if (listed.empty()) continue;
    AppendCsvField(result.out, listed);
    result.out += ",";
    AppendCsvField(result.out, GbkToUtf8(TrimView(page.SG_1.Cell(2, r))));
    result.out += "\n";
  }
  // The window's hints are for the window; what was found wrong is said.
  if (!page.NoticeIsHint && !page.Notice.empty()) {
    result.err = GbkToUtf8(page.Notice) + "\n";
  }
}

// An add or a remove, the list read and saved by the page.
void Change(WatchlistPage& page, const std::string& verb, const std::string& code,
            WatchResult& result) {
  const bool add = verb == "add";
  if (page.IsWatched(code) == add) {
    result.err = "xqmtool: " + code +
                 (add ? " is on the watchlist already\n" : " is not on the watchlist\n");
    result.status = 2;
    return;
  }
  if (add ? page.AddStock(code) : page.RemoveStock(code)) return;
  // A code the page refused (it said why), or a list it could not save.
  result.status = page.SaveFailed ? 1 : 2;
}

}  // namespace

WatchResult RunWatch(Client& client, const std::string& verb, const std::string& code) {
  WatchResult result;
  WatchlistPage& page = client.watchlist;
  if (verb == "list") {
    List(page, result);
    return result;
  }
  // The file's lock is held from this reading of the list to the end of
  // its save: another program changing the list at the same time (another
  // xqmtool, the client) either comes before or after, never between.
  const FileLock lock(client.Context().files.File(kWatchlistFile));
  if (!lock.held()) {
    const std::string seconds = std::to_string(FileLock::kWait.count() / 1000);
    result.err = lock.busy() ? "xqmtool: watchlist.ini is being saved by another program (its "
                               "lock was not released within " +
                                   seconds + " seconds)"
                             : std::string("xqmtool: cannot write watchlist.ini.lock");
    result.err += "; the watchlist is unchanged\n";
    result.status = 1;
    return result;
  }
  page.ReadListAgain();
  Change(page, verb, code, result);
  return result;
}

}  // namespace kestrin
