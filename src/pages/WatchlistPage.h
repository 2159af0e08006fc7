// The watchlist page (自选股): one row per watched stock in the user's order,
// with the latest values of the analysis files, read afresh from the files
// each time the page is loaded. The list itself lives in "watchlist.ini";
// the page adds, removes and reorders stocks and saves the list at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/ProgramFolder.h"
#include "data/TableClick.h"
#include "data/Watchlist.h"
#include "models/Page.h"
#include "pages/TableLook.h"
#include "platform/UiHost.h"

namespace kestrin {

class WatchlistPage : public Page {
 public:
  // `codes`: the code list (code, name per row from row 1), against which
  // added codes are checked.
  WatchlistPage(ProgramFolder& files, UiHost& ui, std::function<const StringGrid&()> codes);

  // Reads the list and the files again and fills the table.
  void Load();
  void SG_1SelectCell(int col, int row) { TableSelectCell(SG_1, col, row); }
  void SG_1DblClick() { TableDblClick(SG_1, dbl_click_); }

  // Adds a stock at the end of the list, checked against the code list;
  // says why in a message box when it cannot. True when the list changed.
  bool AddStock(std::string_view code);
  bool RemoveStock(std::string_view code);
  // Moves the stock of table row `row` one place up (-1) or down (+1) in
  // the list; the table follows, the selection with it.
  bool MoveRow(int row, int step);
  // Whether a code is on the list (as it was last read or changed here).
  bool IsWatched(std::string_view code);
  // The list is read from the file again when next needed, the table left
  // as it is (for a program that reads and changes the list at once).
  void ReadListAgain();
  const Watchlist& List();

  void Publish(NameDirectory& directory) override;

  TabSet PGC;
  StringGrid SG_1{2, 2, 0, 1};
  // What the last load found besides the stocks: a damaged list file,
  // unknown codes, a damaged or missing data file. Empty when nothing.
  std::string Notice;
  // Whether Notice only tells the window's user what to do (the count and
  // the keys, or how to add a stock), not something found wrong.
  bool NoticeIsHint = false;
  // Whether the last change of the list could not be saved (the file could
  // not be read or written, or another program was saving it).
  bool SaveFailed = false;

 private:
  // Loads the list from the file once; later calls keep what is in memory
  // (a change another program saved since is kept as watchlist.bak when
  // this page saves).
  Watchlist& Loaded();
  bool Save(const Watchlist& changed);
  void Fill();

  ProgramFolder& files_;
  UiHost& ui_;
  std::function<const StringGrid&()> codes_;
  std::optional<LoadedWatchlist> loaded_;  // the list and the file it was read from
  std::string list_notice_;
  std::string backup_notice_;  // for the rest of the run, once the file was kept aside
  DblClickSettings dbl_click_;
  PaintRule paint_;
};

}  // namespace kestrin
