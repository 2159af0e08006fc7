// The window of a page: it hosts the page's controls and brings them in line
// with the page's model after every handler. Analysis pages share one layout:
// an optional strip of buttons at the top and a tab set of grids below.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/PageDirectory.h"
#include "ui/Controls.h"
#include "ui/GridView.h"
#include "ui/TabView.h"
#include "ui/Window.h"
#include "views/Page.h"

namespace kestrin::ui {

class PageView : public Window {
 public:
  explicit PageView(Page& page) : page_(page) {}
  Page& page() const { return page_; }
  // Creates the window (hidden) and its controls.
  virtual void Build(HWND parent) = 0;
  void Sync() override;

  // Test hooks: the grid views, buttons and other controls by name.
  GridView* FindGrid(const std::string& name) const;
  Button* FindButton(const std::string& name) const;
  HWND FindControl(const std::string& name) const;

 protected:
  template <class T>
  T& Add(std::unique_ptr<T> child) {
    T& ref = *child;
    children_.push_back(std::move(child));
    return ref;
  }
  void Name(const std::string& name, GridView& grid) { grids_[name] = &grid; }
  void Name(const std::string& name, Button& button) { buttons_[name] = &button; }
  void Name(const std::string& name, HWND control) { controls_[name] = control; }

  Page& page_;
  std::vector<std::unique_ptr<Window>> children_;

 private:
  std::map<std::string, GridView*> grids_;
  std::map<std::string, Button*> buttons_;
  std::map<std::string, HWND> controls_;
};

// A button strip above a tab set with one grid per tab.
class AnalysisPageView : public PageView {
 public:
  struct ButtonSpec {
    std::string name;  // "btnLJ"
    ButtonModel* model;
    int left, width;  // pixels at 96 DPI, in the 44-pixel strip
    std::function<void()> on_click;
  };
  struct TabSpec {
    std::string grid;  // "SG_1"
    GridBinding* binding;
    GridView::Look look = GridView::Look::kAnalysis;
  };
  AnalysisPageView(Page& page, TabSet& tabs, std::vector<ButtonSpec> buttons,
                   std::vector<TabSpec> grids)
      : PageView(page),
        tabs_model_(tabs),
        button_specs_(std::move(buttons)),
        tab_specs_(std::move(grids)) {}
  void Build(HWND parent) override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout();
  TabSet& tabs_model_;
  std::vector<ButtonSpec> button_specs_;
  std::vector<TabSpec> tab_specs_;
  Panel* strip_ = nullptr;
  TabView* tabs_ = nullptr;
  std::vector<Button*> buttons_;
};

}  // namespace kestrin::ui
