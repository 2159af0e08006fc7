// The picture of the chart page: panels over one day axis (when the price
// file has them, the day's candles with their 5, 10 and 20-day averages and
// the volume beneath; capital flow as stacked bars with its running total,
// main force as bars with its running total, the growth coefficient as a
// line), a cursor on one day, all drawn with GDI through a back buffer at
// the window's DPI. The mouse moves the cursor; Left/Right step it,
// Home/End jump to the first and the last day, Up/Down show fewer or more
// days, PageUp/PageDown change the stock, Escape goes back.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "pages/ChartPage.h"
#include "ui/DrawnWindow.h"
#include "ui/Gdi.h"

namespace kestrin {

// A candle's body width in pixels for a day `day_width` pixels wide: odd,
// at least 1, so that the one-pixel wick lies on the body's centre column.
struct CandleWidths {
  int body = 1;
};
CandleWidths CandleWidthsFor(double day_width);
// The body of a candle centred on column `centre`, from the open's row to
// the close's (one row at least).
RECT CandleBody(int centre, int y_open, int y_close, const CandleWidths& widths);

class ChartCanvas : public ui::DrawnWindow {
 public:
  struct Options {
    ChartPage* page = nullptr;  // what it draws; must outlive the canvas
  };
  void Create(HWND parent, Options options);
  // Draws again when the page shows another stock or another cursor day.
  void Sync() override;
  // Draws the whole picture into a DC of the client's size, laid out for
  // `dpi` (the window's own when painting on screen).
  void PaintTo(HDC dc, const RECT& client, int dpi);
  // Where PaintTo draws the candles and the volume, in a picture of that
  // size and DPI; empty without prices.
  std::pair<RECT, RECT> PriceBandsAt(const RECT& client, int dpi);

 protected:
  void Paint(HDC screen, const RECT& dirty) override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  struct Plot {
    RECT area;  // where the days are drawn
    int left, width;
  };
  // A size at 96 DPI scaled to the DPI being painted for.
  int S(int pixels) const;
  Plot PlotOf(const RECT& client) const;
  struct Bands {
    RECT price{}, volume{};  // empty without prices
    RECT panels[3]{};        // capital, main force, growth
  };
  Bands BandsOf(const Plot& plot) const;
  // The columns the cursor's line takes on `day`; false for no day.
  bool CursorColumn(const RECT& client, int day, RECT& column) const;
  // The chart without its cursor, and the cursor: the first is drawn again
  // only for another stock, size or DPI; a cursor move copies it and draws
  // one line.
  void DrawPicture(HDC dc, const RECT& client);
  void DrawCursor(HDC dc, const RECT& client);
  // A panel's frame, grid and scales; its ticks labelled by `label`.
  using TickLabel = std::string (*)(double tick, int decimals);
  void DrawPanel(HDC dc, const RECT& band, const AxisScale& left_scale,
                 const AxisScale* right_scale, const Plot& plot, TickLabel label = ChartNumber);
  // A panel's title at its top left, each part in its colour, over what is
  // drawn there.
  void DrawTitle(HDC dc, const RECT& band, const Plot& plot,
                 std::initializer_list<std::pair<const wchar_t*, COLORREF>> parts);
  // The candles, their averages and the day's highest and lowest price in
  // `band`, the volume in `volume_band`.
  void DrawPrices(HDC dc, const RECT& band, const RECT& volume_band, const Plot& plot);
  // The values of the days on screen as a line, broken where a day has none.
  void DrawLine(HDC dc, const std::vector<double>& values, const AxisScale& scale, const RECT& band,
                COLORREF colour, const Plot& plot, int width = 2);
  void DrawDayAxis(HDC dc, const Plot& plot);
  bool OnKey(WPARAM key);

  ChartPage* page_ = nullptr;
  ui::BackBuffer picture_;
  struct PictureKey {
    int views = -1, width = 0, height = 0, dpi = 0;
    bool operator==(const PictureKey&) const = default;
  } drawn_;
  // The day names' widths, for the stock and DPI they were measured for.
  struct LabelKey {
    std::string code, oldest, newest;  // an update names other days
    int days = -1, dpi = 0;
    bool operator==(const LabelKey&) const = default;
  } label_key_;
  std::vector<int> label_widths_;
  int shown_views_ = -1;
  int shown_cursor_ = -2;
  int paint_dpi_ = 96;
};

}  // namespace kestrin
