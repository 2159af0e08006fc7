// What every grid with stock rows offers besides its page's own handlers: a
// right-click menu and keys that add the row's stock to the watchlist or
// remove it and open its chart, and the watched stocks' codes drawn bold. A
// stock row is a row below the fixed rows whose column 1 holds a code.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "data/StringGrid.h"
#include "pages/WatchlistPage.h"
#include "ui/GridView.h"

namespace kestrin {

class StockMenu {
 public:
  // `open_chart` opens the chart of a grid's row.
  using OpenChart = std::function<void(const StringGrid& grid, int row)>;
  StockMenu(WatchlistPage& watchlist, OpenChart open_chart)
      : watchlist_(watchlist), open_chart_(std::move(open_chart)) {}
  StockMenu(const StockMenu&) = delete;
  StockMenu& operator=(const StockMenu&) = delete;

  // The events of a grid with the menu, the keys and the marks added:
  // Insert adds the current row's stock, Delete removes it, Enter opens its
  // chart; in the
  // watchlist's own grid Ctrl+Up and Ctrl+Down move it. Whatever the
  // grid's page does on its own keys and clicks stays as it is.
  ui::GridView::Events AddTo(ui::GridView::Events events, StringGrid& grid);

  // The commands of the menu, in their order.
  enum Command : UINT { kAdd = 1, kRemove, kChart };

 private:
  void ShowMenu(StringGrid& grid, int row, POINT screen, HWND owner);
  bool OnKey(StringGrid& grid, WPARAM key, HWND owner);

  WatchlistPage& watchlist_;
  OpenChart open_chart_;
};

}  // namespace kestrin
