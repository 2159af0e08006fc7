// The whole service on a simulated market: the vendor's day folders
// ingested, every table built, and the client's own pages reading the data
// folder as they read the service's: pages filled, picks made.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClientFixture.h"
#include "DataOutput.h"
#include "History.h"
#include "MarketSim.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/TextUtil.h"
#include "service/DayFolder.h"
#include "service/PinyinInitials.h"
#include "service/Tables.h"

namespace kestrin::service {
namespace {

TEST(EngineRoundTrip, TheClientReadsWhatTheEngineBuildsFromAMarket) {
  test::ClientFixture f;
  const auto market_folder = f.folder.path() / "market";
  std::filesystem::create_directories(market_folder);
  MarketOptions options;
  options.stocks = 80;
  options.days = 70;
  options.trades_days = 2;
  WriteMarket(market_folder.string(), options);
  std::vector<std::filesystem::path> days;
  for (const auto& entry : std::filesystem::directory_iterator(market_folder)) {
    days.push_back(entry.path());
  }
  std::sort(days.begin(), days.end());
  ASSERT_EQ(days.size(), 70u);

  History history(f.folder.path() / "history.db");
  for (const auto& day : days) history.Ingest(ReadTradingDay(day));
  const Market market = history.Load();
  EXPECT_EQ(market.date, days.back().filename().string());
  EXPECT_EQ(market.dates.size(), kDays);
  // Built into a folder of the engine's own, then taken into the client's.
  const auto built = f.folder.path() / "built";
  WriteDataFolder(BuildDataFolder(market, [](std::string_view name) { return Abbreviation(name); }),
                  built);
  for (const auto& entry : std::filesystem::directory_iterator(built)) {
    std::filesystem::copy_file(entry.path(), f.folder.path() / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  Client& client = f.Start();
  // The strength page: a row per stock traded on the last day, every value
  // a number or empty.
  const StringGrid& strength = client.strength.SG_1;
  EXPECT_GT(strength.RowCount(), 60);
  for (int r = 1; r < strength.RowCount(); ++r) {
    EXPECT_TRUE(IsStockCode(TrimView(strength.Cell(layout::kCodeCol, r))));
  }
  // The code list knows every stock by its abbreviation.
  EXPECT_GT(client.main.SG_CODE.RowCount(), strength.RowCount() - 1);
  EXPECT_FALSE(TrimView(client.main.SG_CODE.Cell(layout::kBandAbbreviation, 1)).empty());
  // The capital page's accumulation and the picks work on it.
  client.main.OpenCapital();
  client.capital.AccumulateTotals();
  EXPECT_GT(client.capital.SG_1.RowCount(), 60);
  client.auto_pick.RunShortPick();  // short-term
  EXPECT_FALSE(TrimView(client.auto_pick.SG_2.Cell(1, 1)).empty());
  client.auto_pick.RunMidPick();
  EXPECT_FALSE(TrimView(client.auto_pick.SG_3.Cell(1, 1)).empty());
  client.auto_pick.AnalyseHotSectors();  // hot sectors
  EXPECT_FALSE(TrimView(client.auto_pick.SG_1.Cell(1, 1)).empty());
  // The watchlist finds a stock's values in the files through their layout.
  const std::string code(TrimView(strength.Cell(layout::kCodeCol, 1)));
  EXPECT_TRUE(client.watchlist.AddStock(code));
  client.main.OpenWatchlist();
  EXPECT_EQ(TrimView(client.watchlist.SG_1.Cell(1, 1)), code);
  EXPECT_FALSE(TrimView(client.watchlist.SG_1.Cell(3, 1)).empty());  // its 5-day gain
}

}  // namespace
}  // namespace kestrin::service
