// A vendor's security master (stocks.csv) and the codes of the markets'
// table in a day's folder: listing dates and total shares taken as given,
// what cannot be right refused with its file, line and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "service/DayFolder.h"

namespace kestrin::service {
namespace {

const std::string kBarsHead = "code,name,open,high,low,close,preclose,volume,amount,float_shares\n";

// A day of two stocks of 10^6 float shares, with the stocks.csv given.
std::filesystem::path Day(const test::TempFolder& root, const std::string& bars_rows,
                          const std::string& stocks) {
  const std::filesystem::path folder = root.path() / "2026-12-15";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "bars.csv", std::ios::binary) << kBarsHead << bars_rows;
  if (!stocks.empty()) std::ofstream(folder / "stocks.csv", std::ios::binary) << stocks;
  return folder;
}

const std::string kTwo =
    "600000,A,10,10,10,10,10,1000,10000,1000000\n920001,B,10,10,10,10,10,1000,10000,1000000\n";

TEST(StocksFile, ListingDatesAndTotalSharesAreTakenAsGiven) {
  test::TempFolder root;
  const TradingDay day =
      ReadTradingDay(Day(root, kTwo,
                         "code,total_shares,list_date\n600000,3000000,1999-11-10\n"
                         "920001,,2026-12-15\n000001,5e9,\n"));
  ASSERT_TRUE(day.listings);
  ASSERT_EQ(day.listings->size(), 3u);
  EXPECT_EQ(day.listings->at("600000").list_date, "1999-11-10");
  EXPECT_EQ(day.listings->at("600000").total_shares, 3e6);
  EXPECT_EQ(day.listings->at("920001").list_date, "2026-12-15");  // listed that day
  EXPECT_EQ(day.listings->at("920001").total_shares, std::nullopt);
  EXPECT_EQ(day.listings->at("000001").list_date, std::nullopt);  // trades not that day
  test::TempFolder without;
  EXPECT_FALSE(ReadTradingDay(Day(without, kTwo, "")).listings);
}

TEST(StocksFile, WhatCannotBeRightIsRefusedWithItsPlace) {
  const struct {
    const char* what;
    std::string bars, stocks, error;
  } cases[] = {
      {"a listing after the day it trades", kTwo,
       "code,list_date,total_shares\n600000,2026-12-16,3000000\n",
       "stocks.csv:2: list_date: after the day it trades (\"2026-12-16\")"},
      {"no date", kTwo, "code,list_date,total_shares\n600000,1999-13-01,3000000\n",
       "stocks.csv:2: list_date: not a date (YYYY-MM-DD) (\"1999-13-01\")"},
      {"fewer shares than the float", kTwo,
       "code,list_date,total_shares\n600000,1999-11-10,999999\n",
       "stocks.csv:2: total_shares: fewer than the day's float shares (\"999999\")"},
      {"a code twice", kTwo, "code,list_date,total_shares\n600000,,\n920001,,\n600000,,\n",
       "stocks.csv:4: code: the same code again this day"},
      {"a missing column", kTwo, "code,list_date\n600000,1999-11-10\n",
       "stocks.csv:1: no column \"total_shares\""},
      {"an index in the master", kTwo, "code,list_date,total_shares\n399001,,\n",
       "stocks.csv:2: code: not a share's code"},
      // The codes of the markets' table, in the bars too.
      {"an index among the bars", kTwo + "999999,SH,10,10,10,10,10,1,10,1\n", "",
       "bars.csv:4: code: not a share's code (six digits the markets' table knows) "
       "(\"999999\")"},
      {"a fund among the bars", "510300,ETF,1,1,1,1,1,1,1,1\n", "",
       "bars.csv:2: code: not a share's code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder root;
    try {
      ReadTradingDay(Day(root, c.bars, c.stocks));
      ADD_FAILURE() << "taken";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(StocksFile, EveryBoardOfTheMarketsTableIsTaken) {
  test::TempFolder root;
  std::string bars;
  for (const char* code :
       {"600000", "601000", "603000", "605000", "688000", "689009", "900901", "000001", "001000",
        "002000", "003000", "300000", "301000", "200002", "920001", "430001", "830001", "871000"}) {
    bars += std::string(code) + ",X,10,10,10,10,10,1000,10000,1000000\n";
  }
  EXPECT_EQ(ReadTradingDay(Day(root, bars, "")).bars.size(), 18u);
}

}  // namespace
}  // namespace kestrin::service
