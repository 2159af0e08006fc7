// The short-term and mid-term pick pages: a result table, the growth table
// they read, and the steps the two picks share.
#pragma once

#include <string>
#include <vector>

#include "analysis/Picks.h"
#include "data/ProgramFolder.h"
#include "models/Page.h"
#include "platform/UiHost.h"

namespace kestrin {

class PickPage : public Page {
 public:
  PickPage(ProgramFolder& files, UiHost& ui, std::string name, std::string caption);

  // Runs the whole pick. A second start while it runs does nothing.
  virtual void RunPick() = 0;
  // Reads the growth table into SG_2.
  virtual void LoadGrowthTable() = 0;
  // Resets SG_1: 4 rows, 6 columns, the header row, columns 3 to 5 hidden,
  // rows 1 to 3 emptied.
  void ResetResultTable();
  // Column 5 of rows 1 to 100 of SG_1: 10000 x column 3 / circulating
  // capital ("0.00"; "0.00" for a capital of 0 or a code without an entry).
  // A column 3 that is not a number, in a row whose code has an entry, is a
  // ConversionError. Nothing happens without the line list.
  void AddCapitalFlowRatios();

  void Publish(NameDirectory& directory) override;

  bool Running() const { return running_; }

  TabSet PGC;
  StringGrid SG_1;              // the result table
  StringGrid SG_2{5, 5, 0, 2};  // the growth table, data from row 2; never shown

 protected:
  // Resets SG_1 and shows a pick's rows in it.
  void ShowRows(const std::vector<analysis::PickRow>& rows);

  ProgramFolder& files_;
  UiHost& ui_;
  bool running_ = false;
};

}  // namespace kestrin
