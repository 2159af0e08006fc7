// The mid-term pick: the 100 stocks with the smallest five-day capital-flow
// ratio on the main-force page, ranked by their growth coefficient.
#pragma once

#include "data/ProgramFolder.h"
#include "picking/PickPage.h"

namespace kestrin {

class MainForcePage;

class MidPickPage : public PickPage {
 public:
  // `main_force`: the main-force page whose table the pick works on.
  MidPickPage(ProgramFolder& files, UiHost& ui, MainForcePage& main_force);

  // Runs the whole pick; the result stays in SG_1. A second start while it
  // runs does nothing.
  void btnstep_1Click() override;
  // Reads the growth table into SG_2 (its cells are not cleaned).
  void btnLoadXiShu() override;

 private:
  MainForcePage& main_force_;
};

}  // namespace kestrin
