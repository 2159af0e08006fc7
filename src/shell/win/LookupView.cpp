#include "shell/win/LookupView.h"

#include <algorithm>

#include "shell/win/TableStyle.h"
#include "ui/EditBox.h"
#include "ui/Gdi.h"
#include "ui/ListView.h"

namespace kestrin {

namespace {

class LookupView : public PageView {
 public:
  explicit LookupView(LookupPage& page) : PageView(page), page_(page) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    ui::EditBox::Options input;
    input.border = false;
    input.font_pixels = 13;
    edit_ = &Add(std::make_unique<ui::EditBox>());
    edit_->Create(hwnd_, input);
    edit_->on_change = [this] {
      const std::string text = edit_->GbkText();
      RunHandler([&] { page_.SetInputText(text); });
    };
    edit_->on_key = [this](wchar_t key) {
      if (key == L'\r') RunHandler([&] { page_.InputKeyPressed('\r'); });
    };
    Name("edt_CN", edit_->hwnd());
    list_ = &Add(std::make_unique<ui::ListView>());
    ui::ListView::Events events;
    events.entries = [this]() -> const std::vector<std::string>& { return page_.Entries(); };
    events.select = [this](int row) { page_.ChooseRow(row); };
    events.click = [this] { page_.MoveToChosenStock(); };
    list_->Create(hwnd_, {.events = std::move(events),
                          .text_colour = RGB(255, 0, 0),
                          .font_pixels = 15,
                          .key_width = 61});
    Name("VLE_CN", list_->hwnd());
    Layout();
  }

  void Sync() override {
    edit_->SetGbkText(page_.InputText());
    PageView::Sync();
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_PAINT) return OnPaint();
    return PageView::OnMessage(message, wparam, lparam);
  }

 private:
  LRESULT OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const RECT client = ClientRect();
    ui::FillRectColour(dc, client, colours::kMoneyGreen);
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

  void Layout() override {
    const RECT client = ClientRect();
    edit_->SetBounds(Scale(5), Scale(5),
                     std::max(Scale(160), static_cast<int>(client.right) - Scale(9)), Scale(18));
    list_->SetBounds(Scale(6), Scale(28),
                     std::max(Scale(161), static_cast<int>(client.right) - Scale(8)),
                     std::max(Scale(178), static_cast<int>(client.bottom) - Scale(34)));
  }

  LookupPage& page_;
  ui::EditBox* edit_ = nullptr;
  ui::ListView* list_ = nullptr;
};

}  // namespace

std::unique_ptr<PageView> MakeLookupView(LookupPage& page) {
  return std::make_unique<LookupView>(page);
}

}  // namespace kestrin
