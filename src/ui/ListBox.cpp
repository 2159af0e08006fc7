/*
 * Keeps a system list box in step with a model's lines. shown_ is a copy of the lines the control
 * holds, and Sync compares it with the model to find how few rows to delete and add.
 */
#include "ui/ListBox.h"

#include <algorithm>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void ListBox::Create(HWND parent, Options options) {
  model_ = options.model;
  font_pixels_ = options.font_pixels;
  CreateSystemControl(L"LISTBOX", parent,
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                      WS_EX_CLIENTEDGE);
  SetFontForDpi();
}

void ListBox::SetFontForDpi() {
  // Kept in a member because the control uses the font handle without owning it.
  font_ = FontOf(theme::kTextFace, font_pixels_);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
}

LRESULT ListBox::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DPICHANGED_AFTERPARENT) SetFontForDpi();
  return Default(message, wparam, lparam);
}

bool ListBox::OnNotification(UINT message, WPARAM wparam, LPARAM, LRESULT* result) {
  if (message != WM_CTLCOLORLISTBOX) return false;
  // The system paints with the returned brush after this call and does not free it, so it must
  // outlive the message.
  if (!brush_) brush_ = Brush(theme::kListBack);
  HDC dc = reinterpret_cast<HDC>(wparam);
  SetTextColor(dc, theme::kListText);
  SetBkColor(dc, theme::kListBack);
  *result = reinterpret_cast<LRESULT>(brush_.get());
  return true;
}

void ListBox::Sync() {
  if (!hwnd_) return;
  if (model_->lines != shown_) {
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    // A log drops lines at the top and adds them at the bottom: the lines
    // still shown stay, anything else is shown anew.
    size_t dropped = 0;
    // Tries the smallest drop first, so the longest run of rows is kept. With a, b, c, d shown and
    // c, d, e in the model, dropped ends at 2: two rows go and only e is added.
    for (; dropped < shown_.size(); ++dropped) {
      const size_t kept = shown_.size() - dropped;
      // The length check comes first, as std::equal would otherwise read past the model's end.
      if (kept <= model_->lines.size() &&
          std::equal(shown_.begin() + static_cast<std::ptrdiff_t>(dropped), shown_.end(),
                     model_->lines.begin())) {
        break;
      }
    }
    size_t first_new = 0;
    // Nothing in common, or nothing shown yet: start from an empty list.
    if (dropped == shown_.size()) {
      SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    } else {
      // Always row 0, since the remaining rows move up after each deletion.
      for (size_t k = 0; k < dropped; ++k) SendMessageW(hwnd_, LB_DELETESTRING, 0, 0);
      first_new = shown_.size() - dropped;
    }
    for (size_t k = first_new; k < model_->lines.size(); ++k) {
      SendMessageW(hwnd_, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(GbkToWide((model_->lines)[k]).c_str()));
    }
    shown_ = model_->lines;
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  // Done even when the lines are unchanged, because the selection can move alone; -1 clears it.
  SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(model_->selected), 0);
}

}  // namespace kestrin::ui
