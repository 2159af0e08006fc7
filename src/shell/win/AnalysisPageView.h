// The window of an analysis page: an optional strip of buttons at the top
// and a tab set of grids below.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/win/PageView.h"
#include "shell/win/StockMenu.h"
#include "ui/Panel.h"
#include "ui/TabView.h"

namespace kestrin {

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
  };
  AnalysisPageView(Page& page, TabSet& tabs, std::vector<ButtonSpec> buttons,
                   std::vector<TabSpec> grids, StockMenu& menu)
      : PageView(page),
        menu_(menu),
        tabs_model_(tabs),
        button_specs_(std::move(buttons)),
        tab_specs_(std::move(grids)) {}
  void Build(HWND parent) override;

 protected:
  void Layout() override;

 private:
  StockMenu& menu_;
  TabSet& tabs_model_;
  std::vector<ButtonSpec> button_specs_;
  std::vector<TabSpec> tab_specs_;
  ui::Panel* strip_ = nullptr;
  ui::TabView* tabs_ = nullptr;
  std::vector<ui::Button*> buttons_;
};

}  // namespace kestrin
