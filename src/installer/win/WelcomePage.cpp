#include "installer/win/Pages.h"
#include "ui/EditBox.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {

class WelcomePage : public WizardPage {
 public:
  explicit WelcomePage(Wizard& wizard)
      : WizardPage(wizard, {.side_column = true,
                            .link = L"访问官方主页     ",
                            .forward = "开始(S)",
                            .back = false}) {}
  void OnNext() override { Wizard::Go(*this, *wizard_.licence); }

 protected:
  void BuildContent() override {
    auto& title = Add(std::make_unique<ui::LinkLabel>());
    title.Create(area(), {.text = L"欢迎使用 LumaroKestrin 4.0  安装程序  ",
                          .font_pixels = 15,
                          .bold = true,
                          .on_click = [this] { OpenLink(wizard_.home_url); }});
    title.SetColour(RGB(0, 0, 0));
    title.SetBounds(Scale(14), Scale(14), Scale(300), Scale(24));
    AddText(
        L"        现在将开始安装 4.0.9.8 版本。以前安装的版本有可能将被覆盖，"
        L"所以假如有以前的程序正在运行，请先关闭。",
        14, 48, 298, 48, 12, false, RGB(0, 0, 0), true);
    ui::EditBox::Options list;
    list.multiline = true;
    list.read_only = true;
    list.border = false;
    list.face = ui::theme::kFace;
    list.font_pixels = 12;
    auto& features = Add(std::make_unique<ui::EditBox>());
    features.Create(area(), list);
    features.SetGbkText(
        "功能支持：\r\n1.强弱分析，个股涨幅统计；\r\n2.近期走势，强弱走势一览无遗；\r\n"
        "3.成交对比，挖掘暴动股票；\r\n4.增势系数分析，全面分析两市个股涨跌走势；\r\n"
        "5.行业板块及概念板块，挖掘板块龙头；\r\n6.资金流向分析，把握个股增仓减仓情况；\r\n"
        "7.资金分解，分析主力动向，洞察操作节奏；\r\n8.自动选股功能让您轻松选股；");
    features.SetBounds(Scale(14), Scale(104), Scale(300), Scale(190));
  }
};

}  // namespace

std::unique_ptr<WizardPage> MakeWelcomePage(Wizard& wizard) {
  return std::make_unique<WelcomePage>(wizard);
}

}  // namespace kestrin::installer
