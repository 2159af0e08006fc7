#include <windows.h>

#include "installer/win/Pages.h"
#include "platform/Gbk.h"
#include "ui/CheckBox.h"

namespace kestrin::installer {

namespace {

class FinishPage : public WizardPage {
 public:
  explicit FinishPage(Wizard& wizard)
      : WizardPage(wizard,
                   {.side_column = true, .forward = "完成", .back = false, .cancel = false}) {}
  void OnNext() override { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

 protected:
  void BuildContent() override {
    AddText(L"完成 LumaroKestrin 4.0  安装向导  ", 14, 14, 300, 26, 15, true);
    AddText(L"LumaroKestrin  V4.0.9.8 版已经成功安装到您的电脑上！", 14, 60, 300, 40, 12, false,
            RGB(0, 0, 0), true);
    CheckBoxModel* boxes[] = {&wizard_.run_now, &wizard_.see_site};
    for (int k = 0; k < 2; ++k) {
      auto& box = Add(std::make_unique<ui::CheckBox>());
      box.Create(area(), {.model = boxes[k]});
      box.SetBounds(Scale(14), Scale(120 + 26 * k), Scale(300), Scale(20));
    }
  }

  // The finish actions; the close always goes on (and ends the installer).
  bool CloseQuery() override {
    if (wizard_.run_now.checked) {
      std::wstring command =
          L"\"" + GbkToWide(wizard_.folder_text + "\\xqmxqm\\" + wizard_.main_exe_name) + L"\"";
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      startup.dwFlags = STARTF_USESHOWWINDOW;
      startup.wShowWindow = SW_SHOWNORMAL;
      PROCESS_INFORMATION process{};
      if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
      }
    }
    if (wizard_.see_site.checked) OpenLink(wizard_.home_url);
    if (!wizard_.run_now.checked && !wizard_.see_site.checked) {
      MessageBoxW(hwnd_, L"感谢您对我们的支持!", L"安装成功!", MB_OK | MB_ICONINFORMATION);
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<WizardPage> MakeFinishPage(Wizard& wizard) {
  return std::make_unique<FinishPage>(wizard);
}

}  // namespace kestrin::installer
