#include "installer/win/Pages.h"
#include "installer/win/Pictures.h"
#include "ui/CheckBox.h"
#include "ui/PictureView.h"

namespace kestrin::installer {

namespace {

constexpr UINT_PTR kToolbarTimer = 1;  // thdTimer

class ToolbarPage : public WizardPage {
 public:
  explicit ToolbarPage(Wizard& wizard)
      : WizardPage(wizard, {.side_column = true,
                            .resizable = true,
                            .maximise = true,
                            .link = L"访问官方主页     "}) {}

  // Also what the timer does, 4000 ms after the tasks page's Next, with the
  // box as it then is. A manual Next leaves the timer running.
  void OnNext() override {
    WizardPage& copy = *wizard_.copy;
    copy.back.enabled = false;
    copy.next.enabled = false;
    StartCopyTimer(copy);
    Wizard::Go(*this, copy);
  }

 protected:
  POINT Place(int, int) const override { return {120, 80}; }
  void OnTimer(UINT_PTR id) override {
    if (id != kToolbarTimer) return;
    KillTimer(hwnd_, kToolbarTimer);
    OnNext();
  }
  void BuildContent() override {
    AddText(L"Trevola工具栏 轻松搜索 拦截广告！", 14, 10, 300, 26, 17, true);
    AddText(L"Trevola工具栏 轻松搜索 拦截广告！", 14, 40, 300, 18, 12, true);
    AddText(L"·随时随地，方便快捷使用搜索", 14, 64, 300, 18);
    AddText(L"·自动登录，Trevola服务无缝整合", 14, 84, 300, 18);
    AddText(L"·个性首页，定制你的网络导航", 14, 104, 300, 18);
    auto& picture = Add(std::make_unique<ui::PictureView>());
    picture.Create(area(), {.painter = PaintToolbarPicture});
    picture.SetBounds(Scale(14), Scale(130), Scale(300), Scale(65));
    auto& box = Add(std::make_unique<ui::CheckBox>());
    box.Create(area(), {.model = &wizard_.toolbar});
    box.SetBounds(Scale(14), Scale(206), Scale(200), Scale(20));
    AddText(L"您可以随时卸载Trevola工具栏", 14, 232, 300, 18);
    AddText(L"选择安装Trevola工具栏表示您同意相关的", 14, 254, 226, 18);
    auto& agreement = Add(std::make_unique<ui::LinkLabel>());
    agreement.Create(area(), {.text = L"服务协议", .on_click = [this, &agreement] {
                                if (OpenLink(wizard_.toolbar_agreement)) {
                                  agreement.SetColour(ui::LinkLabel::kVisited);
                                }
                              }});
    agreement.SetBounds(Scale(242), Scale(254), Scale(60), Scale(18));
  }
};

}  // namespace

std::unique_ptr<WizardPage> MakeToolbarPage(Wizard& wizard) {
  return std::make_unique<ToolbarPage>(wizard);
}

void StartToolbarTimer(WizardPage& page) {
  SetTimer(page.hwnd(), kToolbarTimer, 4000, nullptr);
}

}  // namespace kestrin::installer
