#include "shell/win/TableStyle.h"

#include "data/CellPaint.h"
#include "ui/Theme.h"

namespace kestrin {

ui::GridStyle AnalysisGridStyle() {
  return {.face = ui::theme::kListViewFace,
          .font_pixels = 11,
          .back = colours::kTableBack,
          .text = colours::kTableText,
          .fixed_back = colours::kTableBack,
          .fixed_text = colours::kTableText,
          .selection = ui::theme::kSelection};
}

ui::GridStyle PlainGridStyle() {
  return {.face = ui::theme::kFace,
          .font_pixels = 12,
          .back = ui::theme::kListBack,
          .text = ui::theme::kListText,
          .fixed_back = ui::theme::kListFixed,
          .fixed_text = ui::theme::kText,
          .selection = ui::theme::kSelection,
          .cell_lines = true,
          .line = ui::theme::kListLine};
}

namespace {
void ApplyLook(CellLook look, ui::CellStyle& style) {
  using Font = ui::CellStyle::Font;
  switch (look) {
    case CellLook::kIdentity:
      style.text = colours::kIdentity;
      break;
    case CellLook::kRed:
      style.text = colours::kRed;
      style.font = Font::kBold;
      break;
    case CellLook::kGreen:
      style.text = colours::kGreen;
      style.font = Font::kUnderline;
      break;
    case CellLook::kPlain:
    case CellLook::kOrdinary:
      break;
  }
  // Every look but the ordinary drawing centres its text.
  style.centred = look != CellLook::kOrdinary;
}
}  // namespace

ui::GridView::Events GridEventsOf(GridBinding& binding) {
  ui::GridView::Events events;
  events.select = binding.select;
  events.dbl_click = binding.dbl_click;
  if (binding.paint) {
    events.style_cell = [&binding](int col, int row, ui::CellStyle& style) {
      ApplyLook(PaintAnalysisCell(*binding.grid, *binding.paint, col, row), style);
    };
  }
  return events;
}

}  // namespace kestrin
