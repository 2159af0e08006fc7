// The mid-term pick: the 100 stocks with the smallest five-day capital-flow
// ratio on the main-force page, ranked by their growth coefficient.
#pragma once

#include <functional>

#include "data/ProgramFolder.h"
#include "picking/PickPage.h"

namespace kestrin {

class MidPickPage : public PickPage {
 public:
  // `rank_main_force`: the main-force table as the main-force page ranks it
  // for the pick (totalled, as ratios, ascending by the five-day ratio), the
  // page showing it so.
  MidPickPage(ProgramFolder& files, UiHost& ui, std::function<const StringGrid&()> rank_main_force);

  // Runs the whole pick; the result stays in SG_1. A second start while it
  // runs does nothing.
  void RunPick() override;
  // Reads the growth table into SG_2 (its cells are not cleaned).
  void LoadGrowthTable() override;

 private:
  std::function<const StringGrid&()> rank_main_force_;
};

}  // namespace kestrin
