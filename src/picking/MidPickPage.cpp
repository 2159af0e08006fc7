#include "picking/MidPickPage.h"

#include "analysis/Picks.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"

namespace kestrin {

MidPickPage::MidPickPage(ProgramFolder& files, UiHost& ui,
                         std::function<const StringGrid&()> rank_main_force)
    : PickPage(files, ui, "frmAns_7", "中线选股"), rank_main_force_(std::move(rank_main_force)) {}

void MidPickPage::LoadGrowthTable() {
  LoadTable(files_, layout::kGrowthFile.name, SG_2);
}

void MidPickPage::RunPick() {
  RunGuard guard(running_);
  if (!guard.Acquired()) return;
  LoadGrowthTable();
  ResetResultTable();
  ShowRows(analysis::MidPickRanked(SG_2, rank_main_force_()));
}

}  // namespace kestrin
