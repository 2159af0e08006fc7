#include "shell/win/ShellViews.h"

#include "platform/Gbk.h"
#include "ui/EditBox.h"
#include "ui/ListView.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

// The lookup wizard: an input and the list of matching stocks on money green.
class MagicView : public ui::PageView {
 public:
  explicit MagicView(TfrmMagic& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    Window::Create(parent, WS_CHILD | WS_CLIPCHILDREN);
    ui::EditBox::Options input;
    input.border = false;
    input.font_pixels = 13;
    edit_.Create(hwnd_, input);
    edit_.on_change = [this] {
      const std::string text = edit_.Text();
      ui::RunHandler([&] { page_.SetInputText(text); });
    };
    edit_.on_key = [this](wchar_t key) {
      if (key == L'\r') ui::RunHandler([&] { page_.edt_CNKeyPress('\r'); });
    };
    Name("edt_CN", edit_.hwnd());
    list_ = &Add(std::make_unique<ui::ListView>());
    ui::ListView::Events events;
    events.entries = [this]() -> const std::vector<std::string>& { return page_.Entries(); };
    events.select = [this](int row) { page_.VLE_CNSelectCell(row); };
    events.click = [this] { page_.VLE_CNClick(); };
    list_->Create(hwnd_, std::move(events), RGB(255, 0, 0), 15, 61);
    Name("VLE_CN", list_->hwnd());
    Layout();
  }

  void Sync() override {
    edit_.SetText(page_.InputText());
    PageView::Sync();
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_SIZE:
        Layout();
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        const RECT client = ClientRect();
        ui::FillRectColour(dc, client, ui::theme::kMoneyGreen);
        // The background picture: a faint rising line of bars.
        for (int k = 0; k < 12; ++k) {
          const int x = Scale(8 + k * 14);
          const int h = Scale(10 + k * 6);
          ui::FillRectColour(dc, RECT{x, client.bottom - h, x + Scale(8), client.bottom},
                             RGB(176, 206, 176));
        }
        EndPaint(hwnd_, &ps);
        return 0;
      }
      default:
        break;
    }
    return Window::OnMessage(message, wparam, lparam);
  }

 private:
  void Layout() {
    const RECT client = ClientRect();
    edit_.SetBounds(Scale(5), Scale(5),
                    std::max(Scale(160), static_cast<int>(client.right) - Scale(9)), Scale(18));
    list_->SetBounds(Scale(6), Scale(28),
                     std::max(Scale(161), static_cast<int>(client.right) - Scale(8)),
                     std::max(Scale(178), static_cast<int>(client.bottom) - Scale(34)));
  }

  TfrmMagic& page_;
  ui::EditBox edit_;
  ui::ListView* list_ = nullptr;
};

// The help page: four tabs of notes.
class HelpView : public ui::PageView {
 public:
  explicit HelpView(TfrmHelp& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    Window::Create(parent, WS_CHILD | WS_CLIPCHILDREN);
    tabs_ = &Add(std::make_unique<ui::TabView>());
    tabs_->Create(hwnd_, &page_.PGC);
    for (size_t k = 0; k < page_.Notes.size(); ++k) {
      auto holder = std::make_unique<ui::Panel>();
      holder->Create(tabs_->hwnd(), ui::theme::kPanel);
      ui::EditBox::Options memo;
      memo.multiline = true;
      memo.read_only = true;
      memo.text = ui::theme::kText;
      memo.back = ui::theme::kListBack;
      memo.font_pixels = 13;
      memo.face = L"SimSun";
      memos_[k].Create(holder->hwnd(), memo);
      SetWindowTextW(memos_[k].hwnd(), GbkToWide(page_.Notes[k]).c_str());
      Name("mem_" + std::to_string(k + 1), memos_[k].hwnd());
      tabs_->AddContent(holder.get());
      holders_[k] = holder.get();
      children_.push_back(std::move(holder));
    }
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_SIZE) {
      const RECT client = ClientRect();
      tabs_->SetBounds(0, 0, client.right, client.bottom);
      const RECT inner = holders_[0]->ClientRect();
      for (auto& memo : memos_) memo.SetBounds(0, 0, inner.right, inner.bottom);
      return 0;
    }
    return Window::OnMessage(message, wparam, lparam);
  }

 private:
  TfrmHelp& page_;
  ui::TabView* tabs_ = nullptr;
  ui::Panel* holders_[4] = {};
  ui::EditBox memos_[4];
};

