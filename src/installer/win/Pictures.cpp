#include "installer/win/Pictures.h"

#include <algorithm>
#include <cmath>

#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {

using ui::FillGradient;

int Scaled(const RECT& area, int base_height, int value) {
  return value * (area.bottom - area.top) / base_height;
}

// A rising chart line with bars under it: the product's sign.
void PaintChart(HDC dc, const RECT& box, COLORREF line, COLORREF bars) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  const int count = 9;
  const double heights[count] = {0.30, 0.42, 0.36, 0.55, 0.48, 0.66, 0.60, 0.78, 0.92};
  const ui::Brush bar_brush(bars);
  POINT points[count];
  for (int k = 0; k < count; ++k) {
    const int x0 = box.left + k * w / count + w / (count * 5);
    const int x1 = box.left + (k + 1) * w / count - w / (count * 5);
    const int top = box.bottom - static_cast<int>(heights[k] * h * 0.7);
    RECT r = {x0, top, x1, box.bottom};
    FillRect(dc, &r, bar_brush.get());
    points[k] = {(x0 + x1) / 2, box.bottom - static_cast<int>(heights[k] * h)};
  }
  const ui::Pen pen(PS_SOLID, std::max(2, h / 28), line);
  const ui::Selected select(dc, pen);
  Polyline(dc, points, count);
}

void Text(HDC dc, const wchar_t* text, RECT box, int pixels, bool bold, COLORREF colour,
          UINT format, const wchar_t* face = ui::theme::kHeadingFace) {
  const ui::OwnedFont font(face, pixels, bold);
  const ui::Selected select(dc, font);
  ui::DrawTextIn(dc, text, box, colour, format);
}

}  // namespace

void PaintBanner(HDC dc, const RECT& area) {
  FillGradient(dc, area, RGB(10, 32, 72), RGB(4, 12, 30));
  const int s = std::max(1, Scaled(area, 120, 1));
  RECT chart = {area.left + 18 * s, area.top + 22 * s, area.left + 118 * s, area.top + 98 * s};
  PaintChart(dc, chart, RGB(255, 196, 60), RGB(40, 92, 170));
  RECT title = {area.left + 132 * s, area.top + 22 * s, area.right - 10 * s, area.top + 66 * s};
  Text(dc, L"LumaroKestrin", title, 30 * s, true, RGB(255, 255, 255),
       DT_LEFT | DT_VCENTER | DT_SINGLELINE, ui::theme::kFace);
  RECT line = {area.left + 134 * s, area.top + 66 * s, area.right - 10 * s, area.top + 90 * s};
  Text(dc, L"智能选股 · 资金流向 · 板块动向", line, 15 * s, false, RGB(190, 210, 240),
       DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  RECT version = {area.left + 134 * s, area.top + 90 * s, area.right - 10 * s, area.top + 110 * s};
  Text(dc, L"Version 4.0.9.8", version, 11 * s, false, RGB(120, 150, 200),
       DT_LEFT | DT_VCENTER | DT_SINGLELINE, ui::theme::kFace);
}

void PaintSideColumn(HDC dc, const RECT& area) {
  FillGradient(dc, area, RGB(14, 44, 96), RGB(6, 16, 40));
  const int w = area.right - area.left;
  RECT chart = {area.left + w / 8, area.top + (area.bottom - area.top) / 8, area.right - w / 8,
                area.top + (area.bottom - area.top) * 3 / 8};
  PaintChart(dc, chart, RGB(255, 196, 60), RGB(40, 92, 170));
  RECT name = {area.left, chart.bottom + w / 10, area.right, chart.bottom + w / 10 + w / 5};
  Text(dc, L"Kestrin", name, w / 6, true, RGB(255, 255, 255),
       DT_CENTER | DT_VCENTER | DT_SINGLELINE, ui::theme::kFace);
  RECT tag = {area.left, name.bottom, area.right, name.bottom + w / 8};
  Text(dc, L"股市分析专家", tag, w / 12, false, RGB(170, 195, 235),
       DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT foot = {area.left, area.bottom - w / 5, area.right, area.bottom - w / 12};
  Text(dc, L"Lumaro 4.0", foot, w / 14, false, RGB(110, 140, 190),
       DT_CENTER | DT_VCENTER | DT_SINGLELINE, ui::theme::kFace);
}

void PaintHeaderPicture(HDC dc, const RECT& area) {
  ui::FillRectColour(dc, area, RGB(255, 255, 255));
  const int h = area.bottom - area.top;
  RECT disc = {area.right - h - h / 10, area.top + h / 10, area.right - h / 10,
               area.bottom - h / 10};
  {
    const ui::Brush brush(RGB(14, 44, 96));
    const ui::Selected select_brush(dc, brush);
    const ui::Selected select_pen(dc, ui::Stock::kNullPen);
    Ellipse(dc, disc.left, disc.top, disc.right, disc.bottom);
  }
  const int inset = (disc.right - disc.left) / 4;
  RECT chart = {disc.left + inset, disc.top + inset, disc.right - inset, disc.bottom - inset};
  PaintChart(dc, chart, RGB(255, 196, 60), RGB(70, 130, 210));
}

void PaintToolbarPicture(HDC dc, const RECT& area) {
  FillGradient(dc, area, RGB(250, 250, 252), RGB(222, 228, 238));
  ui::FrameRectColour(dc, area, RGB(160, 170, 190));
  const int h = area.bottom - area.top, s = std::max(1, h / 65);
  // A browser's toolbar: a search box and a few buttons.
  RECT logo = {area.left + 8 * s, area.top + 8 * s, area.left + 74 * s, area.top + 30 * s};
  Text(dc, L"Trevola", logo, 16 * s, true, RGB(0, 110, 200), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
       ui::theme::kFace);
  RECT search = {area.left + 80 * s, area.top + 9 * s, area.left + 210 * s, area.top + 29 * s};
  ui::FillRectColour(dc, search, RGB(255, 255, 255));
  ui::FrameRectColour(dc, search, RGB(120, 140, 170));
  RECT hint = {search.left + 6 * s, search.top, search.right, search.bottom};
  Text(dc, L"搜索...", hint, 11 * s, false, RGB(150, 150, 150),
       DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  for (int k = 0; k < 3; ++k) {
    RECT button = {area.left + (218 + 26 * k) * s, area.top + 9 * s, area.left + (238 + 26 * k) * s,
                   area.top + 29 * s};
    FillGradient(dc, button, RGB(90, 160, 230), RGB(30, 100, 180));
  }
  RECT text = {area.left + 8 * s, area.top + 36 * s, area.right - 8 * s, area.bottom - 4 * s};
  Text(dc, L"轻松搜索 · 拦截广告 · 个性首页", text, 13 * s, false, RGB(40, 60, 90),
       DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kestrin::installer
