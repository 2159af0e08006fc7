// trades.csv added up into money flow, worked out by hand: each trade by
// itself, or by its active order's day total when the file names the
// orders; the fast and the general way agreeing to the last bit; and what
// is refused, with its line and field, either way.
#include "service/Trades.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "TempFolder.h"
#include "service/CsvReader.h"

namespace kestrin::service {
namespace {

const std::string kPlainHead = "code,time,price,volume,side\n";
const std::string kOrderHead = "code,time,price,volume,side,buy_order,sell_order\n";

// A trade's row; the order numbers when given.
std::string Row(const std::string& code, const std::string& price, const std::string& volume,
                char side, long buy = -1, long sell = -1) {
  std::string row = code + ",09:30:00," + price + "," + volume + "," + side;
  if (buy >= 0) row += "," + std::to_string(buy) + "," + std::to_string(sell);
  return row + "\n";
}

// A flow from its amounts, super-large first.
Flow Amounts(std::array<double, kOrderSizes> buy, std::array<double, kOrderSizes> sell) {
  Flow flow;
  flow.buy = buy;
  flow.sell = sell;
  return flow;
}

void ExpectSame(const std::map<std::string, Flow>& got, const std::map<std::string, Flow>& want,
                bool exactly) {
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [code, flow] : want) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(got.count(code));
    for (size_t size = 0; size < kOrderSizes; ++size) {
      if (exactly) {
        EXPECT_EQ(got.at(code).buy[size], flow.buy[size]) << "buy " << size;
        EXPECT_EQ(got.at(code).sell[size], flow.sell[size]) << "sell " << size;
      } else {
        EXPECT_NEAR(got.at(code).buy[size], flow.buy[size], 1e-6) << "buy " << size;
        EXPECT_NEAR(got.at(code).sell[size], flow.sell[size], 1e-6) << "sell " << size;
      }
    }
  }
}

// The file read the fast way and the general way: whether the fast way took
// it, and the general way's flows (none when it refused the file). Where
// the fast way took it, both agree to the last bit and on the classing.
struct BothWays {
  bool fast = false;
  std::optional<std::map<std::string, Flow>> flows;
  TradesClassing classing = TradesClassing::kByTrade;
  std::string refusal;
};

BothWays ReadBothWays(const std::filesystem::path& file) {
  BothWays both;
  TradesClassing fast_classing{};
  const auto fast = AddUpPlainTrades(file, &fast_classing);
  both.fast = fast.has_value();
  try {
    both.flows = AddUpTrades(file, TradesReading::kGeneral, &both.classing);
  } catch (const InputError& e) {
    both.refusal = e.what();
  }
  if (fast) {
    EXPECT_TRUE(both.flows) << "taken the fast way, refused the general way: " << both.refusal;
    if (both.flows) ExpectSame(*fast, *both.flows, true);
    EXPECT_EQ(fast_classing, both.classing);
  }
  return both;
}

// The same for a trades.csv holding the text.
BothWays ReadBothWaysOf(const std::string& text) {
  test::TempFolder root;
  const auto file = root.path() / "trades.csv";
  std::ofstream(file, std::ios::binary) << text;
  return ReadBothWays(file);
}

