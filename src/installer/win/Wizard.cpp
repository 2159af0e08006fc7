#include "installer/win/Wizard.h"

#include <shellapi.h>

#include "installer/Catalogue.h"
#include "installer/win/Pictures.h"
#include "platform/Gbk.h"
#include "platform/LateBinding_win32.h"
#include "ui/Panel.h"
#include "ui/PictureView.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBar = RGB(236, 238, 242);
constexpr COLORREF kLine = RGB(160, 166, 178);
constexpr int kBarHeight = 41, kLineHeight = 2, kHeaderHeight = 60;
}  // namespace

void Wizard::Go(WizardPage& from, WizardPage& to) {
  to.ShowPage();
  from.HidePage();
}

bool AskQuit(HWND owner) {
  return MessageBoxW(owner, L"确认退出安装吗?", L"提示信息!", MB_OKCANCEL | MB_ICONINFORMATION) !=
         IDCANCEL;
}

bool OpenLink(const std::string& gbk_address) {
  const auto result = reinterpret_cast<INT_PTR>(LATE(L"shell32.dll", ShellExecuteW)(
      GetForegroundWindow(), L"open", GbkToWide(gbk_address).c_str(), nullptr, nullptr,
      SW_SHOWNORMAL));
  return result >= 32;
}

void EndInstaller() {
  TerminateProcess(GetCurrentProcess(), 0xFFFFFFFFu);
  ExitProcess(0xFFFFFFFFu);
}

POINT WizardPage::Place(int width, int height) const {
  return {(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
          (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
}

void WizardPage::Build() {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  if (frame_.resizable) style |= WS_THICKFRAME;
  if (frame_.maximise) style |= WS_MAXIMIZEBOX;
  UseToolkit(*wizard_.toolkit);
  Window::Create(nullptr, style, 0, GbkToWide(kInstallCaption));
  const int width = Scale(frame_.width), height = Scale(frame_.height);
  RECT outer = {0, 0, width, height};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const int outer_width = outer.right - outer.left, outer_height = outer.bottom - outer.top;
  const POINT at = Place(outer_width, outer_height);
  SetWindowPos(hwnd_, nullptr, at.x, at.y, outer_width, outer_height,
               SWP_NOZORDER | SWP_NOACTIVATE);

  const int bar_top = height - Scale(kBarHeight);
  // The white area, and the header or the picture column.
  auto& area = Add(std::make_unique<ui::Panel>());
  area.Create(hwnd_, {.colour = kWhite});
  area.SetBounds(Scale(AreaLeft()), Scale(AreaTop()), width - Scale(AreaLeft()),
                 bar_top - Scale(kLineHeight) - Scale(AreaTop()));
  area_ = area.hwnd();
  if (frame_.side_column) {
    auto& column = Add(std::make_unique<ui::PictureView>());
    column.Create(hwnd_, {.painter = PaintSideColumn});
    column.SetBounds(0, 0, Scale(176), bar_top - Scale(kLineHeight));
  } else {
    auto& header = Add(std::make_unique<ui::Panel>());
    header.Create(hwnd_, {.colour = kWhite});
    header.SetBounds(0, 0, width, Scale(kHeaderHeight));
    auto text = [&](const std::wstring& t, int x, int y, int pixels, bool bold) {
      auto& label = Add(std::make_unique<ui::PictureView>());
      label.Create(header.hwnd(), {.painter = [t, pixels, bold, &label](HDC dc, const RECT& box) {
                     ui::FillRectColour(dc, box, kWhite);
                     const ui::Font font = label.FontOf(ui::theme::kFace, pixels, bold);
                     ui::Selected select(dc, font);
                     ui::DrawTextIn(dc, t, box, RGB(0, 0, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                   }});
      label.SetText(t);
      label.SetBounds(Scale(x), Scale(y), width - Scale(x) - Scale(130), Scale(pixels + 8));
    };
    text(frame_.title, 15, 7, 13, true);
    text(frame_.subtitle, 51, 31, 12, false);
    auto& picture = Add(std::make_unique<ui::PictureView>());
    picture.Create(header.hwnd(), {.painter = PaintHeaderPicture});
    picture.SetBounds(width - Scale(122), Scale(1), Scale(120), Scale(58));
    auto& line = Add(std::make_unique<ui::Panel>());
    line.Create(hwnd_, {.colour = kLine});
    line.SetBounds(0, Scale(kHeaderHeight), width, Scale(kLineHeight));
  }
  auto& line = Add(std::make_unique<ui::Panel>());
  line.Create(hwnd_, {.colour = kLine});
  line.SetBounds(0, bar_top - Scale(kLineHeight), width, Scale(kLineHeight));
  auto& bar = Add(std::make_unique<ui::Panel>());
  bar.Create(hwnd_, {.colour = kBar});
  bar.SetBounds(0, bar_top, width, Scale(kBarHeight));

  link_ = &Add(std::make_unique<ui::LinkLabel>());
  link_->Create(bar.hwnd(), {.text = frame_.link, .back = kBar, .on_click = [this] {
                               if (OpenLink(wizard_.home_url)) {
                                 link_->SetColour(ui::LinkLabel::kVisited);
                               }
                             }});
  link_->SetHint(L"访问 " + GbkToWide(wizard_.home_url));
  link_->SetBounds(Scale(10), Scale(13), Scale(150), Scale(16));

  next.caption = frame_.forward;
  back.visible = frame_.back;
  cancel.visible = frame_.cancel;
  ButtonModel* models[3] = {&back, &next, &cancel};
  const int xs[3] = {239, 327, 415};
  std::function<void()> clicks[3] = {[this] { OnBack(); }, [this] { OnNext(); },
                                     [this] { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }};
  for (int k = 0; k < 3; ++k) {
    buttons_[k] = &Add(std::make_unique<ui::Button>());
    buttons_[k]->Create(bar.hwnd(), {.model = models[k], .on_click = clicks[k]});
    buttons_[k]->SetBounds(Scale(xs[k]), Scale(11), Scale(75), Scale(20));
  }
  BuildContent();
  SyncAll();
}

void WizardPage::AddText(const std::wstring& text, int x, int y, int width, int height, int pixels,
                         bool bold, COLORREF colour, bool wrap) {
  auto& label = Add(std::make_unique<ui::PictureView>());
  label.Create(
      area_, {.painter = [text, pixels, bold, colour, wrap, &label](HDC dc, const RECT& box) {
        ui::FillRectColour(dc, box, kWhite);
        const ui::Font font = label.FontOf(ui::theme::kFace, pixels, bold);
        ui::Selected select(dc, font);
        ui::DrawTextIn(dc, text, box, colour,
                       wrap ? DT_LEFT | DT_WORDBREAK : DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      }});
  label.SetText(text);
  label.SetBounds(Scale(x), Scale(y), Scale(width), Scale(height));
}

void WizardPage::ShowPage() {
  SyncAll();
  Show(true);
  SetForegroundWindow(hwnd_);
}

void WizardPage::SyncAll() {
  for (auto& child : children_) child->Sync();
}

LRESULT WizardPage::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE: {
      bool close = false;
      RunHandler([&] { close = CloseQuery(); });
      if (close) EndInstaller();
      return 0;
    }
    case WM_TIMER:
      RunHandler([this, wparam] { OnTimer(wparam); });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

}  // namespace kestrin::installer
