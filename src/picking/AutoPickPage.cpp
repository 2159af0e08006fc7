#include "picking/AutoPickPage.h"

#include <algorithm>

#include "data/NumberText.h"
#include "data/TableSort.h"
#include "pages/MainForcePage.h"
#include "pages/SectorPage.h"
#include "picking/MidPickPage.h"
#include "picking/ShortPickPage.h"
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

AutoPickPage::AutoPickPage(ProgramFolder& files, UiHost& ui, const Pages& pages)
    : Page("frmAns_0", "自动选股"), files_(files), ui_(ui), pages_(pages) {
  PGC.tabs = {"短线自动选股", "热门板块分析", "中线选股"};
  for (StringGrid* grid : {&SG_1, &SG_2, &SG_3}) grid->SetDefaultColWidth(70);
  FormCreate();
}

void AutoPickPage::FormCreate() {
  SG_1.SetCell(0, 0, "排名");
  SG_1.SetCell(1, 0, "行业名称");
  SG_1.SetCell(2, 0, "平均换手");
}

bool AutoPickPage::Running() const {
  return running_ || pages_.short_pick.Running() || pages_.mid_pick.Running();
}

void AutoPickPage::spSkinButton1Click() {
  if (Running()) return;
  ButtonBusy busy(spSkinButton1, ProgressPercent, ui_);
  try {
    pages_.short_pick.btnstep_1Click();
  } catch (const std::exception&) {
    // The short-term grid keeps its previous content.
  }
}

void AutoPickPage::btnMidTermClick() {
  if (Running()) return;
  ButtonBusy busy(btnMidTerm, ProgressPercent, ui_);
  // The pick works on the main-force table as the page holds it: the page is
  // loaded first, so that the pick sees the folder's current data.
  pages_.main_force.btnLoadData();
  pages_.mid_pick.btnstep_1Click();
  const StringGrid& result = pages_.mid_pick.SG_1;
  SG_3.SetColCount(result.ColCount());
  SG_3.SetRowCount(result.RowCount());
  for (int c = 3; c < SG_3.ColCount(); ++c) SG_3.SetColWidth(c, -1);
  for (int r = 0; r < result.RowCount(); ++r) {
    for (int c = 0; c < result.ColCount(); ++c) SG_3.SetCell(c, r, result.Cell(c, r));
  }
}

void AutoPickPage::btnstep_1Click() {
  if (Running()) return;
  RunGuard guard(running_);
  ButtonBusy busy(btnstep_1, ProgressPercent, ui_);
  // The analysis reads each file once and sees one state of the folder.
  FileSnapshot snapshot(files_);
  SectorPage& sectors = pages_.sectors;
  sectors.SectorKind = "HangYe";
  try {
    sectors.btnLoadData();
  } catch (const std::exception&) {
    // The analysis goes on with the table as it was.
  }
  ui_.ProcessMessages();

  const StringGrid& sector_table = sectors.SG_1;
  SG_1.SetRowCount(sector_table.RowCount() - 1);
  for (int r = 2; r < sector_table.RowCount(); ++r) {
    const int n = r - 1;
    SG_1.SetCell(0, n, std::to_string(n));
    SG_1.SetCell(1, n, sector_table.Cell(1, r));
    sectors.SelectedSectorRow = r;
    sectors.btnRMXSClick();
    const StringGrid& members = sectors.SG_2;
    float sum = 0;
    for (int m = 1; m < members.RowCount(); ++m) {
      sum = AddToTotal(sum, static_cast<float>(NumberOrZero(members.Cell(8, m))));
    }
    const int count = members.RowCount() - 1;
    SG_1.SetCell(2, n, count > 0 ? FormatFixed(static_cast<double>(sum) / count, 2) : "0.00");
    ProgressPercent = 100 * (r - 1) / std::max(1, sector_table.RowCount() - 2);
    ui_.RefreshNow();
  }
  SG_1DblClick();
}

void AutoPickPage::SG_1DblClick() {
  NormaliseColumn(SG_1, 2, 1);
  SortTable(SG_1, 2, false);
  RenumberRows(SG_1, 1);
}

void AutoPickPage::Publish(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(SG_1, {}, [this] { SG_1DblClick(); }));
  d.AddGrid(Name + ".SG_2", BindGrid(SG_2));
  d.AddGrid(Name + ".SG_3", BindGrid(SG_3));
  d.AddOperation(Name + ".spSkinButton1Click", [this] { spSkinButton1Click(); });
  d.AddOperation(Name + ".btnstep_1Click", [this] { btnstep_1Click(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddOperation(Name + ".btnMidTermClick", [this] { btnMidTermClick(); });
}

}  // namespace kestrin
