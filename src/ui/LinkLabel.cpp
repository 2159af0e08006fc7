/*
 * Paints a line of text as a link and passes a click on to the owner's handler. The colour is
 * plain state that the owner changes through SetColour; hovering overrides it only while painting.
 * The tooltip is made by the first SetHint, and later calls just replace its text.
 */
#include "ui/LinkLabel.h"

#include <commctrl.h>

#include "platform/LateBinding_win32.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void LinkLabel::Create(HWND parent, Options options) {
  back_ = options.back;
  on_click_ = std::move(options.on_click);
  hand_cursor_ = true;
  take_focus_ = false;
  Window::Create(parent, WS_CHILD | WS_VISIBLE, 0, options.text);
  font_pixels_ = options.font_pixels;
  bold_ = options.bold;
}

void LinkLabel::SetHint(const std::wstring& hint) {
  hint_ = hint;
  if (!tooltip_) {
    // The common controls load with the first hint, not with every program.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    if (auto init = LATE(L"comctl32.dll", InitCommonControlsEx)) init(&classes);
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_,
                               nullptr, nullptr, nullptr);
    // After a failed creation tooltip_ stays null, so the next SetHint tries again.
    if (!tooltip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is identified by the window handle, and the tooltip subclasses that window to see
    // its mouse messages, so none need relaying here.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.lpszText = hint_.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  // The same hwnd and uId pair as when the tool was added; the tooltip finds the tool by it.
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  tool.lpszText = hint_.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void LinkLabel::SetColour(COLORREF colour) {
  colour_ = colour;
  Invalidate();
}

void LinkLabel::Click() {
  if (on_click_) RunHandler(on_click_);
}

void LinkLabel::PaintFace(HDC dc, const RECT& client, const State& state) {
  FillRectColour(dc, client, back_);
  const Font font = FontOf(theme::kFace, font_pixels_, bold_);
  Selected select(dc, font);
  const COLORREF ink = state.hot ? RGB(255, 0, 0) : colour_;
  DrawTextIn(dc, Text(), client, ink, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kestrin::ui
