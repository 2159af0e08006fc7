#include "shell/win/UpgradeView.h"

#include "ui/ListBox.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

// The worker's reports wait in the page's queue until this message.
constexpr UINT kPostedMessage = WM_APP + 21;

class UpgradeView : public PageView {
 public:
  explicit UpgradeView(UpgradePage& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    back_ = &AddPanel(hwnd_, ui::theme::kPanel);
    progress_ = &Add(std::make_unique<ui::ProgressBar>());
    progress_->Create(back_->hwnd(), {});
    progress_->Show(true);
    Name("downloadProc", progress_->hwnd());
    log_group_ = &AddPanel(back_->hwnd(), ui::theme::kPanel);
    log_group_->SetText(L"数据下载．．．．．．");
    log_ = &Add(std::make_unique<ui::ListBox>());
    log_->Create(log_group_->hwnd(), {.model = &page_.lstDownloadLog});
    Name("lstDownloadLog", log_->hwnd());
    buttons_ = &AddPanel(back_->hwnd(), ui::theme::kPanel);
    buttons_->SetText(L"其它");
    download_ = &AddButton(buttons_->hwnd(), "btnDownload", page_.DownloadButton,
                           [this] { page_.StartOrPauseDownload(); });
    free_ = &AddButton(buttons_->hwnd(), "btnFree", page_.ReleaseButton,
                       [this] { page_.ReleaseDownload(); });
    return_ = &AddButton(buttons_->hwnd(), "btnBack", page_.BackButton, [this] { page_.GoBack(); });
    HWND window = hwnd_;
    page_.Posted().SetWake([window] { PostMessageW(window, kPostedMessage, 0, 0); });
    Layout();
    Sync();
  }

  void Sync() override {
    const ProgressModel& p = page_.downloadProc;
    const uint64_t span = p.max > p.min ? p.max - p.min : 1;
    const uint64_t done = p.position > p.min ? p.position - p.min : 0;
    progress_->SetPercent(static_cast<int>(std::min<uint64_t>(100, done * 100 / span)));
    log_->Sync();
    buttons_->Show(page_.ButtonGroupVisible);
    PageView::Sync();
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case kPostedMessage:
        RunHandler([this] { page_.Posted().RunPending(); });
        return 0;
      case WM_DESTROY:
        page_.Posted().SetWake(nullptr);
        break;
      default:
        break;
    }
    return PageView::OnMessage(message, wparam, lparam);
  }

 private:
  void Layout() override {
    const RECT client = ClientRect();
    back_->SetBounds(0, 0, client.right, client.bottom);
    progress_->SetBounds(0, 0, client.right, Scale(21));
    const int bottom = Scale(39);
    log_group_->SetBounds(0, Scale(21), client.right, client.bottom - Scale(21) - bottom);
    const RECT inner = log_group_->ClientRect();
    log_->SetBounds(Scale(8), Scale(22), inner.right - Scale(16), inner.bottom - Scale(30));
    buttons_->SetBounds(0, client.bottom - bottom, client.right, bottom);
    PlaceScaled(
        {{download_, 240, 10, 105, 25}, {free_, 368, 10, 75, 25}, {return_, 466, 10, 75, 25}});
  }

  UpgradePage& page_;
  ui::Panel* back_ = nullptr;
  ui::ProgressBar* progress_ = nullptr;
  ui::Panel* log_group_ = nullptr;
  ui::ListBox* log_ = nullptr;
  ui::Panel* buttons_ = nullptr;
  ui::Button* download_ = nullptr;
  ui::Button* free_ = nullptr;
  ui::Button* return_ = nullptr;
};

}  // namespace

std::unique_ptr<PageView> MakeUpgradeView(UpgradePage& page) {
  return std::make_unique<UpgradeView>(page);
}

}  // namespace kestrin
