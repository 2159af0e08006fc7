#include "shell/win/PageView.h"

#include "platform/Gbk.h"

namespace kestrin {

void PageView::CreatePageWindow(HWND parent) {
  Create(parent, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, GbkToWide(page_.Caption));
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
