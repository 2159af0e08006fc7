// Page buttons, double-click sorts and picks on a full-market data set, each
// against reading the bytes of the files it reads, once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "analysis/ScreenFields.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/ProgramFolder.h"
#include "data/TextUtil.h"
#include "data/Watchlist.h"
#include "shell/Client.h"

using namespace kestrin;
using namespace kestrin::bench;

namespace {

int g_runs = 5;
std::filesystem::path g_folder;
std::string g_only;  // measures only the operations whose name holds it

// Reading the bytes of the files.
double ReadFiles(const std::vector<std::string_view>& files) {
  size_t sink = 0;
  const double ms = BestMs(g_runs + 1, [&] {
    for (std::string_view file : files) sink += ReadFileBytes((g_folder / file).string()).size();
  });
  if (sink == 1) std::puts("");
  return ms;
}

// Times `op` after `prepare` (not timed) puts the pages into their state.
void Measure(const std::string& name, const std::function<void()>& prepare,
             const std::function<void()>& op, const std::vector<std::string_view>& files,
             double target = 10) {
  if (name.find(g_only) == std::string::npos) return;
  double best = 1e300;
  for (int k = 0; k < g_runs; ++k) {
    prepare();
    best = std::min(best, BestMs(1, op));
  }
  Report(name, best, ReadFiles(files), target);
}

void SelectColumn(StringGrid& grid, int col) {
  grid.SelectedColumn = col;
  grid.SortAscending = false;
}

}  // namespace

constexpr char kUsage[] =
    "usage: bench_pages [--quick] [--only TEXT] [--runs N]\n"
    "  --quick      a small data set, one run\n"
    "  --only TEXT  only the operations whose name holds TEXT\n"
    "  --runs N     the best of N runs (5, or 1 with --quick)\n";

