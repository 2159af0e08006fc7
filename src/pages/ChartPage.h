// The chart of one stock (个股图表), opened from a stock row of any grid: its
// capital flow, main force and growth coefficient day by day, a cursor on
// one day, the previous and next stock of the grid it came from, and the way
// back to that grid's page.
#pragma once

#include <functional>
#include <string>

#include "analysis/StockSeries.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"
#include "models/Page.h"
#include "pages/ChartModel.h"

namespace kestrin {

class ChartPage : public Page {
 public:
  ChartPage(ProgramFolder& files, std::function<const StringGrid&()> codes);
  // What 返回 does: shows the page the chart was opened from.
  void ConnectBack(std::function<void(Page&)> back) { back_ = std::move(back); }

  // Reads the stock of `row` of `grid` (a grid of page `from`) from the
  // files as they are now; false, and nothing changes, for a row without a
  // stock. The cursor starts on the newest day.
  bool Open(const StringGrid& grid, int row, Page& from);
  // A stock by its code, with no grid behind it.
  bool OpenCode(const std::string& code);
  // PageUp and PageDown: the nearest row above (-1) or below (+1) in the
  // grid it came from that holds a stock; false at an end.
  bool StepStock(int step);
  // Left and Right: the cursor a day back or on, stopping at the ends; the
  // days on screen follow it.
  void StepDay(int step);
  // Home and End: the cursor on the first or the last day.
  void FirstDay();
  void LastDay();
  // Up (+1) and Down (-1): fewer or more days on screen (at least
  // kFewestDays, at most all there are); the cursor's day keeps its place.
  void Zoom(int step);
  // The mouse: the cursor on a day (-1: none).
  void SetCursor(int day);
  void GoBack();

  // The header: code, name and the strength file's gains.
  std::string Title() const;
  // The cursor day's values, or empty without a cursor.
  std::string Readout() const;
  Page* From() const { return from_; }

  void Publish(NameDirectory& directory) override;

  static constexpr int kFewestDays = 10;

  StockSeries Series;
  ChartModel Model;
  int Cursor = -1;
  int Generation = 0;  // counts the stocks opened
  int Views = 0;       // counts the changes of the days on screen, a new stock's too
  ButtonModel BackButton{.caption = "返回"};

 private:
  void Load(const std::string& code);
  // Moves the days on screen as little as shows the cursor's day.
  void FollowCursor();

  ProgramFolder& files_;
  std::function<const StringGrid&()> codes_;
  std::function<void(Page&)> back_;
  Page* from_ = nullptr;
  const StringGrid* grid_ = nullptr;
  int row_ = -1;
};

}  // namespace kestrin
