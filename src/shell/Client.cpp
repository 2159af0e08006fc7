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
      mid_pick(context.files, context.ui, main_force),
      auto_pick(context.files, context.ui,
                {.short_pick = short_pick,
                 .mid_pick = mid_pick,
                 .sectors = sectors,
                 .main_force = main_force}),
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
  upgrade.ConnectBack([this] { main.tolBar_07Click(); });
  short_pick.Connect({.capital = capital, .result = auto_pick.SG_2});
  for (Page* page : Pages()) page->Publish(directory_);
}

std::vector<Page*> Client::Pages() {
  return {&main,       &trend,    &capital,    &lookup,    &update, &strength,
          &turnover,   &sectors,  &main_force, &upgrade,   &help,   &growth,
          &short_pick, &mid_pick, &auto_pick,  &watchlist, &chart,  &screens};
}

void Client::Start() {
  // Before any data file is read.
  data_update_.UndoCutUpdate();
  main.tolBar_01Click();
  main.LoadCode();
}

}  // namespace kestrin
