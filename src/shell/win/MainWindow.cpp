#include "shell/win/MainWindow.h"

#include <commdlg.h>

#include <functional>
#include <utility>

#include "data/Csv.h"
#include "data/ProgramFolder.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/LateBinding_win32.h"
#include "shell/win/AnalysisViews.h"
#include "shell/win/AutoPickView.h"
#include "shell/win/ChartView.h"
#include "shell/win/HelpView.h"
#include "shell/win/LookupView.h"
#include "shell/win/ScreenView.h"
#include "shell/win/ToolbarPictures.h"
#include "shell/win/UpdateView.h"
#include "shell/win/UpgradeView.h"
#include "shell/win/WatchlistView.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {
constexpr int kMenuFirstId = 100;
constexpr int kStrip = 18;
constexpr int kToolbar = 60;
constexpr int kStatus = 21;
constexpr int kHeader = 31;
constexpr int kSplitter = 2;

// The page commands of the toolbar and the menus, in their order. A divider
// follows a command in the toolbar and in its menu where `divider_after`.
struct PageCommand {
  const wchar_t* caption;       // on the toolbar
  const wchar_t* menu_caption;  // in its menu
  bool system_menu;             // in "系统" rather than "系统功能"
  Picture picture;
  void (MainPage::*handler)();
  bool divider_after;
};

const PageCommand kPageCommands[] = {
    {L"强弱分析", L"强弱分析", false, Picture::kStrength, &MainPage::OpenStrength, false},
    {L"成交对比", L"成交对比", false, Picture::kTurnover, &MainPage::OpenTurnover, false},
    {L"近期走势", L"近期走势", false, Picture::kTrend, &MainPage::OpenTrend, true},
    {L" 增势系数 ", L"增势系数", false, Picture::kGrowth, &MainPage::OpenGrowth, false},
    {L"板块动向", L"板块动向", false, Picture::kSectors, &MainPage::OpenSectors, false},
    {L"资金流向", L"资金流向", false, Picture::kMainForce, &MainPage::OpenMainForce, false},
    {L"资金分解", L"资金分解", false, Picture::kCapital, &MainPage::OpenCapital, true},
    {L"自选股", L"自选股", false, Picture::kWatchlist, &MainPage::OpenWatchlist, true},
    {L"更新数据", L"更新数据", false, Picture::kUpdate, &MainPage::OpenUpdate, false},
    {L"      退出      ", L"退    出", true, Picture::kExit, &MainPage::AskToClose, false},
};

}  // namespace

ClientSettings LoadSettings(const ProgramFolder& files) {
  const std::filesystem::path config = files.File("config.ini");
  ClientSettings settings;
  settings.service_host = GbkToWide(ReadIniValue(config, "Service", "Host", "data.lumaro.cn"));
  settings.home_page = GbkToWide(ReadIniValue(config, "Site", "HomePage", "http://www.lumaro.cn"));
  return settings;
}

MainWindow::MainWindow(ui::Toolkit& toolkit, Client& client, const ClientSettings& settings)
    : client_(client),
      settings_(settings),
      stock_menu_(client.watchlist,
                  [this](const StringGrid& grid, int row) { client_.main.OpenChart(grid, row); }) {
  UseToolkit(toolkit);
}

MainWindow::~MainWindow() = default;

