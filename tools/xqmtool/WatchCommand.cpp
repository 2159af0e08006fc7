#include "WatchCommand.h"

#include "data/Csv.h"
#include "data/TextUtil.h"
#include "platform/Gbk.h"

namespace kestrin {

WatchResult RunWatch(Client& client, const std::string& verb, const std::string& code) {
  WatchResult result;
  WatchlistPage& page = client.watchlist;
  if (verb == "list") {
    // The page's own reading, names and notices included.
    page.btnLoadData();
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
    return result;
  }
  if (verb == "add") {
    if (page.IsWatched(code)) {
      result.err = "xqmtool: " + code + " is on the watchlist already\n";
      result.status = 2;
      return result;
    }
    result.status = page.AddStock(code) ? 0 : 2;
    return result;
  }
  if (!page.IsWatched(code)) {
    result.err = "xqmtool: " + code + " is not on the watchlist\n";
    result.status = 2;
    return result;
  }
  result.status = page.RemoveStock(code) ? 0 : 1;
  return result;
}

}  // namespace kestrin
