// The client's pages, created once in the client's fixed order. The client
// hands each page the pages it works with; nothing else connects them, so
// any number of clients can live side by side.
#pragma once

#include <vector>

#include "models/ClientContext.h"
#include "models/NameDirectory.h"
#include "pages/CapitalPage.h"
#include "pages/ChartPage.h"
#include "pages/GrowthPage.h"
#include "pages/MainForcePage.h"
#include "pages/SectorPage.h"
#include "pages/StrengthPage.h"
#include "pages/TrendPage.h"
#include "pages/TurnoverPage.h"
#include "pages/WatchlistPage.h"
#include "picking/AutoPickPage.h"
#include "picking/MidPickPage.h"
#include "picking/ScreenPage.h"
#include "picking/ShortPickPage.h"
#include "shell/HelpPage.h"
#include "shell/LookupPage.h"
#include "shell/MainPage.h"
#include "update/DataUpdate.h"
#include "update/UpdatePage.h"
#include "update/UpgradePage.h"

namespace kestrin {

class Client {
 public:
  // Creates every page, in order, on the context the program made, and
  // connects them.
  explicit Client(ClientContext& context);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // What the client does once its windows exist: opens the strength page and
  // loads the code list and the stock-type table.
  void Start();

  NameDirectory& Directory() { return directory_; }
  ClientContext& Context() { return context_; }
  // The pages in creation order.
  std::vector<Page*> Pages();

  // Members are constructed in this order, the client's creation order; the
  // script name of each page is in its comment.
 private:
  ClientContext& context_;
  DataUpdate data_update_;  // what the update page and the upgrade window share

 public:
  MainPage main;             // frmMain
  TrendPage trend;           // frmZouShi
  CapitalPage capital;       // frmZiJin
  LookupPage lookup;         // frmMagic
  UpdatePage update;         // frmXiaZai
  StrengthPage strength;     // frmQiangRuo
  TurnoverPage turnover;     // frmChengJiao
  SectorPage sectors;        // frmBanKuai
  MainForcePage main_force;  // frmZhuLi
  UpgradePage upgrade;       // frmXiaZaiExec
  HelpPage help;             // frmHelp
  GrowthPage growth;         // frmZengShi
  ShortPickPage short_pick;  // frmAns_6
  MidPickPage mid_pick;      // frmAns_7
  AutoPickPage auto_pick;    // frmAns_0
  WatchlistPage watchlist;   // frmZiXuan
  ChartPage chart;           // frmTuBiao
  ScreenPage screens;        // frmTiaoJian

 private:
  // What the picks and the hot-sector analysis ask of the pages: each page
  // does its own steps and shows their result, as it does for the user.
  const StringGrid& RankMainForceForPick();  // the main-force page ranked for the mid-term pick
  const StringGrid& RunMidPick();            // the main-force page loaded, then the pick
  const StringGrid& ShowIndustries();        // the sector page on the industry sectors

  NameDirectory directory_;
};

}  // namespace kestrin
