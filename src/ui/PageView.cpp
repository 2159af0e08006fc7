/*
 * Pages own their controls as child windows in children_, while the name maps keep plain pointers
 * and handles for lookup. An analysis page builds an optional button strip and a tab set of grids,
 * places them, then pulls in the model's state through Sync. Later size or DPI changes only run
 * the layout again.
 */
#include "ui/PageView.h"

#include "ui/Theme.h"

namespace kestrin::ui {

void PageView::Sync() {
  for (auto& child : children_) child->Sync();
}

GridView* PageView::FindGrid(const std::string& name) const {
  const auto it = grids_.find(name);
  return it == grids_.end() ? nullptr : it->second;
}

Button* PageView::FindButton(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

HWND PageView::FindControl(const std::string& name) const {
  if (GridView* grid = FindGrid(name)) return grid->hwnd();
  if (Button* button = FindButton(name)) return button->hwnd();
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void AnalysisPageView::Build(HWND parent) {
  Window::Create(parent, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  if (!button_specs_.empty()) {
    strip_ = &Add(std::make_unique<Panel>());
    strip_->Create(hwnd_, theme::kPanel);
    for (ButtonSpec& def : button_specs_) {
      Button& button = Add(std::make_unique<Button>());
      button.Create(strip_->hwnd(), def.model, def.on_click);
      Name(def.name, button);
      buttons_.push_back(&button);
    }
  }
  tabs_ = &Add(std::make_unique<TabView>());
  tabs_->Create(hwnd_, &tabs_model_);
  for (TabSpec& def : tab_specs_) {
    auto grid = std::make_unique<GridView>();
    grid->Create(tabs_->hwnd(), def.binding, def.look);
    Name(def.grid, *grid);
    tabs_->AddContent(grid.get());
    // Ownership moves last: Name and AddContent above need the grid while this pointer still holds
    // it.
    children_.push_back(std::move(grid));
  }
  // Needs tabs_ and the grids in place: resizing the tab view is what makes it position its
  // contents.
  Layout();
  Sync();
}

void AnalysisPageView::Layout() {
  const RECT client = ClientRect();
  int top = 0;
  if (strip_) {
    top = Scale(44);
    strip_->SetBounds(0, 0, client.right, top);
    for (size_t k = 0; k < buttons_.size(); ++k) {
      // buttons_ was filled in the order of button_specs_, so one index serves both.
      const ButtonSpec& def = button_specs_[k];
      buttons_[k]->SetBounds(Scale(def.left), Scale(9), Scale(def.width), Scale(25));
    }
  }
  tabs_->SetBounds(0, top, client.right, client.bottom - top);
}

LRESULT AnalysisPageView::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE || message == WM_DPICHANGED_AFTERPARENT) {
    Layout();
    return 0;
  }
  // Strip and tabs cover the whole client area, so erasing it first would only flicker.
  if (message == WM_ERASEBKGND) return 1;
  return Window::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin::ui