TEST(Trades, ClassedByTheirActiveOrderOrByThemselves) {
  // One buy order of 1.96 million yuan filled in 100 trades of 19,600
  // against 100 small sell orders; the same trades without order numbers.
  std::string split = kOrderHead, split_unnamed = kPlainHead;
  for (int k = 0; k < 100; ++k) {
    split += Row("600000", "19.60", "1000", 'B', 1, 101 + k);
    split_unnamed += Row("600000", "19.60", "1000", 'B');
  }
  // A sell order of 600,000 shares at 1 yuan (large by its amount,
  // super-large by its shares), in six trades of 100,000 shares (each
  // medium by its amount, large by its shares).
  std::string by_shares = kOrderHead, by_shares_unnamed = kPlainHead;
  for (int k = 0; k < 6; ++k) {
    by_shares += Row("600000", "1.00", "100000", 'S', 200 + k, 7);
    by_shares_unnamed += Row("600000", "1.00", "100000", 'S');
  }
  // Five small buy orders of 30,000 taking from one resting sell order of
  // 150,000: the passive order counts for nothing.
  std::string passive = kOrderHead;
  for (int k = 0; k < 5; ++k) passive += Row("600000", "10.00", "3000", 'B', 11 + k, 9);
  const struct {
    const char* name;
    std::string text;
    TradesClassing classing;
    std::map<std::string, Flow> flows;
  } cases[] = {
      {"a split buy order is super-large",
       split,
       TradesClassing::kByOrder,
       {{"600000", Amounts({1960000, 0, 0, 0}, {})}}},
      {"the same trades without orders are small",
       split_unnamed,
       TradesClassing::kByTrade,
       {{"600000", Amounts({0, 0, 0, 1960000}, {})}}},
      {"an order of 600,000 shares is super-large",
       by_shares,
       TradesClassing::kByOrder,
       {{"600000", Amounts({}, {600000, 0, 0, 0})}}},
      {"each trade of 100,000 shares is large",
       by_shares_unnamed,
       TradesClassing::kByTrade,
       {{"600000", Amounts({}, {0, 600000, 0, 0})}}},
      {"a passive order counts for nothing",
       passive,
       TradesClassing::kByOrder,
       {{"600000", Amounts({0, 0, 0, 150000}, {})}}},
      // By itself, a trade reaches a class by its amount or by its shares,
      // whichever is higher: 30,000 yuan in 30,000 shares is medium; 50,000
      // yuan in 100,000 shares large, in 500,000 super-large; 99,995 yuan in
      // 19,999 shares medium; 39,990 yuan in 1,000 small; 1,000,000 yuan
      // super-large. N counts for nothing.
      {"single trades by amount or shares",
       kPlainHead + Row("600000", "1.00", "30000", 'B') + Row("600000", "0.50", "100000", 'S') +
           Row("600000", "0.10", "500000", 'B') + Row("600000", "5", "19999", 'B') +
           Row("600000", "39.99", "1000", 'B') + Row("600000", "1000", "1000", 'S') +
           Row("600000", "1000", "1000", 'N'),
       TradesClassing::kByTrade,
       {{"600000", Amounts({50000, 0, 129995, 39990}, {1000000, 50000, 0, 0})}}},
      // An auction trade (N) of 20,000 adds to both orders' day totals: buy
      // order 1 (30,000 bought) reaches 50,000, medium; sell order 2 (10,000
      // sold) reaches 30,000, small. The N trade's amount counts nowhere.
      {"an N trade adds to the orders it names",
       kOrderHead + Row("600000", "10.00", "2000", 'N', 1, 2) +
           Row("600000", "10.00", "3000", 'B', 1, 3) + Row("600000", "10.00", "1000", 'S', 4, 2),
       TradesClassing::kByOrder,
       {{"600000", Amounts({0, 0, 30000, 0}, {0, 0, 0, 10000})}}},
      // Order 1 of one stock is not order 1 of the next: each 30,000, small.
      // A trade naming one order on both sides counts once in its total:
      // 25,000 and 10,000 make 35,000, small.
      {"order numbers are the stock's own",
       kOrderHead + Row("600000", "10.00", "3000", 'B', 1, 2) +
           Row("000001", "10.00", "3000", 'B', 1, 2) + Row("300750", "10.00", "2500", 'S', 5, 5) +
           Row("300750", "10.00", "1000", 'S', 6, 5),
       TradesClassing::kByOrder,
       {{"600000", Amounts({0, 0, 0, 30000}, {})},
        {"000001", Amounts({0, 0, 0, 30000}, {})},
        {"300750", Amounts({}, {0, 0, 0, 35000})}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BothWays both = ReadBothWaysOf(c.text);
    EXPECT_TRUE(both.fast);
    ASSERT_TRUE(both.flows) << both.refusal;
    EXPECT_EQ(both.classing, c.classing);
    ExpectSame(*both.flows, c.flows, false);
  }
}

// Every file the fast way takes, the general way reads to the same amounts;
// any other the fast way leaves to the general one, which takes it or says
// what is wrong.
TEST(Trades, TheFastWayTakesOnlyWhatTheGeneralWayReadsAlike) {
  const std::string& head = kPlainHead;
  const std::string& orders = kOrderHead;
  const struct {
    const char* name;
    std::string text;
    bool fast;     // taken the fast way
    bool general;  // taken the general way
  } cases[] = {
      {"plain", head + "600000,09:30:00,10.5,100,B\r\n600000,09:30:01,3,7,S\n", true, true},
      {"plain with orders", orders + "600000,t,10.5,100,B,1,2\r\n600000,t,3,7,S,0,1", true, true},
      {"order numbers of 19 digits and leading zeros",
       orders + "600000,t,10,100,B,9999999999999999999,007\n", true, true},
      {"an order number of 20 digits", orders + "600000,t,10,100,B,18446744073709551615,1\n", false,
       true},
      {"a blank before an order number", orders + "600000,t,10,100,B, 1,2\n", false, true},
      {"the order columns the other way round",
       "code,time,price,volume,side,sell_order,buy_order\n600000,t,10,100,B,1,2\n", false, true},
      {"rows without their orders", orders + "600000,t,10,100,B\n", false, false},
      {"orders without their columns", head + "600000,t,10,100,B,1,2\n", false, false},
      {"a quoted time", head + "600000,\"09:30:00\",10,100,B\n", false, true},
      {"a quote inside the time", head + "600000,t\"x,10,100,B\n600001,t,1,1,S\n", false, false},
      {"a blank before the price", head + "600000,t, 10,100,B\n", false, true},
      {"a price below a cent", head + "600000,t,0.001,100,B\n", false, false},
      {"a price at the bound", head + "600000,t,100000,100,B\n", false, false},
      {"a byte order mark", "\xEF\xBB\xBF" + head + "600000,t,10,100,B\n", false, true},
      {"a sixth field", head + "600000,t,10,100,1,B\n", false, false},
      {"a line of blanks", head + "600000,t,10,100,B\n  \n600000,t,10,100,S\n", false, true},
      {"a lone CR", head + "600000,t,10,100,B\r\r\n", false, true},
      {"a code that comes back", head + "600000,t,1,1,B\n000001,t,1,1,B\n600000,t,1,1,B\n", false,
       false},
      {"a time of 300 bytes", head + "600000," + std::string(300, 't') + ",10,100,B\n", false,
       true},
      {"a line longer than 64 KiB", head + "600000," + std::string(70000, 't') + ",10,100,B\n",
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BothWays both = ReadBothWaysOf(c.text);
    EXPECT_EQ(both.fast, c.fast);
    EXPECT_EQ(both.flows.has_value(), c.general) << both.refusal;
  }
}

// Many trades of three stocks, whose order numbers are dense, crowd the
// table's slots, or are large and far apart, with and without the order
// numbers: the fast way (the documented column order) and the general way
// (another order) agree to the last bit, and both add up as a plain sum per
// order would.
TEST(Trades, ManyOrdersAddUpAsAPlainSumPerOrderWould) {
  const char* prices[] = {"3.99", "10", "12.345", "0.07", "399.999", "1999.99", "7.1", "25"};
  const char* volumes[] = {"100", "10000", "2500", "1", "100.5", "35", "60000", "700000"};
  const char sides[] = {'B', 'S', 'N'};
  const std::string codes[] = {"600000", "000001", "300750"};
  const uint64_t kFar = 4000000000000000000;  // 19 digits
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "by order" : "by trade");
    std::string plain = named ? kOrderHead : kPlainHead;
    std::string other =
        std::string("side,volume,code,price,time") + (named ? ",sell_order,buy_order\n" : "\n");
    struct Totals {
      double amount = 0, shares = 0, bought = 0, sold = 0;
    };
    std::map<std::string, Flow> model;
    uint64_t random = 1;
    for (int stock = 0; stock < 3; ++stock) {
      std::map<uint64_t, Totals> orders;
      Flow& flow = model[codes[stock]];
      for (int k = 0; k < 6000; ++k) {
        random = random * 6364136223846793005u + 1442695040888963407u;
        const std::string price = prices[random >> 61], volume = volumes[(random >> 40) % 8];
        const char side = sides[(random >> 20) % 3];
        // Orders go on over a few trades; one trade in 17 names one order
        // on both sides.
        uint64_t buy = static_cast<uint64_t>(k / 3) + (random >> 50) % 2,
                 sell = 5000 + static_cast<uint64_t>(k / 2);
        if (k % 17 == 0) sell = buy;
        if (stock == 1) buy <<= 20, sell <<= 20;                             // the same low bits
        if (stock == 2) buy = kFar + buy * 7919, sell = kFar + sell * 7919;  // large, far apart
        const std::string b = std::to_string(buy), s = std::to_string(sell);
        plain += codes[stock] + ",09:30:00," + price + "," + volume + "," + side +
                 (named ? "," + b + "," + s : "") + (k % 5 ? "\n" : "\r\n");
        other += std::string(1, side) + "," + volume + "," + codes[stock] + "," + price +
                 ",09:30:00" + (named ? "," + s + "," + b : "") + "\n";
        const double shares = std::stod(volume), amount = std::stod(price) * shares;
        if (!named) {
          if (side != 'N') (side == 'B' ? flow.buy : flow.sell)[SizeOf(amount, shares)] += amount;
          continue;
        }
        for (const uint64_t number : {buy, sell}) {
          orders[number].amount += amount;
          orders[number].shares += shares;
          if (sell == buy) break;
        }
        if (side == 'B') orders[buy].bought += amount;
        if (side == 'S') orders[sell].sold += amount;
      }
      for (const auto& [number, order] : orders) {
        flow.buy[SizeOf(order.amount, order.shares)] += order.bought;
        flow.sell[SizeOf(order.amount, order.shares)] += order.sold;
      }
    }
    test::TempFolder root;
    std::ofstream(root.path() / "plain.csv", std::ios::binary) << plain;
    std::ofstream(root.path() / "other.csv", std::ios::binary) << other;
    const BothWays fast = ReadBothWays(root.path() / "plain.csv");
    const BothWays general = ReadBothWays(root.path() / "other.csv");
    EXPECT_TRUE(fast.fast);
    EXPECT_FALSE(general.fast);
    ASSERT_TRUE(fast.flows && general.flows);
    ExpectSame(*fast.flows, *general.flows, true);
    EXPECT_EQ(general.classing, named ? TradesClassing::kByOrder : TradesClassing::kByTrade);
    // As the plain sums, but for the order of the additions.
    ASSERT_EQ(general.flows->size(), model.size());
    for (const auto& [code, flow] : model) {
      SCOPED_TRACE(code);
      for (size_t size = 0; size < kOrderSizes; ++size) {
        EXPECT_NEAR(general.flows->at(code).buy[size], flow.buy[size], 1e-9 * flow.buy[size]);
        EXPECT_NEAR(general.flows->at(code).sell[size], flow.sell[size], 1e-9 * flow.sell[size]);
      }
    }
  }
}

TEST(Trades, RefusesWhatIsMalformedAndSaysWhere) {
  const struct {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"a code that comes back",
       kPlainHead + Row("600000", "1", "1", 'B') + Row("000001", "1", "1", 'S') +
           Row("600000", "1", "1", 'B'),
       "trades.csv:4: code: the code again after another one (a code's rows come together) "
       "(\"600000\")"},
      {"a code that comes back, with orders",
       kOrderHead + Row("600000", "1", "1", 'B', 1, 2) + Row("000001", "1", "1", 'S', 1, 2) +
           Row("000002", "1", "1", 'S', 1, 2) + Row("000001", "1", "1", 'S', 1, 2),
       "trades.csv:5: code: the code again after another one"},
      {"a negative order number", kOrderHead + "600000,t,1,1,B,-1,2\n",
       "trades.csv:2: buy_order: not an order number (a whole number from 0 to "
       "18446744073709551615) (\"-1\")"},
      {"an order number with a point", kOrderHead + "600000,t,1,1,N,1,2.0\n",
       "trades.csv:2: sell_order: not an order number"},
      {"an order number beyond 64 bits", kOrderHead + "600000,t,1,1,S,18446744073709551616,2\n",
       "trades.csv:2: buy_order: not an order number"},
      {"an empty order number",
       kOrderHead + Row("600000", "1", "1", 'B', 1, 2) + "600000,t,1,1,S,3,\n",
       "trades.csv:3: sell_order: not an order number"},
      {"an order number that is a word", kOrderHead + "600000,t,1,1,S,x1,2\n",
       "trades.csv:2: buy_order: not an order number (a whole number from 0 to "
       "18446744073709551615) (\"x1\")"},
      {"a buy order without a sell order",
       "code,time,price,volume,side,buy_order\n600000,t,1,1,B,1\n",
       "trades.csv:1: no column \"sell_order\""},
      {"a side of another word", kOrderHead + "600000,t,1,1,X,1,2\n",
       "trades.csv:2: side: neither B, S nor N (\"X\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder root;
    const auto file = root.path() / "trades.csv";
    std::ofstream(file, std::ios::binary) << c.text;
    const BothWays both = ReadBothWays(file);
    EXPECT_FALSE(both.fast);
    EXPECT_FALSE(both.flows);
    EXPECT_NE(both.refusal.find(c.error), std::string::npos) << both.refusal;
    // The fast way first, as a day's folder is read: refused alike.
    try {
      AddUpTrades(file);
      ADD_FAILURE() << "taken";
    } catch (const InputError& e) {
      EXPECT_EQ(e.what(), both.refusal);
    }
  }
}

}  // namespace
}  // namespace kestrin::service
