/*
 * Paints a toolbar button that seems to sit on its parent's gradient, and passes clicks to a
 * stored handler. PaintFace works from back to front: the slice of the parent's gradient, a framed
 * face when hot or pressed, the picture, then the caption.
 */
#include "ui/ToolButton.h"

#include <algorithm>

#include "ui/Theme.h"

namespace kestrin::ui {

namespace {
constexpr int kPicture = 28;

// The colour `part` 256ths of the way from `from` to `to`.
COLORREF Blend(COLORREF from, COLORREF to, int part) {
  // Outside 0 to 256 the mix would overshoot its end colours and wrap in the BYTE cast; a button
  // reaching past its parent's client area gives such parts.
  part = std::clamp(part, 0, 256);
  auto mix = [&](int a, int b) { return static_cast<BYTE>(a + (b - a) * part / 256); };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}
}  // namespace

void ToolButton::Create(HWND parent, Options options) {
  picture_ = std::move(options.picture);
  on_click_ = std::move(options.on_click);
  take_focus_ = false;
  Window::Create(parent, WS_CHILD | WS_VISIBLE, 0, options.caption);
}

void ToolButton::Click() {
  if (on_click_) RunHandler(on_click_);
}

void ToolButton::PaintFace(HDC dc, const RECT& r, const State& state) {
  // The toolbar's gradient, continued under the button: the part of it
  // that lies behind the button's rows.
  RECT bar;
  HWND parent = GetParent(hwnd_);
  GetClientRect(parent, &bar);
  MapWindowPoints(parent, hwnd_, reinterpret_cast<POINT*>(&bar), 2);
  // At least 1, because the height divides below and an empty parent gives 0.
  const int height = std::max(1, static_cast<int>(bar.bottom - bar.top));
  // In a bar 60 high with a button from row 1 to 59, the parts are 1 * 256 / 60 = 4 and 59 * 256 /
  // 60 = 251.
  FillGradient(dc, r, Blend(theme::kPanelLight, theme::kPanel, (r.top - bar.top) * 256 / height),
               Blend(theme::kPanelLight, theme::kPanel, (r.bottom - bar.top) * 256 / height));
  if (state.hot || state.pressed) {
    // Pressing swaps the two ends of the hot gradient.
    FillGradient(dc, r, state.pressed ? theme::kButtonBottom : theme::kButtonHot,
                 state.pressed ? theme::kButtonHot : theme::kButtonBottom);
    FrameRectColour(dc, r, theme::kAccent);
  }
  const int size = Scale(kPicture);
  const RECT picture = {(r.left + r.right - size) / 2, r.top + Scale(5),
                        (r.left + r.right + size) / 2, r.top + Scale(5) + size};
  if (picture_) picture_(dc, picture);
  const Font font = FontOf(theme::kFace, 12);
  Selected select(dc, font);
  const RECT caption = {r.left, picture.bottom + Scale(2), r.right, r.bottom - Scale(2)};
  DrawTextIn(dc, Text(), caption, theme::kText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kestrin::ui
