#include "installer/win/Pages.h"
#include "ui/CheckBox.h"
#include "ui/Gdi.h"
#include "ui/Panel.h"
#include "ui/PictureView.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {

class TasksPage : public WizardPage {
 public:
  explicit TasksPage(Wizard& wizard)
      : WizardPage(wizard, {.title = L"附加任务  ", .subtitle = L"执行安装程序的一些附加任务  "}) {}
  void OnNext() override {
    WizardPage& offer = *wizard_.toolbar_offer;
    offer.back.enabled = false;
    offer.next.enabled = true;
    StartToolbarTimer(offer);
    Wizard::Go(*this, offer);
  }
  void OnBack() override { Wizard::Go(*this, *wizard_.folder); }

 protected:
  void BuildContent() override {
    auto group = [&](const wchar_t* caption, int y, int height) -> ui::Panel& {
      auto& panel = Add(std::make_unique<ui::Panel>());
      panel.Create(area(), {.colour = RGB(255, 255, 255)});
      panel.SetText(caption);
      panel.SetBounds(Scale(16), Scale(y), Scale(465), Scale(height));
      return panel;
    };
    ui::Panel& shortcuts = group(L"创建快捷方式", 8, 100);
    CheckBoxModel* boxes[] = {&wizard_.desktop, &wizard_.start_menu, &wizard_.startup};
    for (int k = 0; k < 3; ++k) {
      auto& box = Add(std::make_unique<ui::CheckBox>());
      box.Create(shortcuts.hwnd(), {.model = boxes[k]});
      box.SetBounds(Scale(20), Scale(22 + 24 * k), Scale(200), Scale(20));
    }
    ui::Panel& uninstall = group(L"卸载程序", 116, 100);
    auto& note = Add(std::make_unique<ui::PictureView>());
    const std::wstring text =
        L"提示：如果您不想使用本软件，决定要删除时，请直接删除在上一页中指定的安装本软件的目标文件"
        L"夹"
        L"以及快捷方式即可。本软件不操作系统及注册表信息，绿色无污染。";
    note.Create(uninstall.hwnd(), {.painter = [text, &note](HDC dc, const RECT& box) {
                  ui::FillRectColour(dc, box, RGB(255, 255, 255));
                  const ui::Font font = note.FontOf(ui::theme::kFace, 12);
                  ui::Selected select(dc, font);
                  ui::DrawTextIn(dc, text, box, RGB(0, 0, 255), DT_LEFT | DT_WORDBREAK);
                }});
    note.SetText(text);
    note.SetBounds(Scale(14), Scale(24), Scale(437), Scale(66));
  }
};

}  // namespace

std::unique_ptr<WizardPage> MakeTasksPage(Wizard& wizard) {
  return std::make_unique<TasksPage>(wizard);
}

}  // namespace kestrin::installer
