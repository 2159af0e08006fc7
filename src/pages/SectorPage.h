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

// Which sectors the page shows: industry or concept sectors.
enum class SectorKind { kIndustry, kConcept };

class SectorPage : public Page {
 public:
  // `stock_types`: the main window's stock-type table (frmMain.SG_TYPE),
  // asked for when the member tables need it.
  SectorPage(ProgramFolder& files, std::function<const StringGrid&()> stock_types);

  // Loads the concept sectors ("xqmstockdata_11.bin") when Kind is
  // kConcept, otherwise the industry sectors ("xqmstockdata_4.bin").
  void Load();
  // Kind becomes kIndustry or kConcept, and the page loads.
  void ShowIndustrySectors();
  void ShowConceptSectors();
  // Running totals of each sector row from column 2 ("N日资金").
  void AccumulateTotals();
  // The member tables of the sector in SelectedSectorRow: strength rows into
  // SG_2 (ShowMemberGains), capital rows into SG_3 (ShowMemberCapital), and
  // for the hot-sector analysis, always under the industry key, turnover rows
  // into SG_2 (ShowHotMemberTurnover).
  void ShowMemberGains();
  void ShowMemberCapital();
  void ShowHotMemberTurnover();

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

  // The sectors shown; concept sectors until the page is told otherwise.
  // Scripts set it as frmBanKuai.SectorKind: "GaiNian" means concept
  // sectors, any other text industry sectors.
  SectorKind Kind = SectorKind::kConcept;
  // The sector row most recently selected; 0 until then.
  int SelectedSectorRow = 0;

  ButtonModel AccumulateButton{"板块资金流向累计分析"};
  ButtonModel MemberGainsButton{"查阅板块股票涨幅"};
  ButtonModel MemberCapitalButton{"查阅板块股票资金流向"};
  ButtonModel IndustryButton{"行业板块"};
  ButtonModel ConceptButton{"概念板块"};
  TabSet PGC;
  StringGrid SG_1{3, 3, 2, 2};
  StringGrid SG_2{2, 2, 0, 1};
  StringGrid SG_3{3, 3, 0, 2};

 private:
  ProgramFolder& files_;
  // The member table of a sector of the page's kind (its key "1_" and the
  // name for concept sectors, "0_" and the name for industry sectors) from
  // `file`.
  SectorMemberTables::Request MembersOfKind(std::string_view file, const std::string& sector,
                                            int header_records, int cut_from) const;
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
