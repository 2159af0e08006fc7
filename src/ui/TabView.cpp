/*
 * Keeps a strip of tab buttons and a stack of content windows in line with the model's TabIndex. A
 * click on a tab reaches Select, which changes only the model; the visible switch happens in Sync,
 * which compares the model with shown_. Contents are matched to tabs by position, so they must be
 * added in tab order.
 */
#include "ui/TabView.h"

#include <algorithm>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void TabButton::Create(TabView& owner, int index) {
  owner_ = &owner;
  index_ = index;
  // A click on a tab leaves the keyboard focus where it was.
  take_focus_ = false;
  Window::Create(owner.hwnd(), WS_CHILD | WS_VISIBLE);
}

void TabButton::Click() {
  owner_->Select(index_);
}

void TabButton::PaintFace(HDC dc, const RECT& tab, const State& state) {
  // Read from the model at paint time, which is why Sync repaints all tabs on a change.
  const bool active = owner_->Selected() == index_;
  FillRectColour(dc, tab, theme::kWindow);
  FillGradient(dc, tab, active || state.hot ? theme::kButtonHot : theme::kButtonTop,
               active ? theme::kPanel : theme::kButtonBottom);
  FrameRectColour(dc, tab, active ? theme::kAccent : theme::kBorder);
  Selected select(dc, owner_->TabFont());
  DrawTextIn(dc, Text(), tab, active ? theme::kAccent : theme::kText,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void TabView::Create(HWND parent, Options options) {
  model_ = options.model;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
  for (size_t k = 0; k < model_->tabs.size(); ++k) {
    auto tab = std::make_unique<TabButton>();
    tab->Create(*this, static_cast<int>(k));
    tab->SetText(GbkToWide(model_->tabs[k]));
    tabs_.push_back(std::move(tab));
  }
}

RECT TabView::TabRect(int index) const {
  // 110 pixels a tab, narrower when the tabs would not fit.
  const int count = std::max<int>(1, static_cast<int>(tabs_.size()));
  const int fit = (static_cast<int>(ClientRect().right) - Scale(2)) / count - Scale(2);
  // With 6 tabs in 600 pixels at 96 DPI, 598 / 6 rounds down to 99, so fit is 97 and the tab at
  // index 1 spans 101 to 198. At 40 pixels tabs stop shrinking and may run past the right edge.
  const int width = std::max(Scale(40), std::min(Scale(110), fit));
  return {Scale(2) + index * (width + Scale(2)), Scale(2),
          Scale(2) + index * (width + Scale(2)) + width, StripHeight() - 1};
}

void TabView::Layout() {
  const RECT client = ClientRect();
  for (size_t k = 0; k < tabs_.size(); ++k) tabs_[k]->SetBounds(TabRect(static_cast<int>(k)));
  // Hidden contents are sized too, so switching tabs needs no new layout.
  for (Window* content : contents_) {
    content->SetBounds(0, StripHeight(), client.right, client.bottom - StripHeight());
  }
}

void TabView::Sync() {
  const int index = model_->TabIndex;
  // shown_ starts at -1, so the first Sync with a real index sets the visibility of the contents.
  // Content added later keeps its own until the index changes.
  if (index != shown_) {
    for (size_t k = 0; k < contents_.size(); ++k) {
      contents_[k]->Show(static_cast<int>(k) == index);
    }
    for (auto& tab : tabs_) tab->Invalidate();
    shown_ = index;
  }
  for (Window* content : contents_) content->Sync();
}

void TabView::Select(int index) {
  if (index < 0 || index >= static_cast<int>(model_->tabs.size())) return;
  RunHandler([&] { model_->TabIndex = index; });
}

void TabView::Paint(HDC dc, const RECT&) {
  RECT strip = ClientRect();
  strip.bottom = StripHeight();
  FillRectColour(dc, strip, theme::kWindow);
  // TabRect stops one pixel above the strip's bottom, which leaves this line visible under the
  // tabs.
  RECT line = {0, StripHeight() - 1, strip.right, StripHeight()};
  FillRectColour(dc, line, theme::kAccent);
}

Font TabView::TabFont() const {
  return FontOf(theme::kFace, 12);
}

LRESULT TabView::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE || message == WM_DPICHANGED_AFTERPARENT) {
    Layout();
    return 0;
  }
  return DrawnWindow::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin::ui
