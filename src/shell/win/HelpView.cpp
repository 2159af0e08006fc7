#include "shell/win/HelpView.h"

#include <algorithm>
#include <array>

#include "ui/EditBox.h"
#include "ui/Panel.h"
#include "ui/TabView.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

class HelpView : public PageView {
 public:
  explicit HelpView(HelpPage& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    tabs_ = &Add(std::make_unique<ui::TabView>());
    tabs_->Create(hwnd_, {.model = &page_.PGC});
    ui::EditBox::Options memo;
    memo.multiline = true;
    memo.read_only = true;
    memo.text = ui::theme::kText;
    memo.back = ui::theme::kListBack;
    memo.font_pixels = 13;
    memo.face = ui::theme::kTextFace;
    for (size_t k = 0; k < page_.Notes.size(); ++k) {
      ui::Panel& holder = Add(std::make_unique<ui::Panel>());
      holder.Create(tabs_->hwnd(), {.colour = ui::theme::kPanel});
      memos_[k] = &Add(std::make_unique<ui::EditBox>());
      memos_[k]->Create(holder.hwnd(), memo);
      memos_[k]->SetGbkText(page_.Notes[k]);
      Name("mem_" + std::to_string(k + 1), memos_[k]->hwnd());
      tabs_->AddContent(&holder);
    }
  }

 private:
  void Layout() override {
    const RECT client = ClientRect();
    tabs_->SetBounds(0, 0, client.right, client.bottom);
    // Each note fills its tab's content, which is the tab set less its strip
    // (the tab set places the contents when its own size or DPI changes,
    // which may be after this).
    const int height = std::max(0, static_cast<int>(client.bottom) - tabs_->StripHeight());
    for (ui::EditBox* memo : memos_) memo->SetBounds(0, 0, client.right, height);
  }

  HelpPage& page_;
  ui::TabView* tabs_ = nullptr;
  std::array<ui::EditBox*, 4> memos_{};
};

}  // namespace

std::unique_ptr<PageView> MakeHelpView(HelpPage& page) {
  return std::make_unique<HelpView>(page);
}

}  // namespace kestrin
