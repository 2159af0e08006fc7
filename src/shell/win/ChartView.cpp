#include "shell/win/ChartView.h"

#include "platform/Gbk.h"
#include "shell/win/ChartCanvas.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

class ChartView : public PageView {
 public:
  explicit ChartView(ChartPage& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    strip_ = &AddPanel(hwnd_, ui::theme::kPanel);
    back_ = &AddButton(strip_->hwnd(), "btnBack", page_.BackButton, [this] { page_.GoBack(); });
    title_ = &Add(std::make_unique<ui::Label>());
    title_->Create(strip_->hwnd(), {.colour = ui::theme::kAccent, .font_pixels = 14});
    Name("lblTitle", title_->hwnd());
    readout_ = &Add(std::make_unique<ui::Label>());
    readout_->Create(strip_->hwnd(), {.colour = ui::theme::kText});
    Name("lblReadout", readout_->hwnd());
    canvas_ = &Add(std::make_unique<ChartCanvas>());
    canvas_->Create(hwnd_, {.page = &page_});
    Name("chart", canvas_->hwnd());
    Layout();
    Sync();
  }

  void Sync() override {
    title_->SetText(GbkToWide(page_.Title()));
    const std::string readout = page_.Readout();
    readout_->SetText(GbkToWide(readout.empty() ? page_.Series.notice : readout));
    PageView::Sync();
    // A chart just opened takes the keys.
    if (page_.Generation != focused_generation_ && IsShown()) {
      focused_generation_ = page_.Generation;
      SetFocus(canvas_->hwnd());
    }
  }

 protected:
  void Layout() override {
    const RECT client = ClientRect();
    const int strip = Scale(54);
    strip_->SetBounds(0, 0, client.right, strip);
    back_->SetBounds(Scale(10), Scale(6), Scale(70), Scale(24));
    title_->SetBounds(Scale(92), Scale(8), std::max(0L, client.right - Scale(100)), Scale(20));
    readout_->SetBounds(Scale(10), Scale(34), std::max(0L, client.right - Scale(20)), Scale(16));
    canvas_->SetBounds(0, strip, client.right, std::max(0L, client.bottom - strip));
  }

 private:
  ChartPage& page_;
  ui::Panel* strip_ = nullptr;
  ui::Button* back_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* readout_ = nullptr;
  ChartCanvas* canvas_ = nullptr;
  int focused_generation_ = -1;
};

}  // namespace

std::unique_ptr<PageView> MakeChartView(ChartPage& page) {
  return std::make_unique<ChartView>(page);
}

}  // namespace kestrin
