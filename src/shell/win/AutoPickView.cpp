#include "shell/win/AutoPickView.h"

#include "shell/win/TableStyle.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/TabView.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

// One tab: a start button along the top, a progress bar beside it while the
// operation runs, the result grid below.
class PickTab : public ui::Panel {
 public:
  PickTab(AutoPickPage& page, ButtonModel& button, std::function<void()> start, GridBinding* grid,
          StockMenu& menu)
      : page_(page), button_model_(button), start_(std::move(start)), binding_(grid), menu_(menu) {}

  void Build(HWND parent) {
    Panel::Create(parent, {.colour = ui::theme::kPanel});
    button_.Create(hwnd_, {.model = &button_model_, .on_click = start_});
    progress_.Create(hwnd_, {});
    grid_.Create(hwnd_, {.grid = binding_->grid,
                         .style = PlainGridStyle(),
                         .events = menu_.AddTo(GridEventsOf(*binding_), *binding_->grid)});
  }
  void Sync() override {
    button_.Sync();
    const bool running = !button_model_.enabled && page_.ProgressPercent >= 0;
    progress_.Show(running);
    if (running) progress_.SetPercent(page_.ProgressPercent);
    grid_.Sync();
  }
  ui::Button& button() { return button_; }
  ui::GridView& grid() { return grid_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_SIZE) return Layout();
    return Panel::OnMessage(message, wparam, lparam);
  }

 private:
  LRESULT Layout() {
    const RECT client = ClientRect();
    button_.SetBounds(Scale(8), Scale(6), Scale(160), Scale(25));
    progress_.SetBounds(Scale(180), Scale(12), std::max(0L, client.right - Scale(190)), Scale(12));
    grid_.SetBounds(0, Scale(37), client.right, client.bottom - Scale(37));
    return 0;
  }

  AutoPickPage& page_;
  ButtonModel& button_model_;
  std::function<void()> start_;
  GridBinding* binding_;
  StockMenu& menu_;
  ui::Button button_;
  ui::ProgressBar progress_;
  ui::GridView grid_;
};

class AutoPickView : public PageView {
 public:
  AutoPickView(AutoPickPage& page, NameDirectory& d, StockMenu& menu)
      : PageView(page), page_(page), directory_(d), menu_(menu) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    tabs_ = &Add(std::make_unique<ui::TabView>());
    tabs_->Create(hwnd_, {.model = &page_.PGC});
    struct TabDef {
      ButtonModel* button;
      std::function<void()> start;
      const StringGrid& grid;
      const char* button_name;
    };
    const TabDef defs[] = {
        {&page_.ShortPickButton, [this] { page_.RunShortPick(); }, page_.SG_2, "spSkinButton1"},
        {&page_.HotSectorsButton, [this] { page_.AnalyseHotSectors(); }, page_.SG_1, "btnstep_1"},
        {&page_.MidPickButton, [this] { page_.RunMidPick(); }, page_.SG_3, "btnMidTerm"},
    };
    for (const TabDef& def : defs) {
      const NameDirectory::PublishedGrid published = directory_.FindGridOf(def.grid);
      auto tab = std::make_unique<PickTab>(page_, *def.button, def.start, published.binding, menu_);
      tab->Build(tabs_->hwnd());
      Name(published.name, tab->grid());
      Name(def.button_name, tab->button());
      tabs_->AddContent(tab.get());
      children_.push_back(std::move(tab));
    }
    Sync();
  }

 protected:
  void Layout() override {
    const RECT client = ClientRect();
    tabs_->SetBounds(0, 0, client.right, client.bottom);
  }

 private:
  AutoPickPage& page_;
  NameDirectory& directory_;
  StockMenu& menu_;
  ui::TabView* tabs_ = nullptr;
};

}  // namespace

std::unique_ptr<PageView> MakeAutoPickView(AutoPickPage& page, NameDirectory& directory,
                                           StockMenu& menu) {
  return std::make_unique<AutoPickView>(page, directory, menu);
}

}  // namespace kestrin