// The data-update page: its groups, buttons and date boxes.
class XiaZaiView : public ui::PageView {
 public:
  explicit XiaZaiView(TfrmXiaZai& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    Window::Create(parent, WS_CHILD | WS_CLIPCHILDREN);
    center_ = &Add(std::make_unique<ui::Panel>());
    center_->Create(hwnd_, ui::theme::kWindow);
    group_ = &Add(std::make_unique<ui::Panel>());
    group_->Create(center_->hwnd(), ui::theme::kPanel);
    group_->SetCaption(L"更新数据");
    query_ = &Add(std::make_unique<ui::Button>());
    query_->Create(group_->hwnd(), &page_.btnQuery_1, [] {});
    Name("btnQuery_1", *query_);
    download_ = &Add(std::make_unique<ui::Button>());
    download_->Create(group_->hwnd(), &page_.btnQuery_3, [] {});
    Name("btnQuery_3", *download_);
    local_ = &Add(std::make_unique<ui::Panel>());
    local_->Create(group_->hwnd(), ui::theme::kPanel);
    local_->SetCaption(L"用户端最新数据");
    server_ = &Add(std::make_unique<ui::Panel>());
    server_->Create(group_->hwnd(), ui::theme::kPanel);
    server_->SetCaption(L"服务器最新数据");
    ui::EditBox::Options date;
    date.read_only = true;
    date.font_pixels = 13;
    date.face = L"Tahoma";
    local_edit_.Create(local_->hwnd(), date);
    server_edit_.Create(server_->hwnd(), date);
    Name("edtLocal", local_edit_.hwnd());
    Name("edtServer", server_edit_.hwnd());
    waiting_ = &Add(std::make_unique<ui::Panel>());
    waiting_->Create(center_->hwnd(), ui::theme::kPanel);
    label_ = &Add(std::make_unique<ui::Label>());
    label_->Create(waiting_->hwnd(), L"正在下载,请稍候......", ui::theme::kAccent, 20, true);
    Layout();
    Sync();
  }

  void Sync() override {
    local_edit_.SetText(page_.edtLocal);
    server_edit_.SetText(page_.edtServer);
    label_->Show(page_.WaitingLabelVisible);
    PageView::Sync();
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_SIZE) {
      Layout();
      return 0;
    }
    return Window::OnMessage(message, wparam, lparam);
  }

 private:
  void Layout() {
    const RECT client = ClientRect();
    center_->SetBounds(0, 0, client.right, client.bottom);
    group_->SetBounds(Scale(48), Scale(8), Scale(609), Scale(209));
    query_->SetBounds(Scale(39), Scale(29), Scale(266), Scale(30));
    download_->SetBounds(Scale(39), Scale(152), Scale(266), Scale(30));
    local_->SetBounds(Scale(320), Scale(29), Scale(129), Scale(73));
    server_->SetBounds(Scale(450), Scale(29), Scale(129), Scale(73));
    local_edit_.SetBounds(Scale(10), Scale(32), Scale(109), Scale(22));
    server_edit_.SetBounds(Scale(10), Scale(32), Scale(109), Scale(22));
    waiting_->SetBounds(Scale(48), Scale(224), Scale(609), Scale(321));
    label_->SetBounds(Scale(136), Scale(56), Scale(337), Scale(185));
  }

  TfrmXiaZai& page_;
  ui::Panel* center_ = nullptr;
  ui::Panel* group_ = nullptr;
  ui::Panel* local_ = nullptr;
  ui::Panel* server_ = nullptr;
  ui::Panel* waiting_ = nullptr;
  ui::Button* query_ = nullptr;
  ui::Button* download_ = nullptr;
  ui::Label* label_ = nullptr;
  ui::EditBox local_edit_, server_edit_;
};

}  // namespace

std::unique_ptr<ui::PageView> MakeMagicView(TfrmMagic& page) {
  return std::make_unique<MagicView>(page);
}
std::unique_ptr<ui::PageView> MakeHelpView(TfrmHelp& page) {
  return std::make_unique<HelpView>(page);
}
std::unique_ptr<ui::PageView> MakeXiaZaiView(TfrmXiaZai& page) {
  return std::make_unique<XiaZaiView>(page);
}

}  // namespace kestrin
