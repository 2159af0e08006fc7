// A full repaint and a one-page scroll step of the 5,000-row strength grid and
// of the user's screen's result grid holding the whole market,
// against drawing the same visible cells' texts with plain GDI calls and no
// grid logic, in the same run.
//   bench_grid_paint FOLDER [RUNS]   (FOLDER holds the data files)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/ProgramFolder.h"
#include "platform/Gbk.h"
#include "shell/Client.h"
#include "shell/win/TableStyle.h"
#include "ui/Gdi.h"
#include "ui/GridView.h"
#include "ui/Toolkit.h"

using namespace kestrin;

namespace {

double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class Host : public ui::Window {
 public:
  void Build(GridBinding* binding) {
    UseToolkit(toolkit_);
    Create(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, L"grid");
    SetWindowPos(hwnd_, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    grid.Create(
        hwnd_,
        {.grid = binding->grid, .style = AnalysisGridStyle(), .events = GridEventsOf(*binding)});
    const RECT client = ClientRect();
    grid.SetBounds(0, 0, client.right, client.bottom);
  }
  ui::GridView grid;

 private:
  ui::Toolkit toolkit_{L"grid"};
};

// What a straightforward painter does for the same cells: fill, one font, one
// colour, DrawTextW per cell, into a memory DC, then one copy to the screen.
void PlainPaint(HWND hwnd, const StringGrid& table, int top_row, int row_height,
                const std::vector<int>& widths, const ui::OwnedFont& font) {
  RECT client;
  GetClientRect(hwnd, &client);
  HDC screen = GetDC(hwnd);
  const ui::MemoryDc memory(screen);
  const ui::Bitmap bitmap = ui::Bitmap::Compatible(screen, client.right, client.bottom);
  HDC dc = memory.get();
  const ui::Selected select_bitmap(dc, bitmap);
  const ui::Selected select_font(dc, font);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &client, black);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colours::kTableText);
  auto row_at = [&](int row, int y) {
    int x = 0;
    for (int c = 0; c < table.ColCount() && x < client.right; ++c) {
      RECT cell = {x, y, x + widths[static_cast<size_t>(c)], y + row_height};
      const std::wstring text = GbkToWide(table.Cell(c, row));
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      x += widths[static_cast<size_t>(c)];
    }
  };
  row_at(0, 0);
  for (int r = top_row, y = row_height; r < table.RowCount() && y < client.bottom;
       ++r, y += row_height) {
    row_at(r, y);
  }
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, screen);
}

// A full repaint and a one-page scroll step of a grid against drawing its
// visible cells plainly.
void MeasureGrid(const char* what, GridBinding* binding, int runs) {
  Host host;
  host.Build(binding);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

  auto best = [&](auto&& work) {
    double fastest = 1e300;
    for (int k = 0; k < runs; ++k) {
      const double start = NowMs();
      work();
      GdiFlush();
      fastest = std::min(fastest, NowMs() - start);
    }
    return fastest;
  };
  const double repaint = best([&] { host.grid.PaintNow(); });
  const double scroll = best([&] {
    SendMessageW(host.grid.hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(host.grid.hwnd());
  });

  const StringGrid& table = *binding->grid;
  std::vector<int> widths;
  for (int c = 0; c < table.ColCount(); ++c) widths.push_back(std::max(0, table.ColWidth(c)));
  LOGFONTW plain_font{};
  plain_font.lfHeight = -11;
  plain_font.lfWeight = FW_NORMAL;
  plain_font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(plain_font.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
  const ui::OwnedFont font(plain_font);
  int top = 1;
  const double plain = best([&] {
    PlainPaint(host.grid.hwnd(), table, top, 18, widths, font);
    top += 40;
  });
  const std::string rows = " (" + std::to_string(table.RowCount() - 1) + " rows): ";
  std::printf("%-58s ours %8.2f ms  baseline %8.2f ms  ratio %5.2f  (target <= 2.0)%s\n",
              (what + rows + "full repaint").c_str(), repaint, plain, repaint / plain,
              repaint / plain <= 2.0 ? "" : "  ** above target **");
  std::printf("%-58s ours %8.2f ms  baseline %8.2f ms  ratio %5.2f  (target <= 2.0)%s\n",
              (what + rows + "one-page scroll step").c_str(), scroll, plain, scroll / plain,
              scroll / plain <= 2.0 ? "" : "  ** above target **");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_grid_paint FOLDER [RUNS]\n", stderr);
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 20;
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const auto services = MakeSystemUpdateServices();
  ClientContext context(argv[1], *services);
  Client client(context);
  client.Start();
  // The strength grid, and the user's screen's result grid with every
  // stock of the market in it.
  client.screens.Open();
  client.screens.SetText("5日涨幅% > -1000");
  client.screens.RunConditions();
  MeasureGrid("strength grid", client.Directory().FindGrid("frmQiangRuo.SG_1"), runs);
  MeasureGrid("screen's result grid", client.Directory().FindGrid("frmTiaoJian.SG_1"), runs);
  return 0;
}
