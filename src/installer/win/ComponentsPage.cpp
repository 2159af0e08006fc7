#include "installer/win/Pages.h"
#include "ui/Gdi.h"
#include "ui/PictureView.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {

class ComponentsPage : public WizardPage {
 public:
  explicit ComponentsPage(Wizard& wizard)
      : WizardPage(wizard, {.title = L"选择组件  ", .subtitle = L"请选择想要安装的组件  "}) {}
  void OnNext() override { Wizard::Go(*this, *wizard_.folder); }
  void OnBack() override { Wizard::Go(*this, *wizard_.licence); }

 protected:
  void BuildContent() override {
    AddText(L"请选择要安装的组件(默认安装主程序)：", 16, 10, 400, 18);
    // A tree of one item, shown for information: nothing reads it.
    auto& tree = Add(std::make_unique<ui::PictureView>());
    tree.Create(
        area(), {.painter = [&tree](HDC dc, const RECT& box) {
          ui::FillRectColour(dc, box, RGB(255, 255, 255));
          ui::FrameRectColour(dc, box, RGB(130, 135, 144));
          const int s = tree.Scale(1);
          RECT icon = {box.left + 8 * s, box.top + 8 * s, box.left + 24 * s, box.top + 22 * s};
          ui::FillGradient(dc, icon, RGB(255, 214, 90), RGB(214, 160, 30));
          ui::FrameRectColour(dc, icon, RGB(150, 110, 20));
          RECT text = {box.left + 30 * s, box.top + 6 * s, box.right, box.top + 24 * s};
          const ui::Font font = tree.FontOf(ui::theme::kFace, 12);
          ui::Selected select(dc, font);
          RECT selection = text;
          selection.right = text.left + 110 * s;
          ui::FillRectColour(dc, selection, RGB(0, 120, 215));
          ui::DrawTextIn(dc, L" 主程序(Kestrin)", selection, RGB(255, 255, 255),
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }});
    tree.SetText(L"主程序(Kestrin)");
    tree.SetBounds(Scale(16), Scale(32), Scale(465), Scale(170));
  }
};

}  // namespace

std::unique_ptr<WizardPage> MakeComponentsPage(Wizard& wizard) {
  return std::make_unique<ComponentsPage>(wizard);
}

}  // namespace kestrin::installer
