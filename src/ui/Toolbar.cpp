/*
 * Builds a row of buttons from the options, left to right, with a thin line after each item that
 * asks for a divider. buttons_ and dividers_ run in parallel, one entry per item. ItemRect derives
 * a button's place from them, and both Layout and Paint use it, so buttons and lines stay in step.
 */
#include "ui/Toolbar.h"

#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin::ui {

namespace {
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 58;
constexpr int kDivider = 10;
}  // namespace

void Toolbar::Create(HWND parent, Options options) {
  // WS_CLIPCHILDREN keeps the gradient in Paint from being drawn over the buttons.
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
  for (Item& item : options.items) {
    auto button = std::make_unique<ToolButton>();
    button->Create(hwnd_, {.caption = item.caption,
                           .picture = std::move(item.picture),
                           .on_click = std::move(item.on_click)});
    buttons_.push_back(std::move(button));
    dividers_.push_back(item.divider_after);
  }
  Layout();
}

RECT Toolbar::ItemRect(int index) const {
  int x = Scale(4);
  for (int k = 0; k < index; ++k) {
    // At 96 DPI, with a divider after button 0, button 2 starts at 4 + 64 + 10 + 64 = 142.
    x += Scale(kButtonWidth);
    if (dividers_[static_cast<size_t>(k)]) x += Scale(kDivider);
  }
  return {x, Scale(1), x + Scale(kButtonWidth), Scale(1) + Scale(kButtonHeight)};
}

void Toolbar::Layout() {
  for (size_t k = 0; k < buttons_.size(); ++k) {
    buttons_[k]->SetBounds(ItemRect(static_cast<int>(k)));
  }
}

void Toolbar::Click(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  buttons_[static_cast<size_t>(index)]->Click();
}

void Toolbar::Paint(HDC dc, const RECT&) {
  FillGradient(dc, ClientRect(), theme::kPanelLight, theme::kPanel);
  for (size_t k = 0; k < buttons_.size(); ++k) {
    if (!dividers_[k]) continue;
    const RECT r = ItemRect(static_cast<int>(k));
    const int x = r.right + Scale(kDivider) / 2;
    FillRectColour(dc, RECT{x, r.top + Scale(6), x + 1, r.bottom - Scale(6)}, theme::kBorder);
  }
}

LRESULT Toolbar::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // The DPI has changed by now, so ItemRect scales with the new one.
  if (message == WM_DPICHANGED_AFTERPARENT) {
    Layout();
    return 0;
  }
  return DrawnWindow::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin::ui
