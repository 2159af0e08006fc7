#include "ui/Controls.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void Panel::Create(HWND parent, COLORREF colour) {
  colour_ = colour == 0xFFFFFFFF ? theme::kPanel : colour;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

void Panel::PaintTo(HDC dc) {
  const RECT client = ClientRect();
  FillRectColour(dc, client, colour_);
  if (!caption_.empty()) {
    Font font(L"Tahoma", Scale(12));
    Selected select(dc, font.get());
    RECT frame = client;
    frame.top += Scale(7);
    FrameRectColour(dc, frame, theme::kBorder);
    SIZE size;
    GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &size);
    RECT text = {Scale(8), 0, Scale(8) + size.cx + Scale(6), Scale(15)};
    FillRectColour(dc, text, colour_);
    DrawTextIn(dc, caption_, text, theme::kAccent, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  if (on_paint) on_paint(dc, client);
}

LRESULT Panel::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PRINTCLIENT) {
    PaintTo(reinterpret_cast<HDC>(wparam));
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    PaintTo(dc);
    EndPaint(hwnd_, &ps);
    return 0;
  }
  return Window::OnMessage(message, wparam, lparam);
}

void Label::Create(HWND parent, const std::wstring& text, COLORREF colour, int font_pixels,
                   bool wrap) {
  text_ = text;
  colour_ = colour;
  font_pixels_ = font_pixels;
  wrap_ = wrap;
  Window::Create(parent, WS_CHILD | WS_VISIBLE);
  font_ = Font(L"Tahoma", Scale(font_pixels_));
}

void Label::SetText(const std::wstring& text) {
  if (text == text_) return;
  text_ = text;
  Invalidate();
}

LRESULT Label::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // Transparent: the parent's background shows through.
    HWND parent = GetParent(hwnd_);
    POINT origin = {0, 0};
    MapWindowPoints(hwnd_, parent, &origin, 1);
    SetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    Selected select(dc, font_.get());
    DrawTextIn(dc, text_, ClientRect(), colour_,
               wrap_ ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    EndPaint(hwnd_, &ps);
    return 0;
  }
  return Window::OnMessage(message, wparam, lparam);
}

void Button::Create(HWND parent, ButtonModel* model, std::function<void()> on_click,
                    bool hand_cursor) {
  model_ = model;
  on_click_ = std::move(on_click);
  hand_ = hand_cursor;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  Sync();
}

void Button::Sync() {
  if (!hwnd_) return;
  if (font_dpi_ != Dpi()) {
    font_dpi_ = Dpi();
    font_ = Font(L"Tahoma", Scale(12));
  }
  if (IsShown() != model_->visible) Show(model_->visible);
  EnableWindow(hwnd_, model_->enabled ? TRUE : FALSE);
  Invalidate();
}

void Button::Click() {
  if (!model_->enabled || !model_->visible || !on_click_) return;
  RunHandler(on_click_);
}

LRESULT Button::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      const RECT client = ClientRect();
      const bool enabled = model_->enabled;
      COLORREF top = hot_ && enabled ? theme::kButtonHot : theme::kButtonTop;
      COLORREF bottom = theme::kButtonBottom;
      if (pressed_) std::swap(top, bottom);
      FillGradient(dc, client, top, bottom);
      FrameRectColour(dc, client, GetFocus() == hwnd_ ? theme::kAccent : theme::kBorder);
      Selected select(dc, font_.get());
      DrawTextIn(dc, GbkToWide(model_->caption), client, enabled ? theme::kText : theme::kTextDim,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      if (hand_) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        NotifyMouseLeave();
        Invalidate();
      }
      return 0;
    case WM_MOUSELEAVE:
      hot_ = false;
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      SetCapture(hwnd_);
      SetFocus(hwnd_);
      Invalidate();
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      pressed_ = false;
      ReleaseCapture();
      Invalidate();
      POINT p = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      const RECT client = ClientRect();
      if (PtInRect(&client, p)) Click();
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_SPACE || wparam == VK_RETURN) {
        Click();
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      Invalidate();
      break;
    default:
      break;
  }
  return Window::OnMessage(message, wparam, lparam);
}

void ProgressBar::Create(HWND parent) {
  Window::Create(parent, WS_CHILD);
}

void ProgressBar::SetPercent(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT ProgressBar::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const RECT client = ClientRect();
    FillRectColour(dc, client, theme::kListBack);
    RECT done = client;
    done.right = client.left + (client.right - client.left) * percent_ / 100;
    FillGradient(dc, done, theme::kAccent, RGB(150, 110, 30));
    FrameRectColour(dc, client, theme::kBorder);
    EndPaint(hwnd_, &ps);
    return 0;
  }
  return Window::OnMessage(message, wparam, lparam);
}

void Splitter::Create(HWND parent, std::function<void(int)> on_drag) {
  on_drag_ = std::move(on_drag);
  Window::Create(parent, WS_CHILD | WS_VISIBLE);
}

LRESULT Splitter::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      FillRectColour(dc, ClientRect(), theme::kBorder);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
      return TRUE;
    case WM_LBUTTONDOWN:
      dragging_ = true;
      SetCapture(hwnd_);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT p = {GET_X_LPARAM(lparam), 0};
        MapWindowPoints(hwnd_, GetParent(hwnd_), &p, 1);
        on_drag_(p.x);
      }
      return 0;
    case WM_LBUTTONUP:
      dragging_ = false;
      ReleaseCapture();
      return 0;
    default:
      break;
  }
  return Window::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin::ui