void MainWindow::Build(const std::wstring& version) {
  Window::Create(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                 GbkToWide(client_.main.Caption).c_str());
  // The window has the size it is shown at before its controls are made:
  // they are laid out once, not again when it appears.
  SetWindowPos(hwnd_, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
               SWP_NOZORDER | SWP_NOACTIVATE);
  BuildMenu();
  strip_.Create(hwnd_, {.colour = ui::theme::kWindow});
  left_.Create(hwnd_, {.colour = ui::theme::kWindow});
  const char* captions[] = {"自动选股", "使用帮助", "导航精灵"};
  for (int g = 0; g < 3; ++g) {
    header_models_[static_cast<size_t>(g)] =
        std::make_unique<ButtonModel>(ButtonModel{captions[g]});
    headers_[static_cast<size_t>(g)] = std::make_unique<ui::Button>();
    headers_[static_cast<size_t>(g)]->Create(
        left_.hwnd(), {.model = header_models_[static_cast<size_t>(g)].get(),
                       .on_click = [this, g] { client_.main.ToggleGroup(g); },
                       .hand_cursor = true});
  }
  splitter_.Create(hwnd_, {.on_drag = [this](int x) {
                     left_width_ = std::clamp(MulDiv(x, 96, Dpi()), 120, 600);
                     Layout();
                   }});
  std::vector<ui::Toolbar::Item> tools;
  for (const PageCommand& command : kPageCommands) {
    tools.push_back(
        {command.caption,
         [picture = command.picture](HDC dc, const RECT& box) { DrawPicture(picture, dc, box); },
         [this, handler = command.handler] { (client_.main.*handler)(); }, command.divider_after});
  }
  toolbar_.Create(hwnd_, {.items = std::move(tools)});
  page_area_.Create(hwnd_, {.colour = ui::theme::kWindow});

  // The status bar texts are set once, now.
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t date[64] = L"", time[64] = L"";
  GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 64, nullptr);
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, time, 64);
  status_.Create(hwnd_, {.panels = {{105, L"Lumaro"},
                                    {144, L"Kestrin系统v" + version},
                                    {104, L""},
                                    {104, L"登陆时间"},
                                    {128, std::wstring(date) + L" " + time},
                                    {288, L"官方网站 " + settings_.home_page}}});

  Layout();
}

PageView* MainWindow::EnsureView(Page& page) {
  if (PageView* view = FindView(page.Name)) return view;
  std::unique_ptr<PageView> view = MakeView(page);
  if (!view) return nullptr;  // a page without a window of its own
  view->Build(page_area_.hwnd());
  view->Show(false);
  views_.push_back(std::move(view));
  return views_.back().get();
}

std::unique_ptr<PageView> MainWindow::MakeView(Page& page) {
  NameDirectory& d = client_.Directory();
  StockMenu& menu = stock_menu_;
  Client& c = client_;
  // Each page with a window of its own, and how its window is made.
  const std::pair<Page*, std::function<std::unique_ptr<PageView>()>> makers[] = {
      {&c.strength, [&] { return MakeAllStockView(c.strength, d, menu); }},
      {&c.trend, [&] { return MakeAllStockView(c.trend, d, menu); }},
      {&c.turnover, [&] { return MakeAllStockView(c.turnover, d, menu); }},
      {&c.capital, [&] { return MakeCapitalFlowView(c.capital, d, menu); }},
      {&c.main_force, [&] { return MakeCapitalFlowView(c.main_force, d, menu); }},
      {&c.growth, [&] { return MakeGrowthView(c.growth, d, menu); }},
      {&c.sectors, [&] { return MakeSectorView(c.sectors, d, menu); }},
      {&c.auto_pick, [&] { return MakeAutoPickView(c.auto_pick, d, menu); }},
      {&c.watchlist, [&] { return MakeWatchlistView(c.watchlist, d, menu); }},
      {&c.screens, [&] { return MakeScreenView(c.screens, d, menu); }},
      {&c.chart, [&] { return MakeChartView(c.chart); }},
      {&c.lookup, [&] { return MakeLookupView(c.lookup); }},
      {&c.help, [&] { return MakeHelpView(c.help); }},
      {&c.update, [&] { return MakeUpdateView(c.update); }},
      {&c.upgrade, [&] { return MakeUpgradeView(c.upgrade); }},
  };
  for (const auto& [owner, make] : makers) {
    if (owner == &page) return make();
  }
  return nullptr;
}

void MainWindow::BuildRemainingViews() {
  for (Page* page : client_.Pages()) EnsureView(*page);
}

