#include "ui/TabView.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void TabView::Create(HWND parent, TabSet* model) {
  model_ = model;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
  font_ = Font(L"Tahoma", Scale(12));
}

RECT TabView::TabRect(int index) const {
  // 110 pixels a tab, narrower when the tabs would not fit.
  const int count = std::max<int>(1, static_cast<int>(model_->tabs.size()));
  const int fit = (static_cast<int>(ClientRect().right) - Scale(2)) / count - Scale(2);
  const int width = std::max(Scale(40), std::min(Scale(110), fit));
  return {Scale(2) + index * (width + Scale(2)), Scale(2),
          Scale(2) + index * (width + Scale(2)) + width, StripHeight()};
}

void TabView::Layout() {
  const RECT client = ClientRect();
  for (Window* content : contents_) {
    content->SetBounds(0, StripHeight(), client.right, client.bottom - StripHeight());
  }
}

void TabView::Sync() {
  const int index = model_->TabIndex;
  if (index != shown_) {
    for (size_t k = 0; k < contents_.size(); ++k) {
      contents_[k]->Show(static_cast<int>(k) == index);
    }
    shown_ = index;
  }
  for (Window* content : contents_) content->Sync();
  Invalidate();
}

void TabView::Select(int index) {
  if (index < 0 || index >= static_cast<int>(model_->tabs.size())) return;
  RunHandler([&] { model_->TabIndex = index; });
}

LRESULT TabView::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT strip = ClientRect();
      strip.bottom = StripHeight();
      FillRectColour(dc, strip, theme::kWindow);
      Selected select(dc, font_.get());
      for (size_t k = 0; k < model_->tabs.size(); ++k) {
        const RECT tab = TabRect(static_cast<int>(k));
        const bool active = static_cast<int>(k) == model_->TabIndex;
        FillGradient(dc, tab, active ? theme::kButtonHot : theme::kButtonTop,
                     active ? theme::kPanel : theme::kButtonBottom);
        FrameRectColour(dc, tab, active ? theme::kAccent : theme::kBorder);
        DrawTextIn(dc, GbkToWide(model_->tabs[k]), tab, active ? theme::kAccent : theme::kText,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      }
      RECT line = {0, StripHeight() - 1, strip.right, StripHeight()};
      FillRectColour(dc, line, theme::kAccent);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const POINT p = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      for (size_t k = 0; k < model_->tabs.size(); ++k) {
        const RECT tab = TabRect(static_cast<int>(k));
        if (PtInRect(&tab, p)) Select(static_cast<int>(k));
      }
      return 0;
    }
    default:
      break;
  }
  return Window::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin::ui
