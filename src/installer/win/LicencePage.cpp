#include "installer/win/Pages.h"
#include "ui/EditBox.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {

// The licence agreement, in our own words.
constexpr const char* kLicence =
    "LumaroKestrin 软件使用协议\r\n\r\n"
    "请您在安装和使用本软件之前仔细阅读本协议。安装、复制或使用本软件，即表示您同意本协议的全部条款"
    "。\r\n\r\n"
    "一、许可范围\r\n"
    "本软件供个人投资者在一台电脑上安装使用。您可以为备份目的复制本软件，但不得出租、出售或以其他方"
    "式转让本软件。\r\n\r\n"
    "二、数据与分析\r\n"
    "本软件显示的分析数据由数据服务每日提供，仅供参考，不构成任何投资建议。股市有风险，投资需谨慎；"
    "您依据本软件作出的任何投资决定，其后果由您自行承担。\r\n\r\n"
    "三、数据更新\r\n"
    "本软件会在您的操作下连接数据服务，查询并下载最新的分析数据。下载的数据包经过数字签名校验后才会"
    "使用。\r\n\r\n"
    "四、知识产权\r\n"
    "本软件及其文档的一切权利归软件作者所有。您不得对本软件进行反向工程、反编译或反汇编。\r\n\r\n"
    "五、免责声明\r\n"
    "本软件按现状提供。在法律允许的范围内，作者不对因使用或无法使用本软件而造成的任何损失承担责任。"
    "\r\n\r\n"
    "六、协议终止\r\n"
    "如您违反本协议的任何条款，本协议自动终止，您应删除本软件的全部副本。";

class LicencePage : public WizardPage {
 public:
  explicit LicencePage(Wizard& wizard)
      : WizardPage(wizard, {.title = L"许可证协议",
                            .subtitle = L"在安装之前，请先仔细阅读\"软件使用协议\"  ",
                            .link = L"访问官方主页  ",
                            .forward = "我同意(A)"}) {}
  void OnNext() override { Wizard::Go(*this, *wizard_.components); }
  void OnBack() override { Wizard::Go(*this, *wizard_.welcome); }

 protected:
  void BuildContent() override {
    AddText(L"请仔细阅读以下的\"软件使用协议\"", 16, 8, 400, 18);
    ui::EditBox::Options box;
    box.multiline = true;
    box.read_only = true;
    box.face = ui::theme::kTextFace;
    box.font_pixels = 12;
    auto& text = Add(std::make_unique<ui::EditBox>());
    text.Create(area(), box);
    text.SetGbkText(kLicence);
    text.SetBounds(Scale(16), Scale(30), Scale(465), Scale(180));
  }
};

}  // namespace

std::unique_ptr<WizardPage> MakeLicencePage(Wizard& wizard) {
  return std::make_unique<LicencePage>(wizard);
}

}  // namespace kestrin::installer
