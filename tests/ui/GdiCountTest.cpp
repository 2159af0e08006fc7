// Painting leaves no GDI object behind: the process holds as many GDI
// objects after 500 paints of the drawn controls as before them, give or
// take a few the system makes for itself -- a grid
// with both scroll bars, a ticked check box, the chart of a stock with its
// cursor, the toolbar's pictures and the installer's pictures.
//
// On Windows, GetGuiResources counts the process's GDI objects, and
// DeleteObject refuses an object still selected into a DC, which then stays
// for good: a paint that deletes its pen before the pen's selection ends
// adds one to the count every time. Wine (8.0) answers 0 to GetGuiResources,
// so there the objects are counted one by one (below): about 80 before and
// after, and 1,080 after when the scroll bars' pen is never deleted. Wine's
// DeleteObject of a selected object succeeds and frees it once it is
// deselected: under Wine this test shows an object that is never deleted,
// not one deleted while selected (the scroll bars deleting their pen and
// brush before the selections end leave the count level). That one is ruled
// out by construction: the owner types (ui/GdiObjects.h, ui/GdiSelected.h) and
// the source check gdi_owners.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "HaveDisplay.h"
#include "data/StringGrid.h"
#include "installer/win/Pictures.h"
#include "models/ControlModels.h"
#include "shell/win/ChartCanvas.h"
#include "shell/win/ToolbarPictures.h"
#include "ui/CheckBox.h"
#include "ui/Gdi.h"
#include "ui/GridView.h"
#include "ui/Toolkit.h"
#include "ui/Window.h"

namespace kestrin {
namespace {

// The process's GDI objects. Where the system does not count them (Wine),
// each index of GDI's table is asked for the type of its object: Wine takes
// an index with no upper word as the handle of whatever object holds it.
DWORD GdiObjects() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted) return counted;
  DWORD live = 0;
  for (ULONG_PTR index = 1; index < 0x10000; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++live;
  }
  return live;
}

// Forty days of a stock, every value there, so that every line is drawn.
StockSeries Days() {
  StockSeries series;
  series.code = "600000";
  for (int d = 0; d < 40; ++d) {
    StockSeries::Day day;
    day.name = "T-" + std::to_string(40 - d);
    for (size_t k = 0; k < day.values.size(); ++k) {
      day.values[k] = (d % 7 - 3) * (1.0 + static_cast<double>(k)) + 0.5;
    }
    series.days.push_back(day);
  }
  return series;
}

class Host : public ui::Window {
 public:
  Host(ui::Toolkit& toolkit, StringGrid& table, CheckBoxModel& tick, ChartPage& chart) {
    UseToolkit(toolkit);
    Create(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, L"objects");
    SetWindowPos(hwnd_, nullptr, 0, 0, 900, 400, SWP_NOZORDER);
    grid.Create(hwnd_, {.grid = &table});
    grid.SetBounds(0, 0, 300, 200);
    check.Create(hwnd_, {.model = &tick});
    check.SetBounds(0, 210, 200, 24);
    canvas.Create(hwnd_, {.page = &chart});
    canvas.SetBounds(310, 0, 560, 360);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  }
  ~Host() override {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  // Paints every control now.
  void PaintAll() {
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  ui::GridView grid;
  ui::CheckBox check;
  ChartCanvas canvas;
};

// The pictures drawn into a bitmap of their own.
void DrawPictures(HDC dc) {
  for (int p = 0; p <= static_cast<int>(Picture::kExit); ++p) {
    DrawPicture(static_cast<Picture>(p), dc, RECT{0, 0, 28, 28});
  }
  installer::PaintBanner(dc, RECT{0, 0, 400, 120});
  installer::PaintSideColumn(dc, RECT{0, 0, 160, 300});
  installer::PaintHeaderPicture(dc, RECT{0, 0, 400, 60});
  installer::PaintToolbarPicture(dc, RECT{0, 0, 300, 65});
}

// Objects the system may make for itself during the paints.
constexpr DWORD kSystemsOwn = 5;

TEST(GdiObjectCount, FiveHundredPaintsOfTheDrawnControlsLeaveAsManyObjects) {
  if (!test::HaveDisplay()) GTEST_SKIP() << "no display for windows";
  StringGrid table(30, 400);  // more rows and columns than fit: both scroll bars
  for (int r = 0; r < table.RowCount(); ++r) table.SetCell(1, r, std::to_string(r));
  CheckBoxModel tick{.caption = "tick", .checked = true};
  ProgramFolder files;
  ChartPage chart(files, [&table]() -> const StringGrid& { return table; });
  chart.Series = Days();
  chart.Model = ChartModel::From(chart.Series);
  chart.Cursor = 5;
  ui::Toolkit toolkit(L"objects");
  Host host(toolkit, table, tick, chart);
  const ui::MemoryDc memory(nullptr);
  const ui::Bitmap picture = ui::Bitmap::Compatible(memory.get(), 400, 300);
  const ui::Selected selected(memory.get(), picture);
  auto paint = [&](int k) {
    // Another stock each time: the chart draws its whole picture again.
    ++chart.Generation;
    chart.Cursor = k % chart.Model.days;
    host.canvas.Sync();
    host.PaintAll();
    DrawPictures(memory.get());
  };
  // The fonts and the back buffers are made once, in the first paints.
  for (int k = 0; k < 5; ++k) paint(k);
  const DWORD before = GdiObjects();
  if (before == 0) GTEST_SKIP() << "the system counts no GDI objects";
  for (int k = 1; k <= 500; ++k) paint(k);
  // An object left by each paint adds 500. The system may make one or two
  // of its own along the way (Wine has, now and then): a few are let pass.
  EXPECT_LE(GdiObjects(), before + kSystemsOwn);
}

}  // namespace
}  // namespace kestrin
