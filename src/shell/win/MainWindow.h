// The client's main window: menu, toolbar, navigation groups, the page area
// with the pages embedded in it, and the status bar.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/Client.h"
#include "shell/win/PageView.h"
#include "shell/win/StockMenu.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"
#include "ui/StatusBar.h"
#include "ui/Toolbar.h"

namespace kestrin {

struct ClientSettings {
  std::wstring service_host;  // the data service, port 80
  std::wstring home_page;     // the maker's web site
};
// Reads "config.ini" of the program folder; defaults where it has no value.
ClientSettings LoadSettings(const ProgramFolder& files);

class MainWindow : public ui::Window {
 public:
  // `toolkit`: the program's, which the window and all its children use.
  MainWindow(ui::Toolkit& toolkit, Client& client, const ClientSettings& settings);
  ~MainWindow() override;

  // Creates the window. A page's window is made when the page is first
  // embedded, or by BuildRemainingViews, in the client's order.
  void Build(const std::wstring& version);
  void BuildRemainingViews();
  // Shows the window covering the screen.
  void ShowCoveringScreen();
  // Brings every window in line with the models.
  void Sync() override;

  // Test hooks.
  PageView* FindView(const std::string& page) const;
  PageView* EnsureView(Page& page);
  ui::Toolbar& toolbar() { return toolbar_; }
  ui::Button& NavigationHeader(int group) { return *headers_[static_cast<size_t>(group)]; }
  const ui::StatusBar& status() const { return status_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // The window of a page, made from the client's member for that page; null
  // for a page without a window of its own.
  std::unique_ptr<PageView> MakeView(Page& page);
  void BuildMenu();
  void Layout();
  void PlacePages();
  HWND HostOf(const std::string& parent);
  ui::Panel& Body(size_t group);
  void SaveTable(const std::string& grid, const std::wstring& title);

  Client& client_;
  ClientSettings settings_;
  int left_width_ = 257;
  ui::Panel strip_, left_, page_area_;
  std::array<std::unique_ptr<ButtonModel>, 3> header_models_;
  std::array<std::unique_ptr<ui::Button>, 3> headers_;
  std::array<ui::Panel, 3> bodies_;  // gb_0 (holds TBC_1), gb_1 (holds TBC_0), gb_2
  ui::Splitter splitter_;
  ui::Toolbar toolbar_;
  ui::StatusBar status_;
  std::vector<std::unique_ptr<PageView>> views_;
  std::map<HWND, std::string> placed_;  // page window -> host it fills
  std::map<UINT, std::function<void()>> commands_;
  StockMenu stock_menu_;
  // The watchlist's entry in the first navigation group, under its page.
  ButtonModel watch_entry_model_{.caption = "自选股"};
  ui::Button watch_entry_;
  ButtonModel screen_entry_model_{.caption = "条件选股"};
  ui::Button screen_entry_;
  HMENU menu_ = nullptr;
};

}  // namespace kestrin
