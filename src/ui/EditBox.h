// The system's edit control in the toolkit's colours: a single-line input
// whose changes and Enter key go to the owner, or a read-only multi-line
// text (a memo) that wraps its lines at its width.
#pragma once

#include <functional>
#include <string>

#include "ui/Gdi.h"
#include "ui/Theme.h"
#include "ui/Window.h"

namespace kestrin::ui {

class EditBox : public Window {
 public:
  struct Options {
    bool multiline = false;  // wraps at the control's width, vertical scroll bar
    bool read_only = false;
    bool border = true;
    COLORREF text = RGB(0, 0, 0);
    COLORREF back = RGB(255, 255, 255);
    int font_pixels = 13;
    const wchar_t* face = theme::kListViewFace;
  };

  void Create(HWND parent, const Options& options);
  // Text in GBK. Setting it does not report a change.
  std::string GbkText() const;
  void SetGbkText(const std::string& gbk);

  // The user changed the text (not SetGbkText).
  std::function<void()> on_change;
  // A character key typed into a single-line input (Enter is '\r').
  std::function<void(wchar_t)> on_key;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool OnNotification(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

 private:
  // The font of the options at the window's DPI, given to the control.
  void SetFontForDpi();
  Options options_;
  Font font_;
  Brush brush_;  // the background
  bool setting_ = false;
};

}  // namespace kestrin::ui
