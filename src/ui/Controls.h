// The small controls of the toolkit, drawn in the client's skin: panels,
// group boxes, labels, buttons, a progress bar and a splitter.
#pragma once

#include <functional>
#include <string>

#include "ui/Gdi.h"
#include "ui/Window.h"
#include "views/Page.h"

namespace kestrin::ui {

// A plain area in a colour, optionally framed with a caption (group box).
class Panel : public Window {
 public:
  void Create(HWND parent, COLORREF colour = 0xFFFFFFFF);
  void SetCaption(const std::wstring& caption) { caption_ = caption; }
  void SetColour(COLORREF colour) { colour_ = colour; }
  // Called to paint over the background (pictures).
  std::function<void(HDC, const RECT&)> on_paint;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void PaintTo(HDC dc);
  COLORREF colour_ = 0;
  std::wstring caption_;
};

// A line of text.
class Label : public Window {
 public:
  void Create(HWND parent, const std::wstring& text, COLORREF colour, int font_pixels = 12,
              bool wrap = false);
  void SetText(const std::wstring& text);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  std::wstring text_;
  COLORREF colour_ = 0;
  int font_pixels_ = 12;
  bool wrap_ = false;
  Font font_;
};

// A push button that renders a button model: its caption, enabled flag and
// visibility. A click runs the handler.
class Button : public Window {
 public:
  void Create(HWND parent, ButtonModel* model, std::function<void()> on_click,
              bool hand_cursor = false);
  void Sync() override;
  // Presses the button as a click would (keyboard and tests).
  void Click();

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  ButtonModel* model_ = nullptr;
  std::function<void()> on_click_;
  bool hand_ = false, hot_ = false, pressed_ = false;
  Font font_;
  int font_dpi_ = 0;
};

// A bar that fills from left to right (0 to 100).
class ProgressBar : public Window {
 public:
  void Create(HWND parent);
  void SetPercent(int percent);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  int percent_ = 0;
};

// A thin vertical bar the user drags; reports the new x of its left edge.
class Splitter : public Window {
 public:
  void Create(HWND parent, std::function<void(int x)> on_drag);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  std::function<void(int)> on_drag_;
  bool dragging_ = false;
};

}  // namespace kestrin::ui
