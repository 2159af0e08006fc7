#include "shell/win/ToolbarPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/win/TableStyle.h"
#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {
constexpr int kPicture = 28;

void Poly(HDC dc, const std::vector<POINT>& points, COLORREF colour, int width) {
  const ui::Pen pen(PS_SOLID, width, colour);
  const ui::Selected select(dc, pen);
  Polyline(dc, points.data(), static_cast<int>(points.size()));
}

void Box(HDC dc, int l, int t, int r, int b, COLORREF colour) {
  ui::FillRectColour(dc, RECT{l, t, r, b}, colour);
}
}  // namespace

namespace {

// A picture's box: its 28 x 28 units in pixels.
struct Units {
  const RECT& b;
  int s;
  int X(int v) const { return b.left + v * s / kPicture; }
  int Y(int v) const { return b.top + v * s / kPicture; }
};

// A pie of three colours: the sectors.
void DrawSectors(HDC dc, const Units& u) {
  const ui::Brush red(colours::kRed);
  const ui::Brush gold(ui::theme::kAccent);
  const ui::Brush green(colours::kGreen);
  const ui::Selected pen(dc, ui::Stock::kNullPen);
  {
    const ui::Selected brush(dc, gold);
    Ellipse(dc, u.X(2), u.Y(2), u.X(26), u.Y(26));
  }
  {
    const ui::Selected brush(dc, red);
    Pie(dc, u.X(2), u.Y(2), u.X(26), u.Y(26), u.X(26), u.Y(14), u.X(14), u.Y(2));
  }
  {
    const ui::Selected brush(dc, green);
    Pie(dc, u.X(2), u.Y(2), u.X(26), u.Y(26), u.X(2), u.Y(20), u.X(14), u.Y(26));
  }
}

// A stack of coins: the capital.
void DrawCapital(HDC dc, const Units& u) {
  for (int k = 0; k < 4; ++k) {
    const ui::Brush coin(k % 2 ? ui::theme::kAccent : colours::kIdentity);
    const ui::Selected brush(dc, coin);
    Ellipse(dc, u.X(5), u.Y(17 - k * 5), u.X(23), u.Y(25 - k * 5));
  }
}

// A star, the investor's mark of a stock kept in view.
void DrawWatchlist(HDC dc, const Units& u) {
  POINT star[10];
  for (int k = 0; k < 10; ++k) {
    const double angle = -1.5707963267948966 + k * 0.6283185307179586;
    const double radius = k % 2 ? 5.0 : 12.5;
    star[k] = {u.X(14) + static_cast<int>(radius * u.s / kPicture * std::cos(angle)),
               u.Y(15) + static_cast<int>(radius * u.s / kPicture * std::sin(angle))};
  }
  const ui::Brush gold(ui::theme::kAccent);
  const ui::Pen edge(PS_SOLID, 1, colours::kIdentity);
  const ui::Selected brush(dc, gold);
  const ui::Selected pen(dc, edge);
  Polygon(dc, star, 10);
}

}  // namespace

// Our own pictures, drawn as simple figures in a 28 x 28 box.
void DrawPicture(Picture picture, HDC dc, const RECT& b) {
  const Units u{b, b.right - b.left};
  auto X = [&](int v) { return u.X(v); };
  auto Y = [&](int v) { return u.Y(v); };
  const int w = std::max(1, u.s / 14);
  switch (picture) {
    case Picture::kStrength:
      Box(dc, X(3), Y(16), X(8), Y(26), colours::kGreen);
      Box(dc, X(11), Y(9), X(16), Y(26), colours::kRed);
      Box(dc, X(19), Y(3), X(24), Y(26), colours::kRed);
      break;
    case Picture::kTurnover:
      for (int k = 0; k < 4; ++k) {
        Box(dc, X(3 + k * 6), Y(22 - k * 5), X(7 + k * 6), Y(26), ui::theme::kAccent);
      }
      break;
    case Picture::kTrend:
      Poly(dc, {{X(2), Y(22)}, {X(9), Y(14)}, {X(15), Y(18)}, {X(25), Y(5)}}, colours::kRed, w);
      Poly(dc, {{X(19), Y(5)}, {X(25), Y(5)}, {X(25), Y(11)}}, colours::kRed, w);
      break;
    case Picture::kGrowth:
      Poly(dc, {{X(3), Y(25)}, {X(3), Y(3)}}, ui::theme::kText, w);
      Poly(dc, {{X(3), Y(25)}, {X(26), Y(25)}}, ui::theme::kText, w);
      Poly(dc, {{X(5), Y(22)}, {X(12), Y(19)}, {X(18), Y(12)}, {X(24), Y(4)}}, colours::kIdentity,
           w);
      break;
    case Picture::kSectors:
      DrawSectors(dc, u);
      break;
    case Picture::kMainForce:
      Poly(dc, {{X(3), Y(9)}, {X(22), Y(9)}}, colours::kRed, w + 1);
      Poly(dc, {{X(17), Y(4)}, {X(23), Y(9)}, {X(17), Y(14)}}, colours::kRed, w + 1);
      Poly(dc, {{X(25), Y(20)}, {X(6), Y(20)}}, colours::kGreen, w + 1);
      Poly(dc, {{X(11), Y(15)}, {X(5), Y(20)}, {X(11), Y(25)}}, colours::kGreen, w + 1);
      break;
    case Picture::kCapital:
      DrawCapital(dc, u);
      break;
    case Picture::kWatchlist:
      DrawWatchlist(dc, u);
      break;
    case Picture::kUpdate:
      Poly(dc, {{X(14), Y(2)}, {X(14), Y(19)}}, ui::theme::kText, w + 1);
      Poly(dc, {{X(7), Y(12)}, {X(14), Y(19)}, {X(21), Y(12)}}, ui::theme::kText, w + 1);
      Poly(dc, {{X(3), Y(19)}, {X(3), Y(25)}, {X(25), Y(25)}, {X(25), Y(19)}}, ui::theme::kAccent,
           w);
      break;
    case Picture::kExit:
      Poly(dc, {{X(16), Y(3)}, {X(4), Y(3)}, {X(4), Y(25)}, {X(16), Y(25)}}, ui::theme::kText, w);
      Poly(dc, {{X(10), Y(14)}, {X(25), Y(14)}}, colours::kRed, w + 1);
      Poly(dc, {{X(20), Y(9)}, {X(25), Y(14)}, {X(20), Y(19)}}, colours::kRed, w + 1);
      break;
  }
}

}  // namespace kestrin
