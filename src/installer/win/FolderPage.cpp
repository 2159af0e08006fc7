#include <windows.h>
// shell headers after windows.h
#include <shlobj.h>

#include <filesystem>
#include <system_error>

#include "installer/win/Pages.h"
#include "platform/Gbk.h"
#include "ui/EditBox.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {

// The system drive's "Program Files": the first letter of the system folder.
std::wstring DefaultFolder() {
  wchar_t system[MAX_PATH] = L"C";
  GetSystemDirectoryW(system, MAX_PATH);
  return std::wstring(1, system[0]) + L":\\Program Files";
}

int CALLBACK SelectInitial(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data) {
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

class FolderPage : public WizardPage {
 public:
  explicit FolderPage(Wizard& wizard)
      : WizardPage(wizard, {.title = L"目标文件夹  ",
                            .subtitle = L"指定安装本软件的目标文件夹  ",
                            .resizable = true}) {}
  void OnNext() override { Wizard::Go(*this, *wizard_.tasks); }
  void OnBack() override { Wizard::Go(*this, *wizard_.components); }

 protected:
  void BuildContent() override {
    AddText(L"指定安装本软件的目标文件夹:    ", 16, 20, 400, 18);
    ui::EditBox::Options box;
    box.read_only = true;
    box.face = ui::theme::kFace;
    path_ = &Add(std::make_unique<ui::EditBox>());
    path_->Create(area(), box);
    path_->SetBounds(Scale(16), Scale(46), Scale(370), Scale(21));
    SetFolder(DefaultFolder());
    auto& browse = Add(std::make_unique<ui::Button>());
    browse.Create(area(), {.model = &browse_, .on_click = [this] { BrowseForFolder(); }});
    browse.SetBounds(Scale(396), Scale(46), Scale(75), Scale(21));
    auto& disk = Add(std::make_unique<ui::Button>());
    disk.Create(area(), {.model = &disk_});  // hidden; no action
    disk.SetBounds(Scale(396), Scale(76), Scale(75), Scale(21));
  }

 private:
  void SetFolder(const std::wstring& folder) {
    wizard_.folder_text = WideToGbk(folder);
    path_->SetGbkText(wizard_.folder_text);
  }

  // The picker starts at the default folder (when it exists); cancelling it
  // puts that starting value back.
  void BrowseForFolder() {
    const std::wstring initial = DefaultFolder();
    std::error_code ignored;
    const bool exists = std::filesystem::is_directory(initial, ignored);
    const std::wstring start = exists ? initial : L"";
    BROWSEINFOW info{};
    info.hwndOwner = wizard_.main_window;
    info.lpszTitle = L"请选择安装路径:";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = SelectInitial;
    info.lParam = exists ? reinterpret_cast<LPARAM>(initial.c_str()) : 0;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    std::wstring folder = start;
    if (chosen) {
      wchar_t path[MAX_PATH] = L"";
      if (SHGetPathFromIDListW(chosen, path)) folder = path;
      CoTaskMemFree(chosen);
    }
    SetFolder(folder);
  }

  ui::EditBox* path_ = nullptr;
  ButtonModel browse_{"浏览"};
  ButtonModel disk_{"磁盘信息", true, false};
};

}  // namespace

std::unique_ptr<WizardPage> MakeFolderPage(Wizard& wizard) {
  return std::make_unique<FolderPage>(wizard);
}

}  // namespace kestrin::installer