void MainWindow::BuildMenu() {
  menu_ = CreateMenu();
  UINT next = kMenuFirstId;
  auto add = [&](HMENU menu, const wchar_t* text, std::function<void()> command) {
    const UINT id = next++;
    commands_[id] = std::move(command);
    AppendMenuW(menu, MF_STRING, id, text);
  };
  HMENU system = CreatePopupMenu();
  HMENU functions = CreatePopupMenu();
  for (const PageCommand& command : kPageCommands) {
    HMENU menu = command.system_menu ? system : functions;
    add(menu, command.menu_caption,
        [this, handler = command.handler] { (client_.main.*handler)(); });
    if (command.divider_after) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(system), L"系统");
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(functions), L"系统功能");

  // Saving a table as a CSV file that spreadsheet programs open.
  HMENU save = CreatePopupMenu();
  auto save_entry = [&](HMENU menu, const wchar_t* text, const char* grid, const wchar_t* title) {
    add(menu, text, [this, grid, title] { SaveTable(grid, title); });
  };
  save_entry(save, L"强弱分析", "frmQiangRuo.SG_1", L"强弱分析");
  save_entry(save, L"近期走势", "frmZouShi.SG_1", L"近期走势");
  save_entry(save, L"成交对比", "frmChengJiao.SG_1", L"成交对比");
  HMENU sectors = CreatePopupMenu();
  save_entry(sectors, L"一", "frmBanKuai.SG_1", L"板块动向");
  save_entry(sectors, L"二", "frmBanKuai.SG_2", L"板块分类涨幅");
  save_entry(sectors, L"三", "frmBanKuai.SG_3", L"板块分类资金");
  AppendMenuW(save, MF_POPUP, reinterpret_cast<UINT_PTR>(sectors), L"板块");
  HMENU capital = CreatePopupMenu();
  save_entry(capital, L"一", "frmZiJin.SG_1", L"资金分析");
  save_entry(capital, L"二", "frmZiJin.SG_2", L"资金对比涨势");
  AppendMenuW(save, MF_POPUP, reinterpret_cast<UINT_PTR>(capital), L"资金分析");
  HMENU main_force = CreatePopupMenu();
  save_entry(main_force, L"一", "frmZhuLi.SG_1", L"主力追踪");
  save_entry(main_force, L"二", "frmZhuLi.SG_2", L"主力对比涨势");
  AppendMenuW(save, MF_POPUP, reinterpret_cast<UINT_PTR>(main_force), L"主力追踪");
  save_entry(save, L"自选股", "frmZiXuan.SG_1", L"自选股");
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(save), L"保存数据");

  HMENU help = CreatePopupMenu();
  add(help, L"帮助", [this] { client_.main.ToggleHelpGroup(); });
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"帮助");
  SetMenu(hwnd_, menu_);
}

void MainWindow::SaveTable(const std::string& grid_name, const std::wstring& title) {
  GridBinding* binding = client_.Directory().FindGrid(grid_name);
  if (!binding || !binding->grid) return;
  wchar_t file[MAX_PATH];
  lstrcpynW(file, (title + L".csv").c_str(), MAX_PATH);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwnd_;
  ofn.lpstrFilter = L"CSV 文件 (*.csv)\0*.csv\0所有文件 (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = L"csv";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  // The file dialogs' library loads when a table is first saved, not at start.
  if (!LATE(L"comdlg32.dll", GetSaveFileNameW)(&ofn)) return;
  // For spreadsheets: a cell that would read as a formula is written as text.
  const bool ok = ReplaceWholeFile(std::filesystem::path(file), SpreadsheetFile(*binding->grid));
  MessageBoxW(hwnd_, ok ? L"数据已保存。" : L"无法写入这个文件，数据没有保存。", L"提示信息",
              MB_OK | MB_ICONINFORMATION);
}

void MainWindow::ShowCoveringScreen() {
  // Laid out and synced while still hidden (cheaper than with every change
  // shown), then shown at once.
  Sync();
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
               SWP_SHOWWINDOW);
}

PageView* MainWindow::FindView(const std::string& page) const {
  for (const auto& view : views_) {
    if (view->page().Name == page) return view.get();
  }
  return nullptr;
}

ui::Panel& MainWindow::Body(size_t group) {
  // Made when the group first opens: the client starts with all closed.
  ui::Panel& body = bodies_[group];
  if (!body.hwnd()) {
    body.Create(left_.hwnd(), {.colour = ui::theme::kPanel});
    body.Show(false);
    if (group == 0) {
      watch_entry_.Create(body.hwnd(), {.model = &watch_entry_model_,
                                        .on_click = [this] { client_.main.OpenWatchlist(); }});
      screen_entry_.Create(body.hwnd(), {.model = &screen_entry_model_,
                                         .on_click = [this] { client_.main.OpenScreens(); }});
    }
  }
  return body;
}

