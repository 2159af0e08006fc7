#include "picking/PickTables.h"

#include "data/LineList.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin {

void InitPickTable(StringGrid& table) {
  table.SetRowCount(4);
  table.SetColCount(6);
  for (int c = 3; c <= 5; ++c) table.SetColWidth(c, -1);
  const char* headers[] = {"排名", "股票代码", "股票名称", "资金流向", "增势系数", "资金流比"};
  for (int c = 0; c < 6; ++c) table.SetCell(c, 0, headers[c]);
  for (int r = 1; r <= 3; ++r) table.ClearRow(r);
}

FirstRowByCode::FirstRowByCode(const StringGrid& table, int first_row) {
  for (int r = first_row; r < table.RowCount(); ++r) {
    rows_.try_emplace(std::string(TrimView(table.Cell(1, r))), r);
  }
}

int FirstRowByCode::Find(const std::string& code) const {
  const auto it = rows_.find(std::string(TrimView(code)));
  return it == rows_.end() ? -1 : it->second;
}

void FillCapitalRatio(StringGrid& table, int last_row) {
  const auto list = CirculatingCapitalList::Load();
  if (!list) return;
  for (int i = 1; i <= last_row; ++i) {
    const auto capital = list->Find(table.Cell(1, i));
    if (!capital) {
      table.SetCell(5, i, "0.00");
      continue;
    }
    const float flow = static_cast<float>(ConvertNumber(table.Cell(3, i)));
    const float a = static_cast<float>(*capital);
    table.SetCell(5, i,
                  a != 0.0f ? FormatFixed(10000.0 * static_cast<double>(flow) / a, 2) : "0.00");
  }
}

}  // namespace kestrin
