#include "picking/PickPage.h"

#include "data/LineList.h"

namespace kestrin {

PickPage::PickPage(ProgramFolder& files, UiHost& ui, std::string name, std::string caption)
    : Page(std::move(name), std::move(caption)), files_(files), ui_(ui) {
  PGC.tabs = {"自动选股结果（注意避免新上市的股票）"};
}

void PickPage::ResetResultTable() {
  SG_1.SetRowCount(4);
  SG_1.SetColCount(6);
  for (int c = 3; c <= 5; ++c) SG_1.SetColWidth(c, -1);
  const char* headers[] = {"排名", "股票代码", "股票名称", "资金流向", "增势系数", "资金流比"};
  for (int c = 0; c < 6; ++c) SG_1.SetCell(c, 0, headers[c]);
  for (int r = 1; r <= 3; ++r) SG_1.ClearRow(r);
}

void PickPage::AddCapitalFlowRatios() {
  const auto list = CirculatingCapitalList::Load(files_);
  if (list) analysis::AddCapitalFlowRatios(SG_1, *list);
}

void PickPage::ShowRows(const std::vector<analysis::PickRow>& rows) {
  ResetResultTable();
  SG_1.SetRowCount(static_cast<int>(rows.size()) + 1);
  int r = 1;
  for (const analysis::PickRow& row : rows) {
    const std::string* cells[] = {&row.rank,         &row.code,   &row.name,
                                  &row.capital_flow, &row.growth, &row.capital_ratio};
    for (int c = 0; c < 6; ++c) SG_1.SetCell(c, r, *cells[c]);
    ++r;
  }
}

void PickPage::Publish(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(SG_1));
  d.AddGrid(Name + ".SG_2", BindGrid(SG_2));
  d.AddOperation(Name + ".btnstep_1Click", [this] { RunPick(); });
  d.AddOperation(Name + ".btnLoadXiShu", [this] { LoadGrowthTable(); });
  d.AddOperation(Name + ".InitStringGrid", [this] { ResetResultTable(); });
  d.AddOperation(Name + ".btnstep_2Click", [this] { AddCapitalFlowRatios(); });
}

}  // namespace kestrin