int main(int argc, char** argv) {
  bool quick = false;
  int runs = 0;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const bool has_value = k + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--only" && has_value) {
      g_only = argv[++k];
    } else if (arg == "--runs" && has_value) {
      runs = std::atoi(argv[++k]);
      if (runs < 1) runs = -1;
    } else {
      runs = -1;
    }
    if (runs < 0) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  g_runs = runs > 0 ? runs : quick ? 1 : 5;
  g_folder = BenchmarkFolder(quick);
  std::printf(
      "page benchmarks (%s data set), best of %d runs; baseline: reading the bytes of\n"
      "the files the operation reads (for operations that read none: the page's file)\n",
      quick ? "small" : "full-market", g_runs);
  const auto services = MakeSystemUpdateServices();
  ClientContext context(g_folder, *services);
  Client client(context);
  client.Start();
  MainPage& m = client.main;
  auto nothing = [] {};

  Measure("strength: open (tolBar_01Click)", nothing, [&] { m.OpenStrength(); },
          {layout::kStrengthFile.name});
  Measure(
      "strength: double-click sort, column 5",
      [&] {
        m.OpenStrength();
        SelectColumn(client.strength.SG_1, 5);
      },
      [&] { client.strength.SG_1DblClick(); }, {layout::kStrengthFile.name});
  Measure("capital: open (tolBar_05Click)", nothing, [&] { m.OpenCapital(); },
          {layout::kCapitalFile.name});
  Measure(
      "capital: accumulate (btnLJClick)", [&] { client.capital.Load(); },
      [&] { client.capital.AccumulateTotals(); }, {layout::kCapitalFile.name});
  Measure(
      "capital: ratio (btnZJClick)", [&] { client.capital.Load(); },
      [&] { client.capital.ShowCapitalRatios(); },
      {layout::kLineListFileName, layout::kCapitalFile.name});
  Measure("capital: top-100 comparison (btnZSClick)", nothing,
          [&] { client.capital.CompareTopHundredGains(); }, {layout::kStrengthFile.name});
  Measure(
      "capital: double-click sort, column 7",
      [&] {
        client.capital.Load();
        SelectColumn(client.capital.SG_1, 7);
      },
      [&] { client.capital.SG_1DblClick(); }, {layout::kCapitalFile.name});
  Measure("main force: open (tolBar_06Click)", nothing, [&] { m.OpenMainForce(); },
          {layout::kMainForceFile.name});
  Measure(
      "main force: accumulate (btnLJClick)", [&] { client.main_force.Load(); },
      [&] { client.main_force.AccumulateTotals(); }, {layout::kMainForceFile.name});
  Measure(
      "main force: ratio (btnZJClick)", [&] { client.main_force.Load(); },
      [&] { client.main_force.ShowCapitalRatios(); },
      {layout::kLineListFileName, layout::kMainForceFile.name});
  Measure("main force: top-100 comparison (btnZSClick)", nothing,
          [&] { client.main_force.CompareTopHundredGains(); }, {layout::kStrengthFile.name});
  Measure("growth: open (tolBar_10Click)", nothing, [&] { m.OpenGrowth(); },
          {layout::kGrowthFile.name});
  Measure(
      "growth: accumulate (btnLJClick)", [&] { client.growth.Load(); },
      [&] { client.growth.AccumulateTotals(); }, {layout::kGrowthFile.name});
  Measure("growth: top-100 capital (btnZSClick)", nothing,
          [&] { client.growth.CompareTopHundredCapital(); }, {layout::kCapitalFile.name});
  Measure(
      "growth: double-click sort, column 9",
      [&] {
        client.growth.Load();
        SelectColumn(client.growth.SG_1, 9);
      },
      [&] { client.growth.SG_1DblClick(); }, {layout::kGrowthFile.name});
  Measure("sectors: open (tolBar_04Click)", nothing, [&] { m.OpenSectors(); },
          {layout::kIndustryFile.name});
  Measure(
      "sectors: member gains (btnZJClick)", [&] { client.sectors.SelectedSectorRow = 2; },
      [&] { client.sectors.ShowMemberGains(); }, {layout::kStrengthFile.name});
  Measure(
      "sectors: member capital (btnZSClick)", [&] { client.sectors.SelectedSectorRow = 2; },
      [&] { client.sectors.ShowMemberCapital(); }, {layout::kCapitalFile.name});
  Measure("short-term pick", nothing, [&] { client.auto_pick.RunShortPick(); },
          {layout::kGrowthFile.name, layout::kCapitalFile.name, layout::kLineListFileName});
  Measure("mid-term pick", nothing, [&] { client.auto_pick.RunMidPick(); },
          {layout::kGrowthFile.name, layout::kMainForceFile.name, layout::kLineListFileName});
  Measure("hot-sector analysis", nothing, [&] { client.auto_pick.AnalyseHotSectors(); },
          {layout::kIndustryFile.name, layout::kTurnoverFile.name});

  // The client's own pages. A watchlist of 50 stocks spread over the market.
  Watchlist fifty;
  const StringGrid& codes = client.main.SG_CODE;
  for (int r = 1; r < codes.RowCount() && fifty.Size() < 50;
       r += std::max(1, codes.RowCount() / 50)) {
    fifty.Add(TrimView(codes.Cell(0, r)));
  }
  SaveWatchlist(context.files, fifty, LoadWatchlist(context.files));
  Measure(
      "watchlist: open, 50 stocks (tolBar_11Click)", nothing, [&] { m.OpenWatchlist(); },
      {"watchlist.ini", layout::kStrengthFile.name, layout::kTurnoverFile.name,
       layout::kGrowthFile.name, layout::kCapitalFile.name, layout::kMainForceFile.name},
      3);
  std::filesystem::remove(context.files.File(kWatchlistFile));
  const std::string code = fifty.Codes().empty() ? "000001" : fifty.Codes().back();
  Measure(
      "chart: open one stock (its series and scales)", nothing,
      [&] { client.chart.OpenCode(code); },
      {layout::kCapitalFile.name, layout::kMainForceFile.name, layout::kGrowthFile.name,
       layout::kStrengthFile.name},
      2);
  // The user's own screen: five conditions over four files, on the whole
  // market; and the field list against reading the tables' header rows.
  Measure(
      "screen: five conditions over four files (btnRunClick)",
      [&] {
        client.screens.Open();
        client.screens.SetText(
            "5日涨幅% > 0; 20日涨幅% > -5; 换手率% 介于 1 10; 主力5日 > 0; 超大单5日 > 0");
      },
      [&] { client.screens.RunConditions(); },
      {layout::kBandFileName, layout::kStrengthFile.name, layout::kTurnoverFile.name,
       layout::kMainForceFile.name, layout::kCapitalFile.name},
      2);
  if (std::string("screen: the field list").find(g_only) != std::string::npos) {
    size_t sink = 0;
    const double heads = BestMs(g_runs * 10, [&] {
      for (const layout::TableFile* file : layout::kTableFiles) {
        const auto head = ReadTableHead(context.files, file->name, file->header_rows);
        if (head) sink += head->records.size();
      }
    });
    const double fields =
        BestMs(g_runs * 10, [&] { sink += ReadScreenFields(context.files).fields.size(); });
    if (sink == 1) std::puts("");
    Report("screen: the field list (against reading the header rows)", fields, heads, 1);
  }
  return 0;
}
