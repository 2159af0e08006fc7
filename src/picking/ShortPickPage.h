// The short-term pick: the 100 stocks with the highest growth coefficient,
// ranked by their capital flow relative to their circulating capital; the 30
// best go to the automatic-picking page.
#pragma once

#include <functional>
#include <optional>

#include "data/ProgramFolder.h"
#include "picking/PickPage.h"

namespace kestrin {

class ShortPickPage : public PickPage {
 public:
  // What the pick reads and where it shows its result, as the client
  // connects them: the capital table as the capital page loads it (the page
  // then shows the table the pick used), and the automatic-picking page's
  // short-term grid.
  struct Links {
    std::function<const StringGrid&()> load_capital;
    StringGrid& result;
  };

  ShortPickPage(ProgramFolder& files, UiHost& ui);
  void Connect(const Links& links) { links_.emplace(links); }

  // Runs the whole pick and hands the result to the automatic-picking page.
  // A second start while it runs does nothing.
  void RunPick() override;
  // Reads the growth table into SG_2 and cleans its value columns.
  void LoadGrowthTable() override;

 private:
  std::optional<Links> links_;
};

}  // namespace kestrin
