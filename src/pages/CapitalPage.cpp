#include "pages/CapitalPage.h"

#include <vector>

#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"
#include "platform/UiHost.h"

namespace kestrin {

CapitalPage::CapitalPage(ProgramFolder& files, UiHost& ui)
    : CapitalFlowPage(files, "frmZiJin", "资金分析", "资金分析"), ui_(ui) {}

void CapitalPage::Load() {
  LoadTable(files_, layout::kCapitalFile.name, SG_1);
  ui_.ProcessMessages();
}

void CapitalPage::AccumulateTotals() {
  const int groups = (SG_1.ColCount() - 3) / 4;
  if (groups < 1) return;
  std::vector<float> totals(static_cast<size_t>(4 * groups));
  FixedText fixed;
  std::vector<std::string_view> texts;
  for (int r = 2; r < SG_1.RowCount(); ++r) {
    // The running totals of the row, taken in one pass over the groups as
    // they were before the row was touched; a cell that is not a number stops
    // the operation before the row changes.
    float sums[4] = {0, 0, 0, 0};
    const int last = 3 + 4 * groups;  // columns past the last whole group stay
    SG_1.RowTexts(r, texts);
    for (int col = 3; col < last; ++col) {
      const std::string_view cell = texts[static_cast<size_t>(col)];
      float& sum = sums[(col - 3) % 4];
      if (!IsBlank(cell)) sum = AddToTotal(sum, ConvertNumber(cell));
      totals[static_cast<size_t>(col - 3)] = sum;
    }
    SG_1.RewriteRow(r, 3, [&](int col, std::string_view cell) {
      if (col >= last) return cell;
      return FormatFixedInto(fixed, totals[static_cast<size_t>(col - 3)], 3);
    });
    // Every row writes the same captions; the first one that does sets them.
    if (r == 2) {
      for (int d = 0; d < groups; ++d) {
        SG_1.SetCell(3 + 4 * d, 0, std::to_string(d + 1) + "日内资金");
      }
    }
  }
  PGC.TabIndex = 0;
}

}  // namespace kestrin
