#include "shell/win/ChartCanvas.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Gbk.h"
#include "shell/win/TableStyle.h"
#include "ui/Dpi.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

// The four kinds of capital, largest first: shades of red above zero and of
// green below it.
constexpr COLORREF kUp[4] = {RGB(255, 70, 70), RGB(225, 35, 35), RGB(185, 20, 20),
                             RGB(140, 10, 10)};
constexpr COLORREF kDown[4] = {RGB(0, 235, 90), RGB(0, 195, 70), RGB(0, 155, 55), RGB(0, 115, 40)};
constexpr COLORREF kTotalLine = colours::kIdentity;
constexpr COLORREF kGrowthLine = RGB(90, 200, 255);
constexpr COLORREF kGrid = RGB(48, 52, 62);
constexpr COLORREF kMa5 = RGB(235, 235, 235);
constexpr COLORREF kMa10 = RGB(240, 200, 40);
constexpr COLORREF kMa20 = RGB(220, 80, 220);
constexpr COLORREF kUnchanged = RGB(235, 235, 235);

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

CandleWidths CandleWidthsFor(double day_width) {
  // Odd, so that the one-pixel wick has as many body pixels on each side.
  int body = std::max(1, static_cast<int>(std::lround(day_width * 0.7)));
  if (body % 2 == 0) --body;
  return {std::max(1, body)};
}

RECT CandleBody(int centre, int y_open, int y_close, const CandleWidths& widths) {
  const int half = widths.body / 2;
  return RECT{centre - half, std::min(y_open, y_close), centre + half + 1,
              std::max(y_open, y_close) + 1};
}

void ChartCanvas::Create(HWND parent, Options options) {
  page_ = options.page;
  Window::Create(parent, WS_CHILD | WS_VISIBLE, 0, L"");
}

void ChartCanvas::Sync() {
  if (page_->Views == shown_views_ && page_->Cursor == shown_cursor_) return;
  if (page_->Views == shown_views_ && hwnd_) {
    // Only the cursor moved: the columns of its old and its new line.
    paint_dpi_ = Dpi();
    for (int day : {shown_cursor_, page_->Cursor}) {
      RECT column{};
      if (CursorColumn(ClientRect(), day, column)) InvalidateRect(hwnd_, &column, FALSE);
    }
  } else {
    Invalidate();
  }
  shown_views_ = page_->Views;
  shown_cursor_ = page_->Cursor;
}

bool ChartCanvas::CursorColumn(const RECT& client, int day, RECT& column) const {
  const ChartModel& m = page_->Model;
  if (day < 0 || day >= m.days) return false;
  const Plot plot = PlotOf(client);
  const int x = Round(m.CentreOf(day, plot.left, plot.width));
  column = RECT{x - 1, plot.area.top, x + 2, plot.area.bottom + 1};
  return true;
}

int ChartCanvas::S(int pixels) const {
  return ui::ScaleForDpi(pixels, paint_dpi_);
}

ChartCanvas::Plot ChartCanvas::PlotOf(const RECT& client) const {
  Plot plot;
  plot.left = S(66);
  plot.width = std::max(1, static_cast<int>(client.right) - plot.left - S(66));
  plot.area = {plot.left, S(10), plot.left + plot.width,
               std::max<LONG>(S(10), client.bottom - S(22))};
  return plot;
}

ChartCanvas::Bands ChartCanvas::BandsOf(const Plot& plot) const {
  Bands bands;
  const int gap = S(10);
  RECT area = plot.area;
  if (page_->Model.has_prices) {
    // Prices on about 40% of the height, their volume beneath them, then the
    // other three panels.
    const int height = std::max(0, static_cast<int>(area.bottom - area.top) - 2 * gap);
    const int price = height * 40 / 100, volume = height * 12 / 100;
    bands.price = {plot.left, area.top, plot.left + plot.width, area.top + price};
    bands.volume = {plot.left, bands.price.bottom + gap, plot.left + plot.width,
                    bands.price.bottom + gap + volume};
    area.top = bands.volume.bottom + gap;
  }
  // Three bands over the rest: capital, main force, growth.
  const int height = std::max(0, static_cast<int>(area.bottom - area.top) - 2 * gap);
  const int h1 = height * 42 / 100, h2 = height * 30 / 100, h3 = height - h1 - h2;
  bands.panels[0] = {plot.left, area.top, plot.left + plot.width, area.top + h1};
  bands.panels[1] = {plot.left, area.top + h1 + gap, plot.left + plot.width,
                     area.top + h1 + gap + h2};
  bands.panels[2] = {plot.left, area.top + h1 + h2 + 2 * gap, plot.left + plot.width,
                     area.top + h1 + h2 + 2 * gap + h3};
  return bands;
}

