#include "shell/win/StockMenu.h"

#include "analysis/StockRows.h"
#include "platform/Gbk.h"

namespace kestrin {

ui::GridView::Events StockMenu::AddTo(ui::GridView::Events events, StringGrid& grid) {
  // A watched stock's code is drawn bold, in the colour its page gives it.
  events.style_cell = [this, &grid, style = std::move(events.style_cell)](int col, int row,
                                                                          ui::CellStyle& look) {
    if (style) style(col, row, look);
    if (col == 1 && row >= grid.FixedRows() && watchlist_.IsWatched(grid.Cell(1, row))) {
      look.font = ui::CellStyle::Font::kBold;
    }
  };
  events.context_menu = [this, &grid](int, int row, POINT screen, HWND owner) {
    ShowMenu(grid, row, screen, owner);
  };
  events.key = [this, &grid](WPARAM key, HWND owner) { return OnKey(grid, key, owner); };
  return events;
}

void StockMenu::ShowMenu(StringGrid& grid, int row, POINT screen, HWND owner) {
  const std::string code = StockCodeAt(grid, row);
  if (code.empty()) return;
  // The row becomes the current row; the selected column (which a sort
  // uses) stays as it is.
  grid.SetRow(row);
  InvalidateRect(owner, nullptr, FALSE);
  const bool watched = watchlist_.IsWatched(code);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, watched ? kRemove : kAdd, watched ? L"从自选股删除" : L"加入自选股");
  AppendMenuW(menu, MF_STRING, kChart, L"个股图表");
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, owner, nullptr));
  DestroyMenu(menu);
  if (chosen == kAdd) watchlist_.AddStock(code);
  if (chosen == kRemove) watchlist_.RemoveStock(code);
  if (chosen == kChart) open_chart_(grid, row);
  InvalidateRect(owner, nullptr, FALSE);
}

bool StockMenu::OnKey(StringGrid& grid, WPARAM key, HWND owner) {
  const bool own_grid = &grid == &watchlist_.SG_1;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (own_grid && control && (key == VK_UP || key == VK_DOWN)) {
    watchlist_.MoveRow(grid.Row(), key == VK_UP ? -1 : 1);
    return true;
  }
  if (key != VK_INSERT && key != VK_DELETE && key != VK_RETURN) return false;
  const std::string code = StockCodeAt(grid, grid.Row());
  if (code.empty()) return true;
  if (key == VK_RETURN) {
    open_chart_(grid, grid.Row());
    return true;
  }
  if (key == VK_INSERT) watchlist_.AddStock(code);
  if (key == VK_DELETE) watchlist_.RemoveStock(code);
  InvalidateRect(owner, nullptr, FALSE);
  return true;
}

}  // namespace kestrin
