#include "pages/SectorPage.h"

#include <algorithm>

#include "analysis/HotSectors.h"
#include "analysis/SectorMembers.h"
#include "analysis/TableBuilders.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/TextUtil.h"

namespace kestrin {

SectorPage::SectorPage(ProgramFolder& files, std::function<const StringGrid&()> stock_types)
    : Page("frmBanKuai", "板块动向"), files_(files), stock_types_(std::move(stock_types)) {
  PGC.tabs = {"板块动向", "分类涨幅", "分类资金"};
  for (StringGrid* grid : {&SG_1, &SG_2, &SG_3}) ApplyAnalysisLook(*grid);
  sg1_click_ = {.first_data_row = 2,
                .normalises = true,
                .unsorted = {0, 1},
                .renumbers = true,
                .widths = {{0, 30}}};
  sg2_click_ = {.first_data_row = 1, .normalises = false, .unsorted = {2}};
  sg3_click_ = {.first_data_row = 2, .normalises = false, .unsorted = {2}};
  sg1_paint_ = MakePaintRule({.identity_cols = {0, 1},
                              .identity_rows = {2, kOpen},
                              .value_cols = {2, kOpen},
                              .value_rows = {2, kOpen},
                              .plain_rows_below = 2},
                             ThresholdRule(0));
  sg2_paint_ = StrengthRowsPaint();
  sg3_paint_ = CapitalTablePaint();
}

void SectorPage::Load() {
  const std::string_view file =
      Kind == SectorKind::kConcept ? layout::kConceptFile.name : layout::kIndustryFile.name;
  LoadTable(files_, file, SG_1);
}

void SectorPage::ShowIndustrySectors() {
  Kind = SectorKind::kIndustry;
  Load();
}

void SectorPage::ShowConceptSectors() {
  Kind = SectorKind::kConcept;
  Load();
}

void SectorPage::AccumulateTotals() {
  AccumulateRunningTotals(SG_1, 2, 2, 1, "日资金");
  PGC.TabIndex = 0;
}

void SectorPage::SG_1SelectCell(int col, int row) {
  TableSelectCell(SG_1, col, row);
  SelectedSectorRow = row;
}

void SectorPage::ShowMemberGains() {
  BuildMemberTable(SG_2, 1, [this](const std::string& sector) {
    return MembersOfKind(layout::kStrengthFile.name, sector, 1, 0);
  });
}

void SectorPage::ShowHotMemberTurnover() {
  BuildMemberTable(SG_2, 1, [](const std::string& sector) { return analysis::HotMembers(sector); });
}

void SectorPage::ShowMemberCapital() {
  BuildMemberTable(SG_3, 2, [this](const std::string& sector) {
    return MembersOfKind(layout::kCapitalFile.name, sector, 2, 3);
  });
}

SectorMemberTables::Request SectorPage::MembersOfKind(std::string_view file,
                                                      const std::string& sector, int header_records,
                                                      int cut_from) const {
  return {.file = file,
          .key = (Kind == SectorKind::kConcept ? "1_" : "0_") + sector,
          .sector = sector,
          .header_records = header_records,
          .cut_from = cut_from};
}

void SectorPage::BuildMemberTable(
    StringGrid& table, int tab,
    const std::function<SectorMemberTables::Request(const std::string&)>& request) {
  const std::string sector(SG_1.Cell(1, SelectedSectorRow));
  if (member_tables_.BuildForRow(files_, stock_types_(), SelectedSectorRow, request(sector),
                                 table)) {
    PGC.TabIndex = tab;
  }
}

void SectorPage::Publish(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(
                                SG_1, [this](int c, int r) { SG_1SelectCell(c, r); },
                                [this] { SG_1DblClick(); }, &sg1_paint_));
  d.AddGrid(Name + ".SG_2", BindGrid(
                                SG_2, [this](int c, int r) { SG_2SelectCell(c, r); },
                                [this] { SG_2DblClick(); }, &sg2_paint_));
  d.AddGrid(Name + ".SG_3", BindGrid(
                                SG_3, [this](int c, int r) { SG_3SelectCell(c, r); },
                                [this] { SG_3DblClick(); }, &sg3_paint_));
  d.AddOperation(Name + ".btnLoadData", [this] { Load(); });
  d.AddOperation(Name + ".btn_1Click", [this] { ShowIndustrySectors(); });
  d.AddOperation(Name + ".btn_2Click", [this] { ShowConceptSectors(); });
  d.AddOperation(Name + ".btnLJClick", [this] { AccumulateTotals(); });
  d.AddOperation(Name + ".btnZJClick", [this] { ShowMemberGains(); });
  d.AddOperation(Name + ".btnZSClick", [this] { ShowMemberCapital(); });
  d.AddOperation(Name + ".btnRMXSClick", [this] { ShowHotMemberTurnover(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddOperation(Name + ".SG_2DblClick", [this] { SG_2DblClick(); });
  d.AddOperation(Name + ".SG_3DblClick", [this] { SG_3DblClick(); });
  d.AddSetting(Name + ".SectorKind", [this](const std::string& text) {
    Kind = text == "GaiNian" ? SectorKind::kConcept : SectorKind::kIndustry;
  });
  d.AddNumberSetting(Name + ".SelectedSectorRow", [this](int row) { SelectedSectorRow = row; });
}

}  // namespace kestrin
