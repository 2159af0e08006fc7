/*
 * Wraps the system's EDIT control: messages to the control pass through OnMessage, and what the
 * control tells or asks its parent is answered in OnNotification. Callers see GBK text, while the
 * control is read and written in UTF-16. setting_ separates text set by code from text the user
 * types.
 */
#include "ui/EditBox.h"

#include "platform/Gbk.h"

namespace kestrin::ui {

void EditBox::Create(HWND parent, const Options& options) {
  options_ = options;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (options.multiline) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (options.read_only) style |= ES_READONLY;
  CreateSystemControl(L"EDIT", parent, style, options.border ? WS_EX_CLIENTEDGE : 0);
  SetFontForDpi();
  brush_ = Brush(options.back);
}

void EditBox::SetFontForDpi() {
  font_ = FontOf(options_.face, options_.font_pixels);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
}

std::string EditBox::GbkText() const {
  const int length = GetWindowTextLengthW(hwnd_);
  // One place more for the null that GetWindowTextW writes; the resize below cuts it off.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return WideToGbk(text);
}

void EditBox::SetGbkText(const std::string& gbk) {
  // Equal text is not set again, which would put the caret back at the start.
  if (GbkText() == gbk) return;
  // EN_CHANGE can arrive while SetWindowTextW still runs, so the flag is up for the whole call.
  setting_ = true;
  SetWindowTextW(hwnd_, GbkToWide(gbk).c_str());
  setting_ = false;
}

LRESULT EditBox::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DPICHANGED_AFTERPARENT) SetFontForDpi();
  if (options_.multiline) return Default(message, wparam, lparam);
  if (message == WM_CHAR && on_key) {
    on_key(static_cast<wchar_t>(wparam));
    if (wparam == L'\r') return 0;  // no beep
  }
  if (message == WM_GETDLGCODE) return Default(message, wparam, lparam) | DLGC_WANTALLKEYS;
  return Default(message, wparam, lparam);
}

bool EditBox::OnNotification(UINT message, WPARAM wparam, LPARAM, LRESULT* result) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) != EN_CHANGE) return false;
      if (!setting_ && on_change) on_change();
      *result = 0;
      return true;
    case WM_CTLCOLOREDIT:
    // A read-only edit control asks for its colours with this message.
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, options_.text);
      SetBkColor(dc, options_.back);
      *result = reinterpret_cast<LRESULT>(brush_.get());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kestrin::ui
