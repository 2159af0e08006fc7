#include "ui/Toolbar.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Theme.h"

namespace kestrin::ui {

namespace {
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 58;
constexpr int kDivider = 10;
constexpr int kPicture = 28;

void Poly(HDC dc, const std::vector<POINT>& points, COLORREF colour, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  Selected select(dc, pen);
  Polyline(dc, points.data(), static_cast<int>(points.size()));
  DeleteObject(pen);
}

void Box(HDC dc, int l, int t, int r, int b, COLORREF colour) {
  FillRectColour(dc, RECT{l, t, r, b}, colour);
}
}  // namespace

void Toolbar::Create(HWND parent, std::vector<Item> items) {
  items_ = std::move(items);
  Window::Create(parent, WS_CHILD | WS_VISIBLE);
  font_ = Font(L"Tahoma", Scale(12));
}

RECT Toolbar::ItemRect(int index) const {
  int x = Scale(4);
  for (int k = 0; k < index; ++k) {
    x += Scale(kButtonWidth);
    if (items_[static_cast<size_t>(k)].divider_after) x += Scale(kDivider);
  }
  return {x, Scale(1), x + Scale(kButtonWidth), Scale(1) + Scale(kButtonHeight)};
}

int Toolbar::HitItem(POINT p) const {
  for (size_t k = 0; k < items_.size(); ++k) {
    const RECT r = ItemRect(static_cast<int>(k));
    if (PtInRect(&r, p)) return static_cast<int>(k);
  }
  return -1;
}

void Toolbar::Click(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  RunHandler(items_[static_cast<size_t>(index)].on_click);
}

// Our own pictures, drawn as simple figures in a 28 x 28 box.
void Toolbar::DrawPicture(HDC dc, Picture picture, const RECT& b) const {
  const int s = (b.right - b.left);
  auto X = [&](int v) { return b.left + v * s / kPicture; };
  auto Y = [&](int v) { return b.top + v * s / kPicture; };
  const int w = std::max(1, s / 14);
  switch (picture) {
    case Picture::kStrength:
      Box(dc, X(3), Y(16), X(8), Y(26), theme::kGreen);
      Box(dc, X(11), Y(9), X(16), Y(26), theme::kRed);
      Box(dc, X(19), Y(3), X(24), Y(26), theme::kRed);
      break;
    case Picture::kTurnover:
      for (int k = 0; k < 4; ++k) {
        Box(dc, X(3 + k * 6), Y(22 - k * 5), X(7 + k * 6), Y(26), theme::kAccent);
      }
      break;
    case Picture::kTrend:
      Poly(dc, {{X(2), Y(22)}, {X(9), Y(14)}, {X(15), Y(18)}, {X(25), Y(5)}}, theme::kRed, w);
      Poly(dc, {{X(19), Y(5)}, {X(25), Y(5)}, {X(25), Y(11)}}, theme::kRed, w);
      break;
    case Picture::kGrowth:
      Poly(dc, {{X(3), Y(25)}, {X(3), Y(3)}}, theme::kText, w);
      Poly(dc, {{X(3), Y(25)}, {X(26), Y(25)}}, theme::kText, w);
      Poly(dc, {{X(5), Y(22)}, {X(12), Y(19)}, {X(18), Y(12)}, {X(24), Y(4)}}, theme::kIdentity, w);
      break;
    case Picture::kSectors: {
      HBRUSH red = CreateSolidBrush(theme::kRed);
      HBRUSH gold = CreateSolidBrush(theme::kAccent);
      HBRUSH green = CreateSolidBrush(theme::kGreen);
      HPEN none = static_cast<HPEN>(GetStockObject(NULL_PEN));
      Selected pen(dc, none);
      {
        Selected brush(dc, gold);
        Ellipse(dc, X(2), Y(2), X(26), Y(26));
      }
      {
        Selected brush(dc, red);
        Pie(dc, X(2), Y(2), X(26), Y(26), X(26), Y(14), X(14), Y(2));
      }
      {
        Selected brush(dc, green);
        Pie(dc, X(2), Y(2), X(26), Y(26), X(2), Y(20), X(14), Y(26));
      }
      DeleteObject(red);
      DeleteObject(gold);
      DeleteObject(green);
      break;
    }
    case Picture::kMainForce:
      Poly(dc, {{X(3), Y(9)}, {X(22), Y(9)}}, theme::kRed, w + 1);
      Poly(dc, {{X(17), Y(4)}, {X(23), Y(9)}, {X(17), Y(14)}}, theme::kRed, w + 1);
      Poly(dc, {{X(25), Y(20)}, {X(6), Y(20)}}, theme::kGreen, w + 1);
      Poly(dc, {{X(11), Y(15)}, {X(5), Y(20)}, {X(11), Y(25)}}, theme::kGreen, w + 1);
      break;
    case Picture::kCapital:
      for (int k = 0; k < 4; ++k) {
        HBRUSH coin = CreateSolidBrush(k % 2 ? theme::kAccent : theme::kIdentity);
        Selected brush(dc, coin);
        Ellipse(dc, X(5), Y(17 - k * 5), X(23), Y(25 - k * 5));
        DeleteObject(coin);
      }
      break;
    case Picture::kUpdate:
      Poly(dc, {{X(14), Y(2)}, {X(14), Y(19)}}, theme::kText, w + 1);
      Poly(dc, {{X(7), Y(12)}, {X(14), Y(19)}, {X(21), Y(12)}}, theme::kText, w + 1);
      Poly(dc, {{X(3), Y(19)}, {X(3), Y(25)}, {X(25), Y(25)}, {X(25), Y(19)}}, theme::kAccent, w);
      break;
    case Picture::kExit:
      Poly(dc, {{X(16), Y(3)}, {X(4), Y(3)}, {X(4), Y(25)}, {X(16), Y(25)}}, theme::kText, w);
      Poly(dc, {{X(10), Y(14)}, {X(25), Y(14)}}, theme::kRed, w + 1);
      Poly(dc, {{X(20), Y(9)}, {X(25), Y(14)}, {X(20), Y(19)}}, theme::kRed, w + 1);
      break;
  }
}

LRESULT Toolbar::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      const RECT client = ClientRect();
      FillGradient(dc, client, theme::kPanelLight, theme::kPanel);
      Selected select(dc, font_.get());
      for (size_t k = 0; k < items_.size(); ++k) {
        const RECT r = ItemRect(static_cast<int>(k));
        const int index = static_cast<int>(k);
        if (index == hot_ || index == pressed_) {
          FillGradient(dc, r, index == pressed_ ? theme::kButtonBottom : theme::kButtonHot,
                       index == pressed_ ? theme::kButtonHot : theme::kButtonBottom);
          FrameRectColour(dc, r, theme::kAccent);
        }
        const int size = Scale(kPicture);
        const RECT picture = {(r.left + r.right - size) / 2, r.top + Scale(5),
                              (r.left + r.right + size) / 2, r.top + Scale(5) + size};
        DrawPicture(dc, items_[k].picture, picture);
        const RECT caption = {r.left, picture.bottom + Scale(2), r.right, r.bottom - Scale(2)};
        DrawTextIn(dc, items_[k].caption, caption, theme::kText,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (items_[k].divider_after) {
          const int x = r.right + Scale(kDivider) / 2;
          FillRectColour(dc, RECT{x, r.top + Scale(6), x + 1, r.bottom - Scale(6)}, theme::kBorder);
        }
      }
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int hot = HitItem({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      if (hot != hot_) {
        hot_ = hot;
        NotifyMouseLeave();
        Invalidate();
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      hot_ = -1;
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = HitItem({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      SetCapture(hwnd_);
      Invalidate();
      return 0;
    case WM_LBUTTONUP: {
      const int index = HitItem({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      const int pressed = pressed_;
      pressed_ = -1;
      ReleaseCapture();
      Invalidate();
      if (index >= 0 && index == pressed) Click(index);
      return 0;
    }
    default:
      break;
  }
  return Window::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin::ui
