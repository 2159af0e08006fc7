#include "ui/EditBox.h"

#include "platform/Gbk.h"
#include "ui/Dpi.h"

namespace kestrin::ui {

namespace {
const wchar_t kOwner[] = L"KestrinEditBox";
EditBox* OwnerOf(HWND hwnd) {
  return static_cast<EditBox*>(GetPropW(hwnd, kOwner));
}
}  // namespace

EditBox::~EditBox() {
  if (hwnd_ && IsWindow(hwnd_)) {
    RemovePropW(hwnd_, kOwner);
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  }
  if (brush_) DeleteObject(brush_);
}

void EditBox::Create(HWND parent, const Options& options) {
  options_ = options;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (options.multiline) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (options.read_only) style |= ES_READONLY;
  hwnd_ = CreateWindowExW(options.border ? WS_EX_CLIENTEDGE : 0, L"EDIT", L"", style, 0, 0, 10, 10,
                          parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetPropW(hwnd_, kOwner, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditBox::Subclass)));
  font_ = Font(options.face, ScaleForDpi(options.font_pixels, DpiOf(hwnd_)));
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
  brush_ = CreateSolidBrush(options.back);
}

std::string EditBox::Text() const {
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return WideToGbk(text);
}

void EditBox::SetText(const std::string& gbk) {
  if (Text() == gbk) return;
  setting_ = true;
  SetWindowTextW(hwnd_, GbkToWide(gbk).c_str());
  setting_ = false;
}

void EditBox::SetBounds(int x, int y, int width, int height) {
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void EditBox::Show(bool visible) {
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

LRESULT CALLBACK EditBox::Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  EditBox* self = OwnerOf(hwnd);
  if (self && message == WM_CHAR && !self->options_.multiline && self->on_key) {
    if (wparam == L'\r') {
      self->on_key(L'\r');
      return 0;  // no beep
    }
    self->on_key(static_cast<wchar_t>(wparam));
  }
  if (self && message == WM_GETDLGCODE && !self->options_.multiline) {
    return CallWindowProcW(self->original_, hwnd, message, wparam, lparam) | DLGC_WANTALLKEYS;
  }
  return CallWindowProcW(self ? self->original_ : DefWindowProcW, hwnd, message, wparam, lparam);
}

bool HandleChildMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (message == WM_COMMAND && lparam) {
    EditBox* box = OwnerOf(reinterpret_cast<HWND>(lparam));
    if (box && HIWORD(wparam) == EN_CHANGE) {
      if (!box->setting_ && box->on_change) box->on_change();
      *result = 0;
      return true;
    }
    return false;
  }
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    EditBox* box = OwnerOf(reinterpret_cast<HWND>(lparam));
    if (!box) return false;
    HDC dc = reinterpret_cast<HDC>(wparam);
    SetTextColor(dc, box->options_.text);
    SetBkColor(dc, box->options_.back);
    *result = reinterpret_cast<LRESULT>(box->brush_);
    return true;
  }
  return false;
}

}  // namespace kestrin::ui
