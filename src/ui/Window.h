// The base of every window of the toolkit: one window procedure that hands
// messages to the object, and the one place where page handlers run.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/Dpi.h"

namespace kestrin::ui {

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Creates the window of our own class; `parent` may be null.
  void Create(HWND parent, DWORD style, DWORD ex_style = 0, const wchar_t* title = L"");
  void SetBounds(int x, int y, int width, int height);
  void SetBounds(const RECT& rect) {
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  void Show(bool visible);
  bool IsShown() const;
  void Invalidate() const;
  RECT ClientRect() const;
  int Dpi() const;
  int Scale(int pixels) const { return ScaleForDpi(pixels, Dpi()); }

  // Brings the window's look in line with its model (after a handler ran).
  virtual void Sync() {}

 protected:
  // The window's messages; the default calls DefWindowProcW.
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // The default handling of a message.
  LRESULT Default(UINT message, WPARAM wparam, LPARAM lparam);
  // Asks for WM_MOUSELEAVE when the pointer leaves the window (hover looks).
  void NotifyMouseLeave() const;

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
};

// The application's title: the caption of the error box.
void SetApplicationTitle(const std::wstring& title);
const std::wstring& ApplicationTitle();

// Runs a page handler. An exception that escapes it is shown in the standard
// error box with the application's title, and the program goes on; what the
// handler changed stays changed. Afterwards every window syncs with its
// model.
void RunHandler(const std::function<void()>& handler);

// Called after every handler (the main window syncs all its children).
void SetAfterHandler(std::function<void()> after);
// Shows an error text (GBK) in the error box.
void ShowError(const std::string& gbk_text);

}  // namespace kestrin::ui
