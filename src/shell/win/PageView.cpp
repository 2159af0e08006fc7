#include "shell/win/PageView.h"

#include "platform/Gbk.h"

namespace kestrin {

void PageView::CreatePageWindow(HWND parent) {
  Create(parent, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, GbkToWide(page_.Caption));
}

ui::Panel& PageView::AddPanel(HWND parent, COLORREF colour) {
  ui::Panel& panel = Add(std::make_unique<ui::Panel>());
  panel.Create(parent, {.colour = colour});
  return panel;
}

ui::Button& PageView::AddButton(HWND parent, const std::string& name, ButtonModel& model,
                                std::function<void()> click) {
  ui::Button& button = Add(std::make_unique<ui::Button>());
  button.Create(parent, {.model = &model, .on_click = std::move(click)});
  Name(name, button);
  return button;
}

void PageView::PlaceScaled(std::initializer_list<Place96> places) {
  for (const Place96& p : places) {
    p.control->SetBounds(Scale(p.x), Scale(p.y), Scale(p.width), Scale(p.height));
  }
}

LRESULT PageView::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
    case WM_DPICHANGED_AFTERPARENT:
      Layout();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

void PageView::Sync() {
  for (auto& child : children_) child->Sync();
}

ui::GridView* PageView::FindGrid(const std::string& name) const {
  const auto it = grids_.find(name);
  return it == grids_.end() ? nullptr : it->second;
}

ui::Button* PageView::FindButton(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

HWND PageView::FindControl(const std::string& name) const {
  if (ui::GridView* grid = FindGrid(name)) return grid->hwnd();
  if (ui::Button* button = FindButton(name)) return button->hwnd();
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

}  // namespace kestrin
