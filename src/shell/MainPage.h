// The main window's model: the page commands of its toolbar and menus, the
// navigation groups, and the two hidden tables loaded once at start (the code
// list and the stock-type table).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "data/ProgramFolder.h"
#include "data/StringGrid.h"
#include "models/Page.h"
#include "platform/UiHost.h"

namespace kestrin {

class AllStockPage;
class CapitalPage;
class ChartPage;
class GrowthPage;
class MainForcePage;
class SectorPage;
class WatchlistPage;
class ScreenPage;

class MainPage : public Page {
 public:
  // The pages the main window opens.
  struct Pages {
    AllStockPage& strength;
    AllStockPage& trend;
    AllStockPage& turnover;
    GrowthPage& growth;
    SectorPage& sectors;
    MainForcePage& main_force;
    CapitalPage& capital;
    Page& update;
    Page& upgrade;
    Page& auto_pick;
    Page& help;
    Page& lookup;
    WatchlistPage& watchlist;
    ChartPage& chart;
    ScreenPage& screens;
  };

  MainPage(ProgramFolder& files, UiHost& ui);
  void Connect(const Pages& pages) { pages_.emplace(pages); }

  // Fills the code list from "xqmband.bin", then the stock-type table.
  // Without the code list file both stay as they are; a damaged file is
  // reported and changes nothing.
  void LoadCode();
  // Fills the stock-type table from "stocktype.bin" now.
  void LoadStockType();
  // The stock-type table, as the last LoadCode or LoadStockType found it.
  const StringGrid& StockTypes();

  // Opens the chart of the stock in `row` of `grid` (a grid of the page in
  // front) in the page area; nothing for a row without a stock.
  void OpenChart(const StringGrid& grid, int row);
  // Brings a page that is embedded already to the front, as it is.
  void ReturnTo(Page& page);

  // Shows the automatic upgrade window in the page area.
  void ShowUpgrade();

  // Page commands: embed the page in the page area, load it, select its
  // first tab where it has tabs, show it.
  void OpenStrength();
  void OpenTrend();
  void OpenTurnover();  // the turnover comparison
  void OpenGrowth();    // the growth coefficient
  void OpenSectors();   // always the industry sectors
  void OpenMainForce();
  void OpenCapital();
  void OpenUpdate();  // the data update (nothing is loaded)
  void OpenWatchlist();
  void OpenScreens();  // 条件选股, from the navigation panel
  void AskToClose();   // closes the main window when the user agrees

  // Navigation groups 0 (automatic picking), 1 (help, from its header or the
  // Help menu), 2 (lookup wizard): a click on a header opens its group when
  // its state is "展开", otherwise it closes all groups.
  void ToggleAutoPickGroup() { ToggleGroup(0); }
  void ToggleHelpGroup() { ToggleGroup(1); }
  void ToggleLookupGroup() { ToggleGroup(2); }
  void ToggleGroup(int group);

  // Closing: asks "是否要退出系统?"; true when the user agreed.
  bool CloseQuery();

  void Publish(NameDirectory& directory) override;

  // The page in front of the page area.
  Page* FrontPage() const { return front_page_; }
  // Set when the user agreed to close; the message loop ends.
  bool CloseRequested() const { return close_requested_; }

  StringGrid SG_CODE;  // row 0 header; code, name, abbreviation per stock
  StringGrid SG_TYPE;  // row 0 sector labels; code and "8" marks per stock

  // Per group: the header button's state ("展开" or "隐藏") and whether its
  // body shows.
  std::array<std::string, 3> GroupState{"展开", "展开", "展开"};
  std::array<bool, 3> GroupOpen{false, false, false};

 private:
  void OpenPage(Page& page);
  ProgramFolder& files_;
  UiHost& ui_;
  std::optional<Pages> pages_;
  Page* front_page_ = nullptr;
  bool close_requested_ = false;
};

}  // namespace kestrin
