#include "pages/SectorPage.h"

#include <algorithm>

#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/TextUtil.h"
#include "pages/SectorMembers.h"
#include "pages/TableBuilders.h"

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
  FormCreate();
}

void SectorPage::FormCreate() {
  SectorKind = "GaiNian";
}

void SectorPage::btnLoadData() {
  const std::string_view file =
      SectorKind == "GaiNian" ? layout::kConceptFile.name : layout::kIndustryFile.name;
  LoadTable(files_, file, SG_1);
}

void SectorPage::btn_1Click() {
  SectorKind = "HangYe";
  btnLoadData();
}

void SectorPage::btn_2Click() {
  SectorKind = "GaiNian";
  btnLoadData();
}

void SectorPage::btnLJClick() {
  AccumulateRunningTotals(SG_1, 2, 2, 1, "日资金");
  PGC.TabIndex = 0;
}

void SectorPage::SG_1SelectCell(int col, int row) {
  TableSelectCell(SG_1, col, row);
  SelectedSectorRow = row;
}

void SectorPage::btnZJClick() {
  BuildMemberTable({.target = &SG_2,
                    .file = layout::kStrengthFile.name,
                    .header_records = 1,
                    .cut_from = 0,
                    .tab = 1});
}

void SectorPage::btnRMXSClick() {
  BuildMemberTable({.target = &SG_2,
                    .file = layout::kTurnoverFile.name,
                    .prefix = "0_",
                    .header_records = 1,
                    .cut_from = 0,
                    .tab = 1,
                    .keep_index = true});
}

void SectorPage::btnZSClick() {
  BuildMemberTable({.target = &SG_3,
                    .file = layout::kCapitalFile.name,
                    .header_records = 2,
                    .cut_from = 3,
                    .tab = 2});
}

void SectorPage::BuildMemberTable(const MemberTable& how) {
  StringGrid& table = *how.target;
  table.Clear();
  table.SetRowCount(3);
  if (SelectedSectorRow < 1 || SelectedSectorRow > 999) return;

  const std::string prefix = how.prefix ? how.prefix : (SectorKind == "GaiNian" ? "1_" : "0_");
  const std::string sector(SG_1.Cell(1, SelectedSectorRow));
  const StringGrid& stock_types = stock_types_();
  const std::string key = prefix + sector;
  const std::vector<std::string>& members = lookup_.Codes(stock_types, key);

  const auto bytes = ReadProgramFileShared(files_, how.file);
  if (!bytes) return;
  // The layout and the code index: kept by the page for the hot members'
  // file, made once per operation for the others.
  FileSnapshot* snapshot = files_.Snapshot();
  MemberLookup::FileIndex* kept =
      how.keep_index ? &lookup_.IndexOf(std::string(how.file), bytes, stock_types) : nullptr;
  const TableFileLayout parsed =
      kept || snapshot ? TableFileLayout() : ParseTableFile(*bytes, how.file);
  const TableFileLayout& layout =
      kept ? kept->layout
      : snapshot
          ? snapshot->Derived<TableFileLayout>(
                std::string("layout:") + std::string(how.file),
                [&] { return std::make_shared<TableFileLayout>(ParseTableFile(*bytes, how.file)); })
          : parsed;

  // The header records go in as they are, then every record that contains a
  // member's code.
  std::vector<ChosenRecord> chosen;
  for (int index = 0; index < std::min(how.header_records, layout.rows); ++index) {
    chosen.push_back({index, {}, false});
  }
  std::vector<int> records;
  if (kept) {
    records = kept->Records(key, how.header_records, members);
  } else if (snapshot) {
    const auto& index = snapshot->Derived<RecordCodeIndex>(
        std::string("members:") + std::string(how.file),
        [&] { return std::make_shared<RecordCodeIndex>(layout, stock_types); });
    records = index.RecordsContaining(how.header_records, members);
  } else {
    records = RecordsContaining(layout, how.header_records, members);
  }
  for (int index : records) chosen.push_back({index, {}, false});
  FillChosenRecords(table, layout, chosen, how.cut_from + 1);
  const int written = static_cast<int>(chosen.size());

  // Number the member rows and cut the table at the first row without a code.
  int count = written;
  for (int i = 0; i < table.RowCount(); ++i) {
    table.SetCell(0, i + how.header_records, std::to_string(i + 1));
    if (i >= how.cut_from && IsBlank(table.Cell(1, i))) {
      count = i;
      break;
    }
  }
  table.SetRowCount(count);
  table.SetCell(0, 0, sector);
  PGC.TabIndex = how.tab;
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
  d.AddOperation(Name + ".btnLoadData", [this] { btnLoadData(); });
  d.AddOperation(Name + ".btn_1Click", [this] { btn_1Click(); });
  d.AddOperation(Name + ".btn_2Click", [this] { btn_2Click(); });
  d.AddOperation(Name + ".btnLJClick", [this] { btnLJClick(); });
  d.AddOperation(Name + ".btnZJClick", [this] { btnZJClick(); });
  d.AddOperation(Name + ".btnZSClick", [this] { btnZSClick(); });
  d.AddOperation(Name + ".btnRMXSClick", [this] { btnRMXSClick(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddOperation(Name + ".SG_2DblClick", [this] { SG_2DblClick(); });
  d.AddOperation(Name + ".SG_3DblClick", [this] { SG_3DblClick(); });
  d.AddSetting(Name + ".SectorKind", [this](const std::string& text) { SectorKind = text; });
  d.AddNumberSetting(Name + ".SelectedSectorRow", [this](int row) { SelectedSectorRow = row; });
}

}  // namespace kestrin
