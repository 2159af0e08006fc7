// The window of a page: it hosts the page's controls, carries the page's
// caption as its window text, and brings the controls in line with the
// page's model after every handler.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "models/Page.h"
#include "ui/Button.h"
#include "ui/GridView.h"
#include "ui/Panel.h"
#include "ui/Window.h"

namespace kestrin {

class PageView : public ui::Window {
 public:
  explicit PageView(Page& page) : page_(page) {}
  Page& page() const { return page_; }
  // Creates the window (hidden) and its controls.
  virtual void Build(HWND parent) = 0;
  void Sync() override;

  // Test hooks: the grid views, buttons and other controls by name.
  ui::GridView* FindGrid(const std::string& name) const;
  ui::Button* FindButton(const std::string& name) const;
  HWND FindControl(const std::string& name) const;

 protected:
  // Creates the page's own window, named by the page's caption.
  void CreatePageWindow(HWND parent);
  template <class T>
  T& Add(std::unique_ptr<T> child) {
    T& ref = *child;
    children_.push_back(std::move(child));
    return ref;
  }
  // A panel, and a named button that runs `click`.
  ui::Panel& AddPanel(HWND parent, COLORREF colour);
  ui::Button& AddButton(HWND parent, const std::string& name, ButtonModel& model,
                        std::function<void()> click);
  void Name(const std::string& name, ui::GridView& grid) { grids_[name] = &grid; }
  void Name(const std::string& name, ui::Button& button) { buttons_[name] = &button; }
  void Name(const std::string& name, HWND control) { controls_[name] = control; }

  // A control's place given at 96 DPI.
  struct Place96 {
    ui::Window* control;
    int x, y, width, height;
  };
  // Puts each control at its place, scaled to the window's DPI.
  void PlaceScaled(std::initializer_list<Place96> places);

  // Places the controls in the client area; called on every size and DPI
  // change by the default message handling, which also leaves the
  // background to the controls (they cover it).
  virtual void Layout() {}
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

  Page& page_;
  std::vector<std::unique_ptr<ui::Window>> children_;

 private:
  std::map<std::string, ui::GridView*> grids_;
  std::map<std::string, ui::Button*> buttons_;
  std::map<std::string, HWND> controls_;
};

}  // namespace kestrin
