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

void MainPage::OpenStrength() {
  pages_->strength.Embed("TBC");
  pages_->strength.Load();
  OpenPage(pages_->strength);
}

void MainPage::OpenTrend() {
  pages_->trend.Embed("TBC");
  pages_->trend.Load();
  OpenPage(pages_->trend);
}

void MainPage::OpenTurnover() {
  pages_->turnover.Embed("TBC");
  pages_->turnover.Load();
  OpenPage(pages_->turnover);
}

void MainPage::OpenGrowth() {
  pages_->growth.Embed("TBC");
  pages_->growth.Load();
  pages_->growth.PGC.TabIndex = 0;
  OpenPage(pages_->growth);
}

void MainPage::OpenSectors() {
  pages_->sectors.Kind = SectorKind::kIndustry;
  pages_->sectors.Embed("TBC");
  pages_->sectors.Load();
  pages_->sectors.PGC.TabIndex = 0;
  OpenPage(pages_->sectors);
}

void MainPage::OpenMainForce() {
  pages_->main_force.Embed("TBC");
  pages_->main_force.Load();
  pages_->main_force.PGC.TabIndex = 0;
  OpenPage(pages_->main_force);
}

void MainPage::OpenCapital() {
  pages_->capital.Embed("TBC");
  pages_->capital.Load();
  pages_->capital.PGC.TabIndex = 0;
  OpenPage(pages_->capital);
}

void MainPage::OpenWatchlist() {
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

void MainPage::OpenUpdate() {
  OpenPage(pages_->update);
}

void MainPage::ShowUpgrade() {
  OpenPage(pages_->upgrade);
}

void MainPage::AskToClose() {
  if (CloseQuery()) close_requested_ = true;
}

bool MainPage::CloseQuery() {
  return ui_.ShowMessage("提示", "是否要退出系统?", MessageButtons::kOkCancel) ==
         MessageAnswer::kOk;
}

void MainPage::ToggleGroup(int group) {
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
      {"tolBar_01Click", &MainPage::OpenStrength},
      {"tolBar_02Click", &MainPage::OpenTrend},
      {"tolBar_03Click", &MainPage::OpenTurnover},
      {"tolBar_10Click", &MainPage::OpenGrowth},
      {"tolBar_04Click", &MainPage::OpenSectors},
      {"tolBar_06Click", &MainPage::OpenMainForce},
      {"tolBar_05Click", &MainPage::OpenCapital},
      {"tolBar_07Click", &MainPage::OpenUpdate},
      {"tolBar_11Click", &MainPage::OpenWatchlist},
      {"OpenScreens", &MainPage::OpenScreens},
      {"tolBar_09Click", &MainPage::AskToClose},
      {"mbtn_0Click", &MainPage::ToggleAutoPickGroup},
      {"mbtn_1Click", &MainPage::ToggleHelpGroup},
      {"mbtn_2Click", &MainPage::ToggleLookupGroup},
      {"mmm_HelpHelpClick", &MainPage::ToggleHelpGroup},
  };
  for (const auto& [name, method] : operations) {
    d.AddOperation(std::string("frmMain.") + name, [this, method = method] { (this->*method)(); });
  }
}

}  // namespace kestrin
