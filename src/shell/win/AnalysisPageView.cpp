#include "shell/win/AnalysisPageView.h"

#include "shell/win/TableStyle.h"
#include "ui/Theme.h"

namespace kestrin {

void AnalysisPageView::Build(HWND parent) {
  CreatePageWindow(parent);
  if (!button_specs_.empty()) {
    strip_ = &Add(std::make_unique<ui::Panel>());
    strip_->Create(hwnd_, {.colour = ui::theme::kPanel});
    for (ButtonSpec& def : button_specs_) {
      ui::Button& button = Add(std::make_unique<ui::Button>());
      button.Create(strip_->hwnd(), {.model = def.model, .on_click = def.on_click});
      Name(def.name, button);
      buttons_.push_back(&button);
    }
  }
  tabs_ = &Add(std::make_unique<ui::TabView>());
  tabs_->Create(hwnd_, {.model = &tabs_model_});
  for (TabSpec& def : tab_specs_) {
    auto grid = std::make_unique<ui::GridView>();
    grid->Create(tabs_->hwnd(),
                 {.grid = def.binding->grid,
                  .style = AnalysisGridStyle(),
                  .events = menu_.AddTo(GridEventsOf(*def.binding), *def.binding->grid)});
    Name(def.grid, *grid);
    tabs_->AddContent(grid.get());
    children_.push_back(std::move(grid));
  }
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
      const ButtonSpec& def = button_specs_[k];
      buttons_[k]->SetBounds(Scale(def.left), Scale(9), Scale(def.width), Scale(25));
    }
  }
  tabs_->SetBounds(0, top, client.right, client.bottom - top);
}

}  // namespace kestrin
