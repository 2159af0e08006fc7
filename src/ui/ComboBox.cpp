#include "ui/ComboBox.h"

#include "platform/Gbk.h"
#include "ui/Dpi.h"

namespace kestrin::ui {

void ComboBox::Create(HWND parent, const Options& options) {
  options_ = options;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                      (options.editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
  CreateSystemControl(L"COMBOBOX", parent, style, 0);
  SetFontForDpi();
}

void ComboBox::SetFontForDpi() {
  font_ = FontOf(options_.face, options_.font_pixels);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  if (items == items_) return;
  const std::string shown = GbkText();
  setting_ = true;
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GbkToWide(item).c_str()));
  }
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  items_ = items;
  setting_ = false;
  SetGbkText(shown);
}

std::string ComboBox::ItemText(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)]
                                                               : std::string();
}

std::string ComboBox::GbkText() const {
  if (!options_.editable) {
    return ItemText(static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)));
  }
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return WideToGbk(text);
}

void ComboBox::SetGbkText(const std::string& gbk) {
  if (GbkText() == gbk) return;
  setting_ = true;
  int index = -1;
  for (size_t k = 0; k < items_.size(); ++k) {
    if (items_[k] == gbk) index = static_cast<int>(k);
  }
  SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (options_.editable && index < 0) SetWindowTextW(hwnd_, GbkToWide(gbk).c_str());
  setting_ = false;
}

void ComboBox::Place(int x, int y, int width, int height) {
  // A combo box's window height is its open list's too.
  const int item = static_cast<int>(SendMessageW(hwnd_, CB_GETITEMHEIGHT, 0, 0));
  SetBounds(x, y, width, height + std::max(item, 1) * options_.list_items + 4);
}

LRESULT ComboBox::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DPICHANGED_AFTERPARENT) SetFontForDpi();
  return Default(message, wparam, lparam);
}

bool ComboBox::OnNotification(UINT message, WPARAM wparam, LPARAM, LRESULT* result) {
  if (message != WM_COMMAND) return false;
  const WORD code = HIWORD(wparam);
  if (code != CBN_SELCHANGE && code != CBN_EDITCHANGE) return false;
  if (!setting_ && on_change) {
    // On a choice the box shows the item only after this notification.
    on_change(code == CBN_SELCHANGE
                  ? ItemText(static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)))
                  : GbkText());
  }
  *result = 0;
  return true;
}

}  // namespace kestrin::ui
