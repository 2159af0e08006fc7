#include "shell/Client.h"

namespace kestrin {

Client::Client(ClientContext& context)
    : context_(context),
      data_update_(context.files, context.ui, context.services),
      main(context.files, context.ui),
      trend(context.files),
      capital(context.files, context.ui),
      lookup(context.ui),
      update(data_update_),
      strength(context.files),
      turnover(context.files),
      sectors(context.files, [this]() -> const StringGrid& { return main.StockTypes(); }),
      main_force(context.files),
      upgrade(data_update_),
      growth(context.files),
      short_pick(context.files, context.ui),
      mid_pick(context.files, context.ui,
               [this]() -> const StringGrid& { return RankMainForceForPick(); }),
      auto_pick(context.files, context.ui,
                {.short_pick = [this] { short_pick.RunPick(); },
                 .mid_pick = [this]() -> const StringGrid& { return RunMidPick(); },
                 .picks_running = [this] { return short_pick.Running() || mid_pick.Running(); },
                 .industries = [this]() -> const StringGrid& { return ShowIndustries(); },
                 .show_members =
                     [this](int row) {
                       sectors.SelectedSectorRow = row;
                       sectors.ShowHotMemberTurnover();
                     },
                 .stock_types = [this]() -> const StringGrid& { return main.StockTypes(); }},
                sectors.MemberTables()),
      watchlist(context.files, context.ui, [this]() -> const StringGrid& { return main.SG_CODE; }),
      chart(context.files, [this]() -> const StringGrid& { return main.SG_CODE; }),
      screens(context.files) {
  // Pages that work with pages created after them are connected now.
  main.Connect({.strength = strength,
                .trend = trend,
                .turnover = turnover,
                .growth = growth,
                .sectors = sectors,
                .main_force = main_force,
                .capital = capital,
                .update = update,
                .upgrade = upgrade,
                .auto_pick = auto_pick,
                .help = help,
                .lookup = lookup,
                .watchlist = watchlist,
                .chart = chart,
                .screens = screens});
  lookup.Connect({.codes = main.SG_CODE,
                  .tables = {&strength.SG_1, &turnover.SG_1, &trend.SG_1, &growth.SG_1,
                             &capital.SG_1, &main_force.SG_1}});
  update.ConnectUpgrade([this] { main.ShowUpgrade(); });
  chart.ConnectBack([this](Page& page) { main.ReturnTo(page); });
  upgrade.ConnectBack([this] { main.OpenUpdate(); });
  short_pick.Connect({.load_capital = [this]() -> const StringGrid& {
                        capital.Load();
                        context_.ui.ProcessMessages();
                        return capital.SG_1;
                      },
                      .result = auto_pick.SG_2});
  for (Page* page : Pages()) page->Publish(directory_);
}

std::vector<Page*> Client::Pages() {
  return {&main,       &trend,    &capital,    &lookup,    &update, &strength,
          &turnover,   &sectors,  &main_force, &upgrade,   &help,   &growth,
          &short_pick, &mid_pick, &auto_pick,  &watchlist, &chart,  &screens};
}

const StringGrid& Client::RankMainForceForPick() {
  // The page's own steps, each shown before the next.
  main_force.AccumulateTotals();
  context_.ui.ProcessMessages();
  main_force.ShowCapitalRatios();
  context_.ui.ProcessMessages();
  main_force.SG_1.SelectedColumn = 7;
  main_force.SG_1.SortAscending = true;
  main_force.SG_1DblClick();
  context_.ui.ProcessMessages();
  return main_force.SG_1;
}

const StringGrid& Client::RunMidPick() {
  // The pick works on the main-force table as the page holds it: the page is
  // loaded first, so that the pick sees the folder's current data.
  main_force.Load();
  mid_pick.RunPick();
  return mid_pick.SG_1;
}

const StringGrid& Client::ShowIndustries() {
  sectors.Kind = SectorKind::kIndustry;
  try {
    sectors.Load();
  } catch (const std::exception&) {
    // The analysis goes on with the table as it was.
  }
  context_.ui.ProcessMessages();
  return sectors.SG_1;
}

void Client::Start() {
  // Before any data file is read.
  data_update_.UndoCutUpdate();
  main.OpenStrength();
  main.LoadCode();
}

}  // namespace kestrin
