// The grids of a window after a handler: only a grid whose table changed is
// drawn again, and a grid that rewrote its own cells while painting is not
// drawn twice.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "HaveDisplay.h"
#include "data/StringGrid.h"
#include "ui/GridView.h"
#include "ui/Toolkit.h"
#include "ui/Window.h"

namespace kestrin {
namespace {

// Shows two grids side by side and tells by their update regions which of them a handler caused to
// be redrawn. Toolkit::RunHandler runs a change to the tables, the hook set here syncs both grids,
// and Waits then reads the result before any painting clears it. DrawNow therefore comes before
// each handler, so that nothing is left waiting from earlier.
class Host : public ui::Window {
 public:
  Host(ui::Toolkit& toolkit, StringGrid& left_table, StringGrid& right_table) {
    UseToolkit(toolkit);
    Create(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, L"grids");
    SetWindowPos(hwnd_, nullptr, 0, 0, 640, 300, SWP_NOZORDER);
    ui::GridView::Events paint_rewrites;
    // Like the analysis tables: a cell that is not a number is shown as 0.00
    // for good, from inside the paint.
    paint_rewrites.style_cell = [&right_table](int col, int row, ui::CellStyle&) {
      // The rewritten cell no longer equals "x", so later paints leave the table alone.
      if (col == 1 && row == 1 && right_table.Cell(col, row) == "x") {
        right_table.SetCell(col, row, "0.00");
      }
    };
    left.Create(hwnd_, {.grid = &left_table});
    right.Create(hwnd_, {.grid = &right_table, .events = paint_rewrites});
    left.SetBounds(0, 0, 300, 250);
    right.SetBounds(310, 0, 300, 250);
    // The toolkit keeps a hook that points into this Host, so no handler may run after the Host
    // has ended.
    toolkit.SetAfterHandler([this] {
      left.Sync();
      right.Sync();
    });
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    DrawNow();
  }
  ~Host() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  // Paints whatever waits to be painted.
  void DrawNow() {
    // Without RDW_INVALIDATE this marks nothing new, so a grid with no area waiting is not
    // painted.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // Asking does not validate the region, so the answer stays the same until the grid is painted.
  static bool Waits(const ui::GridView& view) { return GetUpdateRect(view.hwnd(), nullptr, FALSE); }

  ui::GridView left, right;
};

TEST(GridRepaint, AfterAHandlerOnlyTheGridsWhoseTableChangedAreDrawnAgain) {
  if (!test::HaveDisplay()) GTEST_SKIP() << "no display for windows";
  StringGrid left(4, 30), right(4, 30);
  right.SetCell(1, 1, "x");
  ui::Toolkit toolkit(L"grids");
  Host host(toolkit, left, right);
  // Shows that the first paint, run in Host's constructor, did rewrite the cell; otherwise the
  // "nothing changed" case would not cover a table altered while painting.
  ASSERT_EQ(right.Cell(1, 1), "0.00");
  const struct {
    const char* what;
    std::function<void()> handler;
    bool left_drawn, right_drawn;
  } cases[] = {
      {"nothing changed", [] {}, false, false},
      {"a cell of the left", [&] { left.SetCell(2, 3, "12.5"); }, true, false},
      {"the right's current row", [&] { right.SetRow(7); }, false, true},
      {"the right's rows swapped", [&] { right.SwapRows(2, 3); }, false, true},
      {"a width of each",
       [&] {
         left.SetColWidth(1, 90);
         right.SetColWidth(2, 90);
       },
       true, true},
      {"a cell written outside the left", [&] { left.SetCell(40, 1, "x"); }, false, false},
      {"only read", [&] { (void)left.Cell(1, 1); }, false, false},
  };
  for (const auto& c : cases) {
    host.DrawNow();
    ASSERT_FALSE(Host::Waits(host.left)) << c.what;
    ASSERT_FALSE(Host::Waits(host.right)) << c.what;
    toolkit.RunHandler(c.handler);
    EXPECT_EQ(Host::Waits(host.left), c.left_drawn) << c.what;
    EXPECT_EQ(Host::Waits(host.right), c.right_drawn) << c.what;
  }
}

TEST(GridRepaint, AResizedGridIsDrawnAgainWithItsTableUnchanged) {
  if (!test::HaveDisplay()) GTEST_SKIP() << "no display for windows";
  StringGrid left(4, 30), right(4, 30);
  ui::Toolkit toolkit(L"grids");
  Host host(toolkit, left, right);
  host.DrawNow();
  // No handler runs here, so the hook does not sync the grids: the new size alone, 280 by 240
  // instead of 300 by 250, must mark the left one.
  host.left.SetBounds(0, 0, 280, 240);
  EXPECT_TRUE(Host::Waits(host.left));
  EXPECT_FALSE(Host::Waits(host.right));
}

}  // namespace
}  // namespace kestrin
