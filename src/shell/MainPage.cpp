#include "shell/MainPage.h"

#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "pages/AllStockPage.h"
#include "pages/CapitalPage.h"
#include "pages/ChartPage.h"
#include "pages/GrowthPage.h"
#include "pages/MainForcePage.h"
#include "pages/SectorPage.h"
#include "pages/WatchlistPage.h"
#include "picking/ScreenPage.h"
#include "platform/UiHost.h"

namespace kestrin {

namespace {
constexpr std::string_view kStockTypeFile = layout::kStockTypeFileName;
}  // namespace

MainPage::MainPage(ProgramFolder& files, UiHost& ui)
    : Page("frmMain", "LumaroKestrin系统 V4.0.9.8"), files_(files), ui_(ui) {}

void MainPage::LoadCode() {
  if (LoadTable(files_, layout::kBandFileName, SG_CODE) == ReadResult::kAbsent) {
    return;
  }
  LoadTable(files_, kStockTypeFile, SG_TYPE);
}

void MainPage::LoadStockType() {
  LoadTable(files_, kStockTypeFile, SG_TYPE);
}

const StringGrid& MainPage::StockTypes() {
  return SG_TYPE;
}

void MainPage::OpenPage(Page& page) {
  page.Embed("TBC");
  page.Show();
  front_page_ = &page;
}

void MainPage::tolBar_01Click() {
  pages_->strength.Embed("TBC");
  pages_->strength.Load();
  OpenPage(pages_->strength);
}

void MainPage::tolBar_02Click() {
  pages_->trend.Embed("TBC");
  pages_->trend.Load();
  OpenPage(pages_->trend);
}

void MainPage::tolBar_03Click() {
  pages_->turnover.Embed("TBC");
  pages_->turnover.Load();
  OpenPage(pages_->turnover);
}

void MainPage::tolBar_10Click() {
  pages_->growth.Embed("TBC");
  pages_->growth.Load();
  pages_->growth.PGC.TabIndex = 0;
  OpenPage(pages_->growth);
}

void MainPage::tolBar_04Click() {
  pages_->sectors.Kind = SectorKind::kIndustry;
  pages_->sectors.Embed("TBC");
  pages_->sectors.Load();
  pages_->sectors.PGC.TabIndex = 0;
  OpenPage(pages_->sectors);
}

void MainPage::tolBar_06Click() {
  pages_->main_force.Embed("TBC");
  pages_->main_force.Load();
  pages_->main_force.PGC.TabIndex = 0;
  OpenPage(pages_->main_force);
}

void MainPage::tolBar_05Click() {
  pages_->capital.Embed("TBC");
  pages_->capital.Load();
  pages_->capital.PGC.TabIndex = 0;
  OpenPage(pages_->capital);
}

void MainPage::tolBar_11Click() {
  pages_->watchlist.Embed("TBC");
  pages_->watchlist.Load();
  OpenPage(pages_->watchlist);
}

void MainPage::OpenScreens() {
  pages_->screens.Embed("TBC");
  pages_->screens.Open();
  OpenPage(pages_->screens);
}

void MainPage::OpenChart(const StringGrid& grid, int row) {
  // From a chart, the way back stays the page the first chart came from.
  Page* from = front_page_ == &pages_->chart ? pages_->chart.From() : front_page_;
  if (!from || !pages_->chart.Open(grid, row, *from)) return;
  pages_->chart.Embed("TBC");
  OpenPage(pages_->chart);
}

void MainPage::ReturnTo(Page& page) {
  OpenPage(page);
}

void MainPage::tolBar_07Click() {
  OpenPage(pages_->update);
}

void MainPage::ShowUpgrade() {
  OpenPage(pages_->upgrade);
}

void MainPage::tolBar_09Click() {
  if (CloseQuery()) close_requested_ = true;
}

bool MainPage::CloseQuery() {
  return ui_.ShowMessage("提示", "是否要退出系统?", MessageButtons::kOkCancel) ==
         MessageAnswer::kOk;
}

void MainPage::NavigationClick(int group) {
  if (group < 0 || group > 2) return;
  if (GroupState[static_cast<size_t>(group)] == "展开") {
    GroupOpen = {false, false, false};
    GroupOpen[static_cast<size_t>(group)] = true;
    Page* pages[] = {&pages_->auto_pick, &pages_->help, &pages_->lookup};
    const char* hosts[] = {"TBC_1", "TBC_0", "gb_2"};
    pages[group]->Embed(hosts[group]);
    pages[group]->Show();
    GroupState[static_cast<size_t>(group)] = "隐藏";
  } else {
    GroupOpen = {false, false, false};
    GroupState[static_cast<size_t>(group)] = "展开";
  }
}

void MainPage::Publish(NameDirectory& d) {
  d.AddGrid("frmMain.SG_CODE", BindGrid(SG_CODE));
  d.AddGrid("frmMain.SG_TYPE", BindGrid(SG_TYPE));
  const std::pair<const char*, void (MainPage::*)()> operations[] = {
      {"LoadCode", &MainPage::LoadCode},
      {"LoadStockType", &MainPage::LoadStockType},
      {"tolBar_01Click", &MainPage::tolBar_01Click},
      {"tolBar_02Click", &MainPage::tolBar_02Click},
      {"tolBar_03Click", &MainPage::tolBar_03Click},
      {"tolBar_10Click", &MainPage::tolBar_10Click},
      {"tolBar_04Click", &MainPage::tolBar_04Click},
      {"tolBar_06Click", &MainPage::tolBar_06Click},
      {"tolBar_05Click", &MainPage::tolBar_05Click},
      {"tolBar_07Click", &MainPage::tolBar_07Click},
      {"tolBar_11Click", &MainPage::tolBar_11Click},
      {"OpenScreens", &MainPage::OpenScreens},
      {"tolBar_09Click", &MainPage::tolBar_09Click},
      {"mbtn_0Click", &MainPage::mbtn_0Click},
      {"mbtn_1Click", &MainPage::mbtn_1Click},
      {"mbtn_2Click", &MainPage::mbtn_2Click},
      {"mmm_HelpHelpClick", &MainPage::mmm_HelpHelpClick},
  };
  for (const auto& [name, method] : operations) {
    d.AddOperation(std::string("frmMain.") + name, [this, method = method] { (this->*method)(); });
  }
}

}  // namespace kestrin
