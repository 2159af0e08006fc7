// The stocks of the simulated market and what happens to them over its days:
// every board of the code table (main boards, ChiNext, STAR, Beijing, B
// shares), names with the risk warning, new listings (without a price limit
// in their first 5 days), suspensions (one of them long), ex-rights days (a
// cash dividend, a bonus issue, both) and a stock joining a concept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleRandom.h"
#include "data/MarketCodes.h"

namespace kestrin {

struct MarketStock {
  std::string code;           // six digits
  std::string name;           // UTF-8, with ST or *ST for a risk warning
  int industry = 0;           // index into IndustrySectors()
  std::vector<int> concepts;  // indexes into ConceptSectors()
  codes::Board board = codes::Board::kMain;
  bool risk_warning = false;    // its name begins with ST or *ST
  int64_t first_price = 0;      // cents: the reference price of its first day
  int64_t float_shares = 0;     // on its first day
  int64_t total_shares = 0;     // on its first day, at least the float
  std::string list_date;        // YYYY-MM-DD, of a stock listed before the first day
  double volatility = 0;        // spread of its daily returns
  double drift = 0;             // mean of its daily returns
  double turnover = 0;          // the usual share of its float traded in a day
  double size = 0;              // its float's value, 0 (smallest) to 1 (largest)
  int listing_day = 0;          // the first day it trades
  std::vector<char> suspended;  // per day: no row that day
  // An ex-rights day: from `ex_day` on, each 10 shares are 10 + bonus_per_10
  // and `cash_per_10` cents were paid per 10 shares the day before.
  int ex_day = -1;
  int bonus_per_10 = 0;
  int64_t cash_per_10 = 0;

  // Its trading days since listing on the day (1 on its listing day), as
  // its price limit counts them; a stock listed before the first day has
  // traded for years.
  int64_t DaysListed(int day) const {
    return listing_day == 0 ? 1000 : static_cast<int64_t>(day - listing_day) + 1;
  }
  // Its daily price limit on the day, in percent (0: none).
  int LimitPercent(int day) const {
    return codes::LimitPercent(board, risk_warning, DaysListed(day));
  }
  // Its name on the day as the exchange shows it: N on the listing day, C
  // on the next four days of a ChiNext or STAR listing, XD (a dividend), XR
  // (a bonus issue) or DR (both) on the ex-rights day (UTF-8).
  std::string NameOn(int day) const;
};

struct MarketPlan {
  std::vector<MarketStock> stocks;  // in code order
  // On `join_day` the stock `join_stock` joins the concept `join_concept`
  // (no join when join_day < 0).
  int join_day = -1;
  size_t join_stock = 0;
  int join_concept = 0;

  // Whether the stock has a row on the day: listed and not suspended.
  bool Trades(size_t stock, int day) const {
    const MarketStock& s = stocks[stock];
    return day >= s.listing_day && !s.suspended[static_cast<size_t>(day)];
  }
  // Whether the sector memberships change on this day (the first day, a
  // day of new listings, the concept's new member).
  bool SectorsChange(int day) const;
  // Whether the security master changes on this day (the first day, a day
  // of new listings, an ex-rights day with a bonus issue).
  bool ListingsChange(int day) const;
};

MarketPlan MakeMarketPlan(int stocks, int days, Random& rng);

}  // namespace kestrin
