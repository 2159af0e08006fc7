// The sector page: the net capital inflow of each industry or concept sector
// per trading day, and the strength, turnover or capital rows of the member
// stocks of a selected sector.
#pragma once

#include <functional>
#include <string>

#include "analysis/SectorMembers.h"
#include "data/ProgramFolder.h"
#include "data/TableClick.h"
#include "models/Page.h"
#include "pages/TableLook.h"

namespace kestrin {

class SectorPage : public Page {
 public:
  // `stock_types`: the main window's stock-type table (frmMain.SG_TYPE),
  // asked for when the member tables need it.
  SectorPage(ProgramFolder& files, std::function<const StringGrid&()> stock_types);

  // Sets SectorKind to "GaiNian".
  void FormCreate();
  // Loads the concept sectors ("xqmstockdata_11.bin") when SectorKind is
  // "GaiNian", otherwise the industry sectors ("xqmstockdata_4.bin").
  void btnLoadData();
  void btn_1Click();  // industry sectors
  void btn_2Click();  // concept sectors
  // Running totals of each sector row from column 2 ("N日资金").
  void btnLJClick();
  // The member tables of the sector in SelectedSectorRow: strength rows into
  // SG_2, capital rows into SG_3, and (for the hot-sector analysis, always
  // under the industry key) turnover rows into SG_2.
  void btnZJClick();
  void btnZSClick();
  void btnRMXSClick();

  void SG_1SelectCell(int col, int row);
  void SG_2SelectCell(int col, int row) { TableSelectCell(SG_2, col, row); }
  void SG_3SelectCell(int col, int row) { TableSelectCell(SG_3, col, row); }
  void SG_1DblClick() { TableDblClick(SG_1, sg1_click_); }
  void SG_2DblClick() { TableDblClick(SG_2, sg2_click_); }
  void SG_3DblClick() { TableDblClick(SG_3, sg3_click_); }

  void Publish(NameDirectory& directory) override;

  // What the member tables keep between operations, shared with the
  // hot-sector analysis.
  SectorMemberTables& MemberTables() { return member_tables_; }

  // "HangYe" (industry sectors) or "GaiNian" (concept sectors); any other
  // value means industry sectors.
  std::string SectorKind;
  // The sector row most recently selected; 0 until then.
  int SelectedSectorRow = 0;

  ButtonModel btnLJ{"板块资金流向累计分析"};
  ButtonModel btnZJ{"查阅板块股票涨幅"};
  ButtonModel btnZS{"查阅板块股票资金流向"};
  ButtonModel btn_1{"行业板块"};
  ButtonModel btn_2{"概念板块"};
  TabSet PGC;
  StringGrid SG_1{3, 3, 2, 2};
  StringGrid SG_2{2, 2, 0, 1};
  StringGrid SG_3{3, 3, 0, 2};

 private:
  ProgramFolder& files_;
  // "1_" for concept sectors, "0_" for industry sectors: a sector's key.
  std::string KindPrefix() const;
  // Empties `table` and fills it with the member table of the sector in
  // SelectedSectorRow (rows 1 to 999), then shows tab `tab`.
  void BuildMemberTable(
      StringGrid& table, int tab,
      const std::function<SectorMemberTables::Request(const std::string&)>& request);

  std::function<const StringGrid&()> stock_types_;
  SectorMemberTables member_tables_;
  DblClickSettings sg1_click_, sg2_click_, sg3_click_;
  PaintRule sg1_paint_, sg2_paint_, sg3_paint_;
};

}  // namespace kestrin
