// The per-stock chart: opening it (reading the stock's days and one paint)
// against reading the files' bytes and painting once, and a repaint, a
// cursor move and a zoom step of a 60-day chart with prices, in the same
// run.
//   bench_chart FOLDER [RUNS]   (FOLDER holds the data files)
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "Measure.h"
#include "data/FileLayout.h"
#include "platform/FileBytes.h"
#include "shell/Client.h"
#include "shell/win/ChartCanvas.h"
#include "ui/Gdi.h"
#include "ui/Toolkit.h"

using namespace kestrin;
using kestrin::bench::BestMs;
using kestrin::bench::Report;

namespace {

class Host : public ui::Window {
 public:
  void Build(ChartPage& page) {
    UseToolkit(toolkit_);
    Create(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, L"chart");
    SetWindowPos(hwnd_, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    canvas.Create(hwnd_, {.page = &page});
    const RECT client = ClientRect();
    canvas.SetBounds(0, 0, client.right, client.bottom);
  }
  // Paints the canvas now, as WM_PAINT does.
  void PaintNow() {
    InvalidateRect(canvas.hwnd(), nullptr, FALSE);
    UpdateWindow(canvas.hwnd());
    GdiFlush();
  }
  ChartCanvas canvas;

 private:
  ui::Toolkit toolkit_{L"chart"};
};

size_t ReadBytes(const std::wstring& folder, std::string_view name) {
  std::string bytes;
  ReadWholeFile(std::filesystem::path(folder) / name, bytes);
  return bytes.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_chart FOLDER [RUNS]\n", stderr);
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 20;
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::wstring folder = argv[1];
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder, *services);
  Client client(context);
  client.Start();
  const std::string code(client.main.SG_CODE.Cell(0, client.main.SG_CODE.RowCount() / 2));
  ChartPage& page = client.chart;
  page.OpenCode(code);
  Host host;
  host.Build(page);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

  // The whole picture drawn anew (what a new stock costs), and a repaint of
  // the one on screen.
  RECT area;
  GetClientRect(host.canvas.hwnd(), &area);
  HDC screen = GetDC(host.canvas.hwnd());
  const ui::MemoryDc memory(screen);
  const ui::Bitmap bitmap = ui::Bitmap::Compatible(screen, area.right, area.bottom);
  ReleaseDC(host.canvas.hwnd(), screen);
  double drawing = 0;
  {
    const ui::Selected selected(memory.get(), bitmap);
    drawing = BestMs(runs, [&] {
      host.canvas.PaintTo(memory.get(), area, 96);
      GdiFlush();
    });
  }
  const double repaint = BestMs(runs, [&] { host.PaintNow(); });
  int day = 0;
  const double cursor = BestMs(runs, [&] {
    page.SetCursor(day++ % std::max(page.Model.days, 1));
    host.canvas.Sync();
    UpdateWindow(host.canvas.hwnd());
    GdiFlush();
  });
  // Up and Down in turn: a third fewer days, then as many again.
  int zooms = 0;
  const double zoom = BestMs(runs, [&] {
    page.Zoom(zooms++ % 2 == 0 ? 1 : -1);
    host.canvas.Sync();
    UpdateWindow(host.canvas.hwnd());
    GdiFlush();
  });
  const double open = BestMs(runs, [&] {
    page.OpenCode(code);
    host.canvas.Sync();
    UpdateWindow(host.canvas.hwnd());
    GdiFlush();
  });
  size_t sink = 0;
  const double read = BestMs(runs, [&] {
    for (std::string_view file :
         {layout::kCapitalFile.name, layout::kMainForceFile.name, layout::kGrowthFile.name,
          layout::kStrengthFile.name, layout::kPriceFile.name}) {
      sink += ReadBytes(folder, file);
    }
  });
  if (sink == 1) std::puts("");
  std::printf("chart of %s: %d days%s\n", code.c_str(), page.Model.days,
              page.Model.has_prices ? ", with prices" : "");
  Report("chart: open (series, scales, one paint)", open, read + drawing, 2);
  std::printf("%-58s %8.3f ms\n", "chart: the whole picture drawn", drawing);
  std::printf("%-58s %8.3f ms  (target <= 1 ms)%s\n", "chart: repaint", repaint,
              repaint <= 1 ? "" : "  ** above target **");
  std::printf("%-58s %8.3f ms  (target <= 0.5 ms)%s\n", "chart: cursor move", cursor,
              cursor <= 0.5 ? "" : "  ** above target **");
  std::printf("%-58s %8.3f ms  (target <= 2 ms)%s\n", "chart: zoom step (the picture anew)", zoom,
              zoom <= 2 ? "" : "  ** above target **");
  return 0;
}
