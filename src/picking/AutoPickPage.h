// The automatic-picking page: the short-term pick's result on its first tab,
// the hot-sector analysis (industry sectors ranked by the average turnover of
// their members) on its second.
#pragma once

#include <functional>

#include "analysis/SectorMembers.h"
#include "data/ProgramFolder.h"
#include "models/Page.h"
#include "platform/UiHost.h"

namespace kestrin {

class AutoPickPage : public Page {
 public:
  // The picks it starts and the pages the analysis shows its work on, as
  // the client connects them.
  struct Links {
    std::function<void()> short_pick;                // runs the short-term pick
    std::function<const StringGrid&()> mid_pick;     // runs the mid-term pick: its result
    std::function<bool()> picks_running;             // either pick is running
    std::function<const StringGrid&()> industries;   // the sector page, showing the industries
    std::function<void(int)> show_members;           // the sector page, a row's members shown
    std::function<const StringGrid&()> stock_types;  // the main window's stock-type table
  };
  // `members`: the member tables the sector page keeps, which the analysis
  // shares.
  AutoPickPage(ProgramFolder& files, UiHost& ui, Links links, SectorMemberTables& members);

  // "开始选股分析": runs the short-term pick and swallows any error it raises.
  void RunShortPick();
  // "开始分析": the hot-sector analysis.
  void AnalyseHotSectors();
  // Cleans column 2 of the hot-sector grid, sorts it descending, renumbers.
  void SG_1DblClick();
  // The mid-term pick, started from this page's third tab: loads the
  // main-force page, runs the pick, and shows its result in SG_3.
  void RunMidPick();

  void Publish(NameDirectory& directory) override;

  bool Running() const;

  TabSet PGC;
  ButtonModel ShortPickButton{"开始选股分析"};
  ButtonModel HotSectorsButton{"开始分析"};
  ButtonModel MidPickButton{"开始选股分析"};
  StringGrid SG_2{3, 5, 0, 1};  // short-term result
  StringGrid SG_1{3, 5, 0, 1};  // hot sectors
  StringGrid SG_3{3, 5, 0, 1};  // mid-term result
  // The progress of the running pick or analysis, 0 to 100; -1 when none runs.
  int ProgressPercent = -1;

 private:
  // Writes the three headers of the hot-sector grid.
  void WriteHotSectorHeaders();

  ProgramFolder& files_;
  UiHost& ui_;
  Links links_;
  SectorMemberTables& members_;
  bool running_ = false;
};

}  // namespace kestrin
