#include "shell/win/WatchlistView.h"

#include "platform/Gbk.h"
#include "shell/win/TableStyle.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/TabView.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

class WatchlistView : public PageView {
 public:
  WatchlistView(WatchlistPage& page, NameDirectory& d, StockMenu& menu)
      : PageView(page), page_(page), directory_(d), menu_(menu) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    strip_ = &Add(std::make_unique<ui::Panel>());
    strip_->Create(hwnd_, {.colour = ui::theme::kPanel});
    notice_ = &Add(std::make_unique<ui::Label>());
    notice_->Create(strip_->hwnd(), {.text = L"", .colour = ui::theme::kAccent});
    Name("lblNotice", notice_->hwnd());
    tabs_ = &Add(std::make_unique<ui::TabView>());
    tabs_->Create(hwnd_, {.model = &page_.PGC});
    GridBinding& binding = *directory_.FindGridOf(page_.SG_1).binding;
    auto grid = std::make_unique<ui::GridView>();
    grid->Create(tabs_->hwnd(), {.grid = &page_.SG_1,
                                 .style = AnalysisGridStyle(),
                                 .events = menu_.AddTo(GridEventsOf(binding), page_.SG_1)});
    Name("SG_1", *grid);
    tabs_->AddContent(grid.get());
    children_.push_back(std::move(grid));
    Layout();
    Sync();
  }

  void Sync() override {
    notice_->SetText(GbkToWide(page_.Notice));
    PageView::Sync();
  }

 protected:
  void Layout() override {
    const RECT client = ClientRect();
    const int strip = Scale(26);
    strip_->SetBounds(0, 0, client.right, strip);
    notice_->SetBounds(Scale(10), Scale(6), std::max(0L, client.right - Scale(20)), Scale(16));
    tabs_->SetBounds(0, strip, client.right, client.bottom - strip);
  }

 private:
  WatchlistPage& page_;
  NameDirectory& directory_;
  StockMenu& menu_;
  ui::Panel* strip_ = nullptr;
  ui::Label* notice_ = nullptr;
  ui::TabView* tabs_ = nullptr;
};

}  // namespace

std::unique_ptr<PageView> MakeWatchlistView(WatchlistPage& page, NameDirectory& directory,
                                            StockMenu& menu) {
  return std::make_unique<WatchlistView>(page, directory, menu);
}

}  // namespace kestrin
