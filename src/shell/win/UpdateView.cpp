#include "shell/win/UpdateView.h"

#include "ui/EditBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

constexpr UINT_PTR kBlinkTimer = 1;
constexpr COLORREF kBlinkColour = RGB(230, 40, 40);

class UpdateView : public PageView {
 public:
  explicit UpdateView(UpdatePage& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    center_ = &AddPanel(hwnd_, ui::theme::kWindow);
    group_ = &AddPanel(center_->hwnd(), ui::theme::kPanel);
    group_->SetText(L"更新数据");
    query_ =
        &AddButton(group_->hwnd(), "btnQuery_1", page_.QueryButton, [this] { page_.QueryDates(); });
    upgrade_ = &AddButton(group_->hwnd(), "btnUpgrade", page_.UpgradeButton,
                          [this] { page_.OpenUpgrade(); });
    download_ = &AddButton(group_->hwnd(), "btnQuery_3", page_.DownloadButton,
                           [this] { page_.DownloadUpdate(); });
    local_ = &AddPanel(group_->hwnd(), ui::theme::kPanel);
    local_->SetText(L"用户端最新数据");
    server_ = &AddPanel(group_->hwnd(), ui::theme::kPanel);
    server_->SetText(L"服务器最新数据");
    ui::EditBox::Options date;
    date.read_only = true;
    date.font_pixels = 13;
    date.face = ui::theme::kFace;
    local_edit_ = &Add(std::make_unique<ui::EditBox>());
    local_edit_->Create(local_->hwnd(), date);
    server_edit_ = &Add(std::make_unique<ui::EditBox>());
    server_edit_->Create(server_->hwnd(), date);
    Name("edtLocal", local_edit_->hwnd());
    Name("edtServer", server_edit_->hwnd());
    waiting_ = &AddPanel(center_->hwnd(), ui::theme::kPanel);
    label_ = &Add(std::make_unique<ui::Label>());
    label_->Create(waiting_->hwnd(), {.text = L"正在下载,请稍候......",
                                      .colour = ui::theme::kAccent,
                                      .font_pixels = 20,
                                      .wrap = true});
    Layout();
    Sync();
  }

  void Sync() override {
    local_edit_->SetGbkText(page_.edtLocal);
    server_edit_->SetGbkText(page_.edtServer);
    label_->Show(page_.WaitingLabelVisible);
    label_->SetColour(page_.BlinkOn ? kBlinkColour : ui::theme::kText);
    // The blink timer runs while the page's timer is on.
    if (page_.wzTimerEnabled != timer_on_) {
      timer_on_ = page_.wzTimerEnabled;
      if (timer_on_) {
        SetTimer(hwnd_, kBlinkTimer, 500, nullptr);
      } else {
        KillTimer(hwnd_, kBlinkTimer);
      }
    }
    PageView::Sync();
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_TIMER && wparam == kBlinkTimer) {
      RunHandler([this] { page_.BlinkWaitingLabel(); });
      return 0;
    }
    return PageView::OnMessage(message, wparam, lparam);
  }

 private:
  void Layout() override {
    const RECT client = ClientRect();
    center_->SetBounds(0, 0, client.right, client.bottom);
    PlaceScaled({{group_, 48, 8, 609, 209},
                 {query_, 39, 29, 266, 30},
                 {upgrade_, 39, 90, 266, 30},
                 {download_, 39, 152, 266, 30},
                 {local_, 320, 29, 129, 73},
                 {server_, 450, 29, 129, 73},
                 {local_edit_, 10, 32, 109, 22},
                 {server_edit_, 10, 32, 109, 22},
                 {waiting_, 48, 224, 609, 321},
                 {label_, 136, 56, 337, 185}});
  }

  UpdatePage& page_;
  ui::Panel* center_ = nullptr;
  ui::Panel* group_ = nullptr;
  ui::Panel* local_ = nullptr;
  ui::Panel* server_ = nullptr;
  ui::Panel* waiting_ = nullptr;
  ui::Button* query_ = nullptr;
  ui::Button* download_ = nullptr;
  ui::Button* upgrade_ = nullptr;
  bool timer_on_ = false;
  ui::Label* label_ = nullptr;
  ui::EditBox* local_edit_ = nullptr;
  ui::EditBox* server_edit_ = nullptr;
};

}  // namespace

std::unique_ptr<PageView> MakeUpdateView(UpdatePage& page) {
  return std::make_unique<UpdateView>(page);
}

}  // namespace kestrin
