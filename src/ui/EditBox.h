// Native edit controls in the client's colours: a single-line input whose
// changes and Enter key go to the page, and a read-only multi-line text.
#pragma once

#include <functional>
#include <string>

#include "ui/Gdi.h"

namespace kestrin::ui {

class EditBox {
 public:
  struct Options {
    bool multiline = false;
    bool read_only = false;
    bool border = true;
    COLORREF text = RGB(0, 0, 0);
    COLORREF back = RGB(255, 255, 255);
    int font_pixels = 13;
    const wchar_t* face = L"MS Sans Serif";
  };
  EditBox() = default;
  ~EditBox();
  EditBox(const EditBox&) = delete;
  EditBox& operator=(const EditBox&) = delete;

  void Create(HWND parent, const Options& options);
  HWND hwnd() const { return hwnd_; }
  // Text in GBK. Setting it does not report a change.
  std::string Text() const;
  void SetText(const std::string& gbk);
  void SetBounds(int x, int y, int width, int height);
  void Show(bool visible);

  // The user changed the text (not SetText).
  std::function<void()> on_change;
  // A character key typed into a single-line input (Enter is '\r').
  std::function<void(wchar_t)> on_key;

 private:
  friend bool HandleChildMessage(UINT, WPARAM, LPARAM, LRESULT*);
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
  Options options_;
  Font font_;
  HBRUSH brush_ = nullptr;
  bool setting_ = false;
};

// What a parent window does for the native controls it holds: colours and
// change notifications (called from the toolkit's window procedure).
bool HandleChildMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

}  // namespace kestrin::ui