std::pair<RECT, RECT> ChartCanvas::PriceBandsAt(const RECT& client, int dpi) {
  paint_dpi_ = dpi;
  const Bands bands = BandsOf(PlotOf(client));
  paint_dpi_ = Dpi();
  return {bands.price, bands.volume};
}

void ChartCanvas::Paint(HDC screen, const RECT& dirty) {
  const RECT client = ClientRect();
  paint_dpi_ = Dpi();
  HDC picture = picture_.Prepare(screen, client.right, client.bottom);
  if (!picture) {
    PaintTo(screen, client, paint_dpi_);
    return;
  }
  const PictureKey key{page_->Views, client.right, client.bottom, paint_dpi_};
  if (!(key == drawn_)) {
    DrawPicture(picture, client);
    drawn_ = key;
  }
  // What needs painting only: a cursor move asks for two thin columns.
  BitBlt(screen, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, picture,
         dirty.left, dirty.top, SRCCOPY);
  DrawCursor(screen, client);
}

void ChartCanvas::PaintTo(HDC dc, const RECT& client, int dpi) {
  paint_dpi_ = dpi;
  DrawPicture(dc, client);
  DrawCursor(dc, client);
}

void ChartCanvas::DrawCursor(HDC dc, const RECT& client) {
  RECT column{};
  if (!CursorColumn(client, page_->Cursor, column)) return;
  const int x = column.left + 1;
  const ui::Pen pen(PS_DOT, 1, ui::theme::kText);
  const ui::Selected selected(dc, pen);
  SetBkMode(dc, TRANSPARENT);
  Line(dc, x, column.top, x, column.bottom - 1);
}

