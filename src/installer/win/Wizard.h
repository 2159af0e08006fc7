// The installer's wizard: every page a top-level window of its own, all
// made at start and living to the end; the values the pages share; and the
// frame every page has (a white header with title, subtitle and picture, or
// a picture column; a line; a bottom bar with a link and the buttons).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "models/ControlModels.h"
#include "ui/Button.h"
#include "ui/LinkLabel.h"
#include "ui/Toolkit.h"
#include "ui/Window.h"

namespace kestrin::installer {

class WizardPage;

// What the pages read across the wizard.
struct Wizard {
  std::vector<std::string> catalogue;
  std::string home_url;           // the maker's home page
  std::string toolbar_agreement;  // the toolbar vendor's service agreement
  std::string main_exe_name;      // set by the copy step
  std::string folder_text;        // the folder page's path box (GBK)
  CheckBoxModel desktop{"我的桌面", true};
  CheckBoxModel start_menu{"开始菜单", true, false};
  CheckBoxModel startup{"快速启动栏", false};
  CheckBoxModel toolbar{"安装Trevola工具栏", true};
  CheckBoxModel run_now{"立刻运行 LumaroKestrin V4.0.9.8", false};
  CheckBoxModel see_site{"查阅官方网站最新信息", true};

  // The pages by role.
  WizardPage* welcome = nullptr;
  WizardPage* licence = nullptr;
  WizardPage* components = nullptr;
  WizardPage* folder = nullptr;
  WizardPage* tasks = nullptr;
  WizardPage* toolbar_offer = nullptr;
  WizardPage* copy = nullptr;
  WizardPage* finish = nullptr;
  HWND main_window = nullptr;      // the splash: owner of the pickers and boxes
  ui::Toolkit* toolkit = nullptr;  // the program's; every page and the splash use it

  // Shows `to` and hides `from`.
  static void Go(WizardPage& from, WizardPage& to);
};

// "确认退出安装吗?": true unless the answer is Cancel.
bool AskQuit(HWND owner);
// Opens an address with its default handler: true when the shell could.
bool OpenLink(const std::string& gbk_address);
// Ends the installer at once, with exit code 0xFFFFFFFF.
[[noreturn]] void EndInstaller();

class WizardPage : public ui::Window {
 public:
  struct Frame {
    bool side_column = false;  // a picture column instead of the header
    std::wstring title, subtitle;
    bool resizable = false, maximise = false;
    int width = 497, height = 351;
    std::wstring link = L"访问官方主页";
    std::string forward = "下一步(N)";
    bool back = true, cancel = true;
  };
  WizardPage(Wizard& wizard, Frame frame) : wizard_(wizard), frame_(std::move(frame)) {}

  // Makes the window (hidden) with its frame and controls.
  void Build();
  void ShowPage();
  void HidePage() { Show(false); }
  virtual void OnNext() = 0;
  virtual void OnBack() {}

  ButtonModel back{"<上一步(B)"};
  ButtonModel next;
  ButtonModel cancel{"取消"};

 protected:
  // The page's own controls inside the white area.
  virtual void BuildContent() = 0;
  // Where the page opens: centred on the screen unless it says otherwise.
  virtual POINT Place(int width, int height) const;
  // Whether a close request may end the installer: AskQuit.
  virtual bool CloseQuery() { return AskQuit(hwnd_); }
  virtual void OnTimer(UINT_PTR) {}
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void SyncAll();

  template <class T>
  T& Add(std::unique_ptr<T> child) {
    T& ref = *child;
    children_.push_back(std::move(child));
    return ref;
  }
  // A label of the white area.
  void AddText(const std::wstring& text, int x, int y, int width, int height, int pixels = 12,
               bool bold = false, COLORREF colour = RGB(0, 0, 0), bool wrap = false);
  HWND area() const { return area_; }
  int AreaLeft() const { return frame_.side_column ? 176 : 0; }
  int AreaTop() const { return frame_.side_column ? 0 : 62; }

  Wizard& wizard_;
  Frame frame_;
  std::vector<std::unique_ptr<ui::Window>> children_;
  ui::LinkLabel* link_ = nullptr;

 private:
  HWND area_ = nullptr;
  ui::Button* buttons_[3] = {};
};

}  // namespace kestrin::installer
