// A simulated market's trading days in the form data vendors deliver them:
// the input of the data service's engine, for running and testing it without
// a vendor.
#pragma once

#include <cstdint>
#include <string>

namespace kestrin {

struct MarketOptions {
  int stocks = 60;
  int days = 30;                    // trading days
  int trades_days = 3;              // the last days, with trades instead of money flow
  uint64_t seed = 20101;            // same options, same bytes
  std::string from = "2026-09-01";  // the first day (or the trading day after it)
};

// Writes one folder per trading day, named YYYY-MM-DD, into `folder` (which
// must exist), each with UTF-8 CSV files with a header row:
//   bars.csv       code,name,open,high,low,close,preclose,volume,amount,float_shares
//                  a row per stock traded that day;
//   moneyflow.csv  code,buy_elg,sell_elg,buy_lg,sell_lg,buy_md,sell_md,buy_sm,sell_sm
//                  the amounts by order size, each side adding up to the amount;
//   trades.csv     code,time,price,volume,side, on the last `trades_days`
//                  days instead of moneyflow.csv;
//   sectors.csv    code,kind,sector (kind 行业 or 概念), on the first day
//                  and on each day the memberships change;
//   stocks.csv     code,list_date,total_shares, on the first day and on
//                  each day of new listings or of a bonus issue.
// The days are the exchanges' trading days (TradingCalendar.h).
// Prices, amounts in yuan with two decimals; volumes and float shares in
// shares. A day folder's other files of these names are removed. Throws
// std::runtime_error when a file cannot be written.
void WriteMarket(const std::string& folder, const MarketOptions& options);

}  // namespace kestrin
