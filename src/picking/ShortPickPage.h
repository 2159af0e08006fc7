// The short-term pick: the 100 stocks with the highest growth coefficient,
// ranked by their capital flow relative to their circulating capital; the 30
// best go to the automatic-picking page.
#pragma once

#include <optional>

#include "data/ProgramFolder.h"
#include "picking/PickPage.h"

namespace kestrin {

class CapitalPage;

class ShortPickPage : public PickPage {
 public:
  // The capital page it reads, and the grid that shows its result (the
  // automatic-picking page's short-term grid).
  struct Pages {
    CapitalPage& capital;
    StringGrid& result;
  };

  ShortPickPage(ProgramFolder& files, UiHost& ui);
  void Connect(const Pages& pages) { pages_.emplace(pages); }

  // Runs the whole pick and hands the result to the automatic-picking page.
  // A second start while it runs does nothing.
  void btnstep_1Click() override;
  // Reads the growth table into SG_2 and cleans its value columns.
  void btnLoadXiShu() override;

 private:
  std::optional<Pages> pages_;
};

}  // namespace kestrin