void ChartCanvas::DrawPanel(HDC dc, const RECT& band, const AxisScale& left_scale,
                            const AxisScale* right_scale, const Plot& plot, TickLabel label_of) {
  ui::FrameRectColour(dc, RECT{plot.left, band.top, plot.left + plot.width, band.bottom},
                      ui::theme::kBorder);
  {
    const ui::Pen grid(PS_SOLID, 1, kGrid);
    const ui::Selected pen(dc, grid);
    for (double tick : left_scale.Ticks()) {
      const int y = Round(left_scale.Y(tick, band.top, band.bottom));
      Line(dc, plot.left + 1, y, plot.left + plot.width - 1, y);
      const std::wstring label = GbkToWide(label_of(tick, left_scale.Decimals()));
      ui::DrawTextIn(dc, label, RECT{0, y - S(8), plot.left - S(5), y + S(8)}, ui::theme::kTextDim,
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    if (right_scale) {
      for (double tick : right_scale->Ticks()) {
        const int y = Round(right_scale->Y(tick, band.top, band.bottom));
        const std::wstring label = GbkToWide(ChartNumber(tick, right_scale->Decimals()));
        ui::DrawTextIn(
            dc, label,
            RECT{plot.left + plot.width + S(5), y - S(8), plot.left + plot.width + S(66), y + S(8)},
            kTotalLine, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      }
    }
  }
  if (left_scale.low <= 0 && left_scale.high >= 0) {
    // The zero line.
    const ui::Pen zero(PS_SOLID, 1, ui::theme::kTextDim);
    const ui::Selected pen(dc, zero);
    const int y = Round(left_scale.Y(0, band.top, band.bottom));
    Line(dc, plot.left + 1, y, plot.left + plot.width - 1, y);
  }
}

void ChartCanvas::DrawTitle(HDC dc, const RECT& band, const Plot& plot,
                            std::initializer_list<std::pair<const wchar_t*, COLORREF>> parts) {
  int x = plot.left + S(6);
  for (const auto& [text, colour] : parts) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    // On the window's colour: a bar or a line beneath does not run through
    // the words.
    const RECT place{x, band.top + S(2),
                     std::min<LONG>(x + size.cx + 1, plot.left + plot.width - 1), band.top + S(18)};
    ui::FillRectColour(dc, RECT{place.left - S(2), place.top, place.right + S(2), place.bottom},
                       ui::theme::kWindow);
    ui::DrawTextIn(dc, text, place, colour, DT_LEFT | DT_TOP | DT_SINGLELINE);
    x += size.cx + S(10);
  }
}

void ChartCanvas::DrawPicture(HDC dc, const RECT& client) {
  ui::FillRectColour(dc, client, ui::theme::kWindow);
  const ChartModel& m = page_->Model;
  const ui::Selected font(dc, FontOf(ui::theme::kFace, S(11)));
  SetBkMode(dc, TRANSPARENT);
  if (m.days == 0) {
    ui::DrawTextIn(dc, L"没有该股票的逐日数据。", client, ui::theme::kTextDim,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  const Plot plot = PlotOf(client);
  const Bands bands = BandsOf(plot);
  if (m.has_prices) DrawPrices(dc, bands.price, bands.volume, plot);
  const RECT* panels = bands.panels;
  DrawPanel(dc, panels[0], m.capital_bars, &m.capital_line, plot);
  DrawPanel(dc, panels[1], m.main_force_bars, &m.main_force_line, plot);
  DrawPanel(dc, panels[2], m.growth_scale, nullptr, plot);

  const int last = m.first + m.shown;
  const double day_width = static_cast<double>(plot.width) / m.shown;
  const int bar = std::max(1, Round(day_width * 0.7));
  auto bar_rect = [&](int day, double from, double to, const AxisScale& scale, const RECT& band) {
    const int x = Round(m.CentreOf(day, plot.left, plot.width)) - bar / 2;
    int y0 = Round(scale.Y(from, band.top, band.bottom));
    int y1 = Round(scale.Y(to, band.top, band.bottom));
    if (y0 > y1) std::swap(y0, y1);
    return RECT{x, y0, x + bar, std::max(y1, y0 + 1)};
  };
  // Capital: each day's values stacked from zero, up and down.
  for (int day = m.first; day < last; ++day) {
    double up = 0, down = 0;
    for (size_t k = 0; k < 4; ++k) {
      const double v = m.capital[static_cast<size_t>(day)][k];
      if (std::isnan(v) || v == 0) continue;
      double& base = v > 0 ? up : down;
      ui::FillRectColour(dc, bar_rect(day, base, base + v, m.capital_bars, panels[0]),
                         v > 0 ? kUp[k] : kDown[k]);
      base += v;
    }
  }
  // Main force: one bar a day.
  for (int day = m.first; day < last; ++day) {
    const double v = m.main_force[static_cast<size_t>(day)];
    if (std::isnan(v) || v == 0) continue;
    ui::FillRectColour(dc, bar_rect(day, 0, v, m.main_force_bars, panels[1]),
                       v > 0 ? colours::kRed : colours::kGreen);
  }
  DrawLine(dc, m.capital_total, m.capital_line, panels[0], kTotalLine, plot);
  DrawLine(dc, m.main_force_total, m.main_force_line, panels[1], kTotalLine, plot);
  DrawLine(dc, m.growth, m.growth_scale, panels[2], kGrowthLine, plot);
  DrawTitle(dc, panels[0], plot,
            {{L"资金流向  柱：超大单 大单 中单 小单  线：累计（右轴）", ui::theme::kText}});
  DrawTitle(dc, panels[1], plot, {{L"主力资金  柱：每日  线：累计（右轴）", ui::theme::kText}});
  DrawTitle(dc, panels[2], plot, {{L"增势系数", ui::theme::kText}});
  DrawDayAxis(dc, plot);
}

void ChartCanvas::DrawPrices(HDC dc, const RECT& band, const RECT& volume_band, const Plot& plot) {
  const ChartModel& m = page_->Model;
  DrawPanel(dc, band, m.price_scale, nullptr, plot);
  DrawPanel(dc, volume_band, m.volume_scale, nullptr, plot,
            [](double tick, int) { return VolumeNumber(tick); });
  const int last = m.first + m.shown;
  const CandleWidths widths = CandleWidthsFor(static_cast<double>(plot.width) / m.shown);
  auto y_of = [&](double price) { return Round(m.price_scale.Y(price, band.top, band.bottom)); };
  int high_day = -1, low_day = -1;
  for (int day = m.first; day < last; ++day) {
    const auto& c = m.candles[static_cast<size_t>(day)];
    if (std::isnan(c[ChartModel::kCandleClose])) continue;  // a gap: no candle
    const double open = c[ChartModel::kCandleOpen], close = c[ChartModel::kCandleClose];
    const double before =
        day > 0 ? m.candles[static_cast<size_t>(day - 1)][ChartModel::kCandleClose] : std::nan("");
    const int centre = Round(m.CentreOf(day, plot.left, plot.width));
    const RECT body = CandleBody(centre, y_of(open), y_of(close), widths);
    const int top = y_of(c[ChartModel::kCandleHigh]), bottom = y_of(c[ChartModel::kCandleLow]);
    if (close == open && close == before) {
      // Nothing moved: a cross.
      ui::FillRectColour(dc, RECT{centre, top, centre + 1, bottom + 1}, kUnchanged);
      ui::FillRectColour(dc, RECT{body.left, body.top, body.right, body.top + 1}, kUnchanged);
    } else {
      const COLORREF colour = close >= open ? colours::kRed : colours::kGreen;
      ui::FillRectColour(dc, RECT{centre, top, centre + 1, body.top}, colour);
      ui::FillRectColour(dc, RECT{centre, body.bottom, centre + 1, bottom + 1}, colour);
      if (close >= open && body.right - body.left > 2 && body.bottom - body.top > 2) {
        ui::FrameRectColour(dc, body, colour);  // a rise: hollow
      } else {
        ui::FillRectColour(dc, body, colour);
      }
    }
    if (high_day < 0 || c[ChartModel::kCandleHigh] >
                            m.candles[static_cast<size_t>(high_day)][ChartModel::kCandleHigh]) {
      high_day = day;
    }
    if (low_day < 0 || c[ChartModel::kCandleLow] <
                           m.candles[static_cast<size_t>(low_day)][ChartModel::kCandleLow]) {
      low_day = day;
    }
    // The volume, coloured as the candle.
    const double v = m.volume[static_cast<size_t>(day)];
    const int y0 = Round(m.volume_scale.Y(0, volume_band.top, volume_band.bottom));
    const int y1 = Round(m.volume_scale.Y(v, volume_band.top, volume_band.bottom));
    ui::FillRectColour(dc, RECT{body.left, std::min(y0 - 1, y1), body.right, y0},
                       close >= open ? colours::kRed : colours::kGreen);
  }
  DrawLine(dc, m.ma5, m.price_scale, band, kMa5, plot, 1);
  DrawLine(dc, m.ma10, m.price_scale, band, kMa10, plot, 1);
  DrawLine(dc, m.ma20, m.price_scale, band, kMa20, plot, 1);
  DrawLine(dc, m.volume_ma5, m.volume_scale, volume_band, kMa5, plot, 1);
  // The highest and the lowest price on screen, at their candles.
  auto mark = [&](int day, int which) {
    if (day < 0) return;
    const double price = m.candles[static_cast<size_t>(day)][static_cast<size_t>(which)];
    const int centre = Round(m.CentreOf(day, plot.left, plot.width));
    const int y = y_of(price);
    const std::wstring text = GbkToWide(ChartNumber(price, 2));
    const bool right = centre < plot.left + plot.width / 2;
    const RECT place = right ? RECT{centre + S(4), y - S(8), centre + S(70), y + S(8)}
                             : RECT{centre - S(70), y - S(8), centre - S(4), y + S(8)};
    ui::DrawTextIn(dc, (right ? L"\u2190" + text : text + L"\u2192"), place, ui::theme::kText,
                   (right ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
  };
  mark(high_day, ChartModel::kCandleHigh);
  mark(low_day, ChartModel::kCandleLow);
  // The legend: what each line is, in its colour.
  DrawTitle(
      dc, band, plot,
      {{L"日K线(前复权)", ui::theme::kText}, {L"MA5", kMa5}, {L"MA10", kMa10}, {L"MA20", kMa20}});
  DrawTitle(dc, volume_band, plot, {{L"成交量(手)", ui::theme::kText}, {L"MA5", kMa5}});
}

void ChartCanvas::DrawLine(HDC dc, const std::vector<double>& values, const AxisScale& scale,
                           const RECT& band, COLORREF colour, const Plot& plot, int width) {
  const ChartModel& m = page_->Model;
  const ui::Pen pen(PS_SOLID, std::max(1, S(width)), colour);
  const ui::Selected selected(dc, pen);
  // Broken where a day has no value.
  std::vector<POINT> run;
  auto flush = [&] {
    if (run.size() == 1) run.push_back({run[0].x + 1, run[0].y});
    if (!run.empty()) Polyline(dc, run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (int day = m.first; day < m.first + m.shown; ++day) {
    const double v = values[static_cast<size_t>(day)];
    if (std::isnan(v)) {
      flush();
      continue;
    }
    run.push_back(
        {Round(m.CentreOf(day, plot.left, plot.width)), Round(scale.Y(v, band.top, band.bottom))});
  }
  flush();
}

void ChartCanvas::DrawDayAxis(HDC dc, const Plot& plot) {
  // The names as often as the widest of them fits with a gap, the newest
  // always: labels never overlap at any DPI.
  const ChartModel& m = page_->Model;
  const StockSeries& series = page_->Series;
  const int last = m.first + m.shown;
  // Each name measured once for the stock and DPI: a zoom only picks.
  const LabelKey key{series.code, series.days.empty() ? "" : series.days.front().name,
                     series.days.empty() ? "" : series.days.back().name, m.days, paint_dpi_};
  if (!(key == label_key_)) {
    label_widths_.clear();
    for (const StockSeries::Day& d : series.days) {
      const std::wstring name = GbkToWide(d.name);
      SIZE size{};
      GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
      label_widths_.push_back(static_cast<int>(size.cx));
    }
    label_key_ = key;
  }
  int widest = 0;
  for (int day = m.first; day < last && static_cast<size_t>(day) < label_widths_.size(); ++day) {
    widest = std::max(widest, label_widths_[static_cast<size_t>(day)]);
  }
  const double day_width = static_cast<double>(plot.width) / m.shown;
  const int every = std::max(1, static_cast<int>(std::ceil((widest + S(8)) / day_width)));
  for (int day = last - 1; day >= m.first; day -= every) {
    const int x = Round(m.CentreOf(day, plot.left, plot.width));
    ui::DrawTextIn(dc, GbkToWide(series.days[static_cast<size_t>(day)].name),
                   RECT{x - widest, plot.area.bottom + S(3), x + widest, plot.area.bottom + S(20)},
                   ui::theme::kTextDim, DT_CENTER | DT_TOP | DT_SINGLELINE);
  }
}

bool ChartCanvas::OnKey(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      RunHandler([&] { page_->StepDay(key == VK_LEFT ? -1 : 1); });
      return true;
    case VK_UP:
    case VK_DOWN:
      RunHandler([&] { page_->Zoom(key == VK_UP ? 1 : -1); });
      return true;
    case VK_HOME:
      RunHandler([&] { page_->FirstDay(); });
      return true;
    case VK_END:
      RunHandler([&] { page_->LastDay(); });
      return true;
    case VK_PRIOR:
    case VK_NEXT:
      RunHandler([&] { page_->StepStock(key == VK_PRIOR ? -1 : 1); });
      return true;
    case VK_ESCAPE:
    case VK_BACK:
      RunHandler([&] { page_->GoBack(); });
      return true;
    default:
      return false;
  }
}

LRESULT ChartCanvas::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      return 0;
    case WM_MOUSEMOVE: {
      paint_dpi_ = Dpi();
      const Plot plot = PlotOf(ClientRect());
      const int day = page_->Model.DayAt(GET_X_LPARAM(lparam), plot.left, plot.width);
      if (day >= 0 && day != page_->Cursor) RunHandler([&] { page_->SetCursor(day); });
      return 0;
    }
    case WM_KEYDOWN:
      if (OnKey(wparam)) return 0;
      break;
    case WM_SIZE:
    case WM_DPICHANGED_AFTERPARENT:
      Invalidate();
      return 0;
    default:
      break;
  }
  return DrawnWindow::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin
