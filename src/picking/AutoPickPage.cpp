#include "picking/AutoPickPage.h"

#include <algorithm>

#include "analysis/HotSectors.h"
#include "platform/UiHost.h"

namespace kestrin {

namespace {
// Disables a start button while its operation runs, and shows its progress.
class ButtonBusy {
 public:
  ButtonBusy(ButtonModel& button, int& progress, UiHost& ui)
      : button_(button), progress_(progress) {
    button_.enabled = false;
    progress_ = 0;
    ui.RefreshNow();
  }
  ~ButtonBusy() {
    button_.enabled = true;
    progress_ = -1;
  }
  ButtonBusy(const ButtonBusy&) = delete;
  ButtonBusy& operator=(const ButtonBusy&) = delete;

 private:
  ButtonModel& button_;
  int& progress_;
};
}  // namespace

AutoPickPage::AutoPickPage(ProgramFolder& files, UiHost& ui, Links links,
                           SectorMemberTables& members)
    : Page("frmAns_0", "自动选股"),
      files_(files),
      ui_(ui),
      links_(std::move(links)),
      members_(members) {
  PGC.tabs = {"短线自动选股", "热门板块分析", "中线选股"};
  for (StringGrid* grid : {&SG_1, &SG_2, &SG_3}) grid->SetDefaultColWidth(70);
  WriteHotSectorHeaders();
}

void AutoPickPage::WriteHotSectorHeaders() {
  SG_1.SetCell(0, 0, "排名");
  SG_1.SetCell(1, 0, "行业名称");
  SG_1.SetCell(2, 0, "平均换手");
}

bool AutoPickPage::Running() const {
  return running_ || links_.picks_running();
}

void AutoPickPage::RunShortPick() {
  if (Running()) return;
  ButtonBusy busy(ShortPickButton, ProgressPercent, ui_);
  try {
    links_.short_pick();
  } catch (const std::exception&) {
    // The short-term grid keeps its previous content.
  }
}

void AutoPickPage::RunMidPick() {
  if (Running()) return;
  ButtonBusy busy(MidPickButton, ProgressPercent, ui_);
  const StringGrid& result = links_.mid_pick();
  SG_3.SetColCount(result.ColCount());
  SG_3.SetRowCount(result.RowCount());
  for (int c = 3; c < SG_3.ColCount(); ++c) SG_3.SetColWidth(c, -1);
  for (int r = 0; r < result.RowCount(); ++r) {
    for (int c = 0; c < result.ColCount(); ++c) SG_3.SetCell(c, r, result.Cell(c, r));
  }
}

void AutoPickPage::AnalyseHotSectors() {
  if (Running()) return;
  RunGuard guard(running_);
  ButtonBusy busy(HotSectorsButton, ProgressPercent, ui_);
  // The analysis reads each file once and sees one state of the folder.
  FileSnapshot snapshot(files_);
  const StringGrid& industries = links_.industries();
  const auto rows = analysis::HotSectors(files_, links_.stock_types(), industries, members_,
                                         [this](int done, int sectors) {
                                           ProgressPercent = 100 * done / std::max(1, sectors);
                                           ui_.RefreshNow();
                                         });
  // The sector page shows the members of the last sector, as the analysis
  // left them.
  if (industries.RowCount() > 2) links_.show_members(industries.RowCount() - 1);
  SG_1.SetRowCount(static_cast<int>(rows.size()) + 1);
  int n = 1;
  for (const analysis::HotSectorRow& row : rows) {
    SG_1.SetCell(0, n, row.rank);
    SG_1.SetCell(1, n, row.sector);
    SG_1.SetCell(2, n, row.average_turnover);
    ++n;
  }
}

void AutoPickPage::SG_1DblClick() {
  analysis::RankHotSectors(SG_1);
}

void AutoPickPage::Publish(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(SG_1, {}, [this] { SG_1DblClick(); }));
  d.AddGrid(Name + ".SG_2", BindGrid(SG_2));
  d.AddGrid(Name + ".SG_3", BindGrid(SG_3));
  d.AddOperation(Name + ".spSkinButton1Click", [this] { RunShortPick(); });
  d.AddOperation(Name + ".btnstep_1Click", [this] { AnalyseHotSectors(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddOperation(Name + ".btnMidTermClick", [this] { RunMidPick(); });
}

}  // namespace kestrin