HWND MainWindow::HostOf(const std::string& parent) {
  if (parent == "TBC") return page_area_.hwnd();
  if (parent == "TBC_1") return Body(0).hwnd();
  if (parent == "TBC_0") return Body(1).hwnd();
  if (parent == "gb_2") return Body(2).hwnd();
  return nullptr;
}

void MainWindow::PlacePages() {
  const Page* front = client_.main.FrontPage();
  for (Page* embedded : client_.Pages()) {
    if (HostOf(embedded->Parent)) EnsureView(*embedded);
  }
  for (const auto& view : views_) {
    const Page& page = view->page();
    HWND host = HostOf(page.Parent);
    if (!host) continue;
    if (placed_[view->hwnd()] != page.Parent) {
      // A view is made in the page area: it moves only to another host.
      if (GetParent(view->hwnd()) != host) SetParent(view->hwnd(), host);
      placed_[view->hwnd()] = page.Parent;
    }
    RECT area;
    GetClientRect(host, &area);
    if (page.Parent == "TBC_1") {
      // The watchlist's entry and the screens' under it take the foot of
      // the automatic-picking group.
      const int entry = Scale(34);
      area.bottom = std::max(0L, area.bottom - 2 * entry);
      watch_entry_.SetBounds(Scale(8), area.bottom + Scale(4), std::max(0L, area.right - Scale(16)),
                             Scale(26));
      screen_entry_.SetBounds(Scale(8), area.bottom + entry + Scale(4),
                              std::max(0L, area.right - Scale(16)), Scale(26));
    }
    view->SetBounds(0, 0, area.right, area.bottom);
    // In the page area only the front page shows; the others wait behind it.
    const bool shown = page.Visible && (page.Parent != "TBC" || &page == front);
    view->Show(shown);
  }
}

void MainWindow::Layout() {
  if (!hwnd_) return;
  const RECT client = ClientRect();
  const int strip = Scale(kStrip), status = Scale(kStatus), header = Scale(kHeader);
  strip_.SetBounds(0, 0, client.right, strip);
  const int top = strip, bottom = client.bottom - status;
  const int left = Scale(left_width_);
  left_.SetBounds(0, top, left, bottom - top);
  splitter_.SetBounds(left, top, Scale(kSplitter), bottom - top);
  const int right = left + Scale(kSplitter);
  toolbar_.SetBounds(right, top, client.right - right, Scale(kToolbar));
  page_area_.SetBounds(right, top + Scale(kToolbar), client.right - right,
                       bottom - top - Scale(kToolbar));
  status_.SetBounds(0, bottom, client.right, status);

  // The navigation groups stacked from the top: header, then its body when open.
  const int area = bottom - top;
  int y = 0;
  for (int g = 0; g < 3; ++g) {
    const size_t k = static_cast<size_t>(g);
    headers_[k]->SetBounds(0, y, left, header);
    y += header;
    if (client_.main.GroupOpen[k]) {
      const int height = g < 2 ? std::max(0, area - 3 * header - Scale(20)) : std::max(0, area - y);
      Body(k).SetBounds(0, y, left, height);
      y += height;
    }
  }
  PlacePages();
}

void MainWindow::Sync() {
  if (!hwnd_) return;
  for (int g = 0; g < 3; ++g) {
    const size_t k = static_cast<size_t>(g);
    const bool open = client_.main.GroupOpen[k];
    if (open || bodies_[k].hwnd()) Body(k).Show(open);
    // The header shows its state: the next click opens ("展开") or closes.
    header_models_[k]->caption = std::string(g == 0   ? "自动选股"
                                             : g == 1 ? "使用帮助"
                                                      : "导航精灵") +
                                 (client_.main.GroupState[k] == "展开" ? "  ▼" : "  ▲");
    headers_[k]->Sync();
  }
  Layout();
  for (const auto& view : views_) {
    if (view->IsShown()) view->Sync();
  }
  if (client_.main.CloseRequested()) DestroyWindow(hwnd_);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND: {
      const auto it = commands_.find(LOWORD(wparam));
      if (lparam == 0 && it != commands_.end()) {
        RunHandler(it->second);
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      // Every way of closing asks first.
      RunHandler([this] { client_.main.AskToClose(); });
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Sync();
      return 0;
    }
    default:
      break;
  }
  return Window::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin
