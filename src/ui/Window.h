// The base of every window of the toolkit. A window object is attached to its
// window when the window is created (WM_NCCREATE, through the create
// parameters) and detached when it goes (WM_NCDESTROY), so no message ever
// reaches an object that is not there. Notifications that a parent receives
// from a child (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*) go to the child's own
// object. This is also the one place where handlers run.
#pragma once

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "ui/Dpi.h"
#include "ui/Gdi.h"
#include "ui/TitleBar.h"
#include "ui/Toolkit.h"

namespace kestrin::ui {

// The system refused to create a window; the text (GBK) says which.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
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
  // The window's text: the caption a control shows, and the name screen
  // readers and UI automation give it. Setting a new text repaints.
  void SetText(const std::wstring& text);
  const std::wstring& Text() const { return text_; }

  // Brings the window's look in line with its model (after a handler ran).
  virtual void Sync() {}

  // A top-level window is given its program's toolkit before it is made; a
  // child window takes its parent's.
  void UseToolkit(Toolkit& toolkit) { toolkit_ = &toolkit; }
  Toolkit& toolkit() const;
  // The toolkit's font of a face, a height in pixels at 96 DPI (scaled
  // here) and a style.
  Font FontOf(const wchar_t* face, int pixels, bool bold = false, bool underline = false) const;
  // Runs a handler through the toolkit (errors shown, windows synced).
  void RunHandler(const std::function<void()>& handler) const;

  // The toolkit's object of a window; nullptr for any other window.
  static Window* FromHandle(HWND hwnd);

 protected:
  // Creates a window of the toolkit's own class; `parent` may be null.
  // Throws WindowError when the system refuses.
  void Create(HWND parent, DWORD style, DWORD ex_style = 0, const std::wstring& text = L"");
  // Creates a system control ("EDIT", ...) whose messages reach OnMessage
  // before the control's own procedure (Default).
  void CreateSystemControl(const wchar_t* class_name, HWND parent, DWORD style, DWORD ex_style);

  // The window's messages; the default is Default.
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // A notification the parent received from this window. Returns true and
  // sets *result when it is handled here.
  virtual bool OnNotification(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // The default handling: DefWindowProc, or a system control's own procedure.
  LRESULT Default(UINT message, WPARAM wparam, LPARAM lparam);
  // Asks for WM_MOUSELEAVE when the pointer leaves the window (hover looks).
  void NotifyMouseLeave() const;

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ControlProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Attach(HWND hwnd);
  void Detach();
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  bool ForwardToChild(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

  // Takes the parent's toolkit when none was given.
  void InheritToolkit(HWND parent);

  Toolkit* toolkit_ = nullptr;
  RECT bounds_{};                        // where SetBounds last put the window
  bool placed_ = false;                  // whether it has
  WNDPROC control_procedure_ = nullptr;  // a system control's own procedure
  std::wstring text_;
  TitleBar title_bar_;  // a top-level window's caption buttons
};

}  // namespace kestrin::ui
