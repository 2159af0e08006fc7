// A day's trades.csv added up into each stock's eight money-flow amounts
// (the README's "Input" describes the file). Anything malformed is an
// InputError naming the file, the line and the field.
//
// The file's columns: code, time, price, volume (shares), side (B the
// buyer's order was the active one, S the seller's, N neither), and, when
// the vendor gives them, buy_order and sell_order: the numbers of the two
// orders the trade filled, whole numbers from 0 to 18446744073709551615 (a
// number names one order of the stock that day). The rows of one code come
// together; a code that comes back after another is refused.
//
// How a trade is classed:
// - without order numbers, by itself: its amount (price × volume) and its
//   shares;
// - with them, by its active order (the buy order for B, the sell order for
//   S): that order's day total. An order's day total is the sum of the
//   amount and of the shares of every trade of that stock and day that
//   names it, as buy order or as sell order (a trade naming it in both
//   counts once). So a large order filled in many small trades is large.
// N trades count for nothing either way (they still add to the totals of
// the orders they name).
//
// Costs: one pass over the file; memory in the number of stocks, and with
// order numbers in the number of one stock's orders (the totals of each,
// never its trades), cleared when the code changes.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "service/Market.h"

namespace kestrin::service {

// The bounds of the classes: an order (or a trade) reaching either of a
// class's bounds, in yuan or in shares, is of that class or a higher one.
inline constexpr double kSuperLargeYuan = 1000000, kSuperLargeShares = 500000;
inline constexpr double kLargeYuan = 200000, kLargeShares = 100000;
inline constexpr double kMediumYuan = 40000, kMediumShares = 20000;

// The class of an order's day total, or of a single trade: whichever of its
// amount (yuan) and its shares reaches the higher class. Super-large from
// 1,000,000 yuan or 500,000 shares; large from 200,000 yuan or 100,000
// shares; medium from 40,000 yuan or 20,000 shares; small below those.
inline OrderSize SizeOf(double amount, double shares) {
  const int by_amount =
      (amount >= kMediumYuan) + (amount >= kLargeYuan) + (amount >= kSuperLargeYuan);
  const int by_shares =
      (shares >= kMediumShares) + (shares >= kLargeShares) + (shares >= kSuperLargeShares);
  return static_cast<OrderSize>(kSmall - std::max(by_amount, by_shares));
}

// How the trades of a file were classed: each by itself (the file has no
// order numbers) or by its active order's day total.
enum class TradesClassing { kByTrade, kByOrder };

// How trades.csv is read: the fast way when every row has a plain form
// (the general way otherwise), or only the general way.
enum class TradesReading { kFastWhenPlain, kGeneral };

// Adds up trades.csv into each stock's eight amounts, reading it row by
// row, and says in `classing` (when given) how its trades were classed.
// The two ways give the same amounts, to the last bit, wherever the fast
// way takes a file.
std::map<std::string, Flow> AddUpTrades(const std::filesystem::path& file,
                                        TradesReading reading = TradesReading::kFastWhenPlain,
                                        TradesClassing* classing = nullptr);
// The fast way alone: none at a row not of a plain form or one the general
// way refuses (or a file that cannot be read); the general way then says
// what is wrong. The plain forms: a header
// "code,time,price,volume,side" or "code,time,price,volume,side,buy_order,
// sell_order", then rows of those fields, without quotes or blanks, the
// prices and volumes plain decimals, the order numbers plain digits.
std::optional<std::map<std::string, Flow>> AddUpPlainTrades(const std::filesystem::path& file,
                                                            TradesClassing* classing = nullptr);

}  // namespace kestrin::service
