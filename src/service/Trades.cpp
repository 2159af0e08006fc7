#include "service/Trades.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/TextUtil.h"
#include "service/CsvReader.h"
#include "service/DayFolder.h"

namespace kestrin::service {

namespace {

// Where a trade's amount goes: bought (B), sold (S) or nowhere (N).
enum Side { kBought, kSold, kNowhere };

// One stock's orders of the day, by number: each one's day total (the
// amount and the shares of every trade naming it) and what it bought or
// sold as the active side, kept in the order of their first trade. An
// open-addressing table (linear probing, at most half full) finds them;
// it is kept from stock to stock, and each slot carries the stamp of the
// stock it was filled for, so that clearing costs nothing per slot and
// nothing is allocated once the table has grown to the largest stock.
class OrderTotals {
 public:
  OrderTotals() { Resize(size_t{1} << 12); }

  // A trade of `amount` yuan and `shares` that filled these two orders.
  void Add(uint64_t buy_order, uint64_t sell_order, double amount, double shares, Side side) {
    Order& buy = Find(buy_order);
    buy.amount += amount;
    buy.shares += shares;
    if (side == kBought) buy.bought += amount;
    if (sell_order == buy_order) {  // counted once
      if (side == kSold) buy.sold += amount;
      return;
    }
    Order& sell = Find(sell_order);  // `buy` may have moved
    sell.amount += amount;
    sell.shares += shares;
    if (side == kSold) sell.sold += amount;
  }

  // Each order's active amounts into the flow, by the class of its day
  // total; then the table is empty for the next stock.
  void AddUpInto(Flow& flow) {
    for (const Order& order : orders_) {
      const OrderSize size = SizeOf(order.amount, order.shares);
      flow.buy[size] += order.bought;
      flow.sell[size] += order.sold;
    }
    orders_.clear();
    if (++stamp_ == 0) {  // every stamp used: the slots are emptied once
      for (Slot& slot : slots_) slot.stamp = 0;
      stamp_ = 1;
    }
  }

 private:
  struct Order {
    uint64_t number;
    double amount, shares;  // the day total
    double bought, sold;    // as the active side
  };
  struct Slot {
    uint64_t number;
    uint32_t stamp;  // empty unless it is stamp_
    uint32_t order;  // in orders_
  };

  Order& Find(uint64_t number) {
    for (size_t at = Home(number);; at = (at + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[at];
      if (slot.stamp == stamp_) {
        if (slot.number == number) return orders_[slot.order];
        continue;
      }
      if (2 * (orders_.size() + 1) > slots_.size()) {
        Resize(2 * slots_.size());
        return Find(number);
      }
      if (orders_.size() >= UINT32_MAX) throw std::length_error("more orders than a day can hold");
      slot = {number, stamp_, static_cast<uint32_t>(orders_.size())};
      orders_.push_back({number, 0, 0, 0, 0});
      return orders_.back();
    }
  }

  // Fibonacci hashing: the high bits of the number times 2^64 / φ.
  size_t Home(uint64_t number) const {
    return static_cast<size_t>((number * 0x9E3779B97F4A7C15u) >> shift_);
  }

  // A table of `slots` slots (a power of two) holding the orders kept.
  void Resize(size_t slots) {
    slots_.assign(slots, Slot{0, 0, 0});
    shift_ = 64;
    for (size_t k = slots; k > 1; k >>= 1) --shift_;
    stamp_ = 1;
    for (size_t k = 0; k < orders_.size(); ++k) {
      size_t at = Home(orders_[k].number);
      while (slots_[at].stamp == stamp_) at = (at + 1) & (slots - 1);
      slots_[at] = {orders_[k].number, stamp_, static_cast<uint32_t>(k)};
    }
  }

  std::vector<Order> orders_;
  std::vector<Slot> slots_;
  int shift_ = 64;
  uint32_t stamp_ = 1;
};

double AtLeastZero(const CsvReader& csv, size_t column) {
  const double value = csv.Number(column);
  if (value < 0) csv.Fail(column, "negative");
  return value;
}

double Price(const CsvReader& csv, size_t column) {
  const double value = csv.Number(column);
  if (!IsPrice(value)) csv.Fail(column, "a price must be at least 0.01 and below 100000");
  return value;
}

uint64_t OrderNumber(const CsvReader& csv, size_t column) {
  uint64_t number = 0;
  if (!ParseWholeNumber(TrimView(csv.Field(column)), number)) {
    csv.Fail(column, "not an order number (a whole number from 0 to 18446744073709551615)");
  }
  return number;
}

constexpr char kCameBack[] = "the code again after another one (a code's rows come together)";

// The fast way through a trades file in a plain form: a documented header,
// then rows "dddddd,time,price,volume,side" or
// "dddddd,time,price,volume,side,buy_order,sell_order" with plain decimals,
// plain order numbers and no quotes. It reads the file in large pieces and
// parses each row in place; false, with nothing to keep, at the first row
// of another form or one the general way refuses (the file is then read
// the general way, which says what is wrong where).
class PlainTrades {
 public:
  explicit PlainTrades(std::map<std::string, Flow>& flows) : flows_(flows) {}

  bool Read(const std::filesystem::path& file, TradesClassing& classing) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                             std::fclose);
    if (!in) return false;
    // Not zeroed: only what was read is looked at.
    const std::unique_ptr<char[]> buffer(new char[kPiece + kLongest]);
    size_t kept = 0;
    bool header = true, sound = true;
    for (;;) {
      const size_t got = std::fread(buffer.get() + kept, 1, kPiece, in.get());
      if (got == 0 && std::ferror(in.get())) return false;  // the general way says so
      const size_t end = kept + got;
      const bool last = got == 0;
      size_t at = 0;
      while (sound) {
        const auto* newline =
            static_cast<const char*>(std::memchr(buffer.get() + at, '\n', end - at));
        if (!newline && !(last && at < end)) break;
        const size_t stop = newline ? static_cast<size_t>(newline - buffer.get()) : end;
        std::string_view line(buffer.get() + at, stop - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        sound = header ? Header(line) : line.empty() || Row(line);
        header = false;
        at = newline ? stop + 1 : end;
      }
      if (!sound || last) break;
      kept = end - at;
      if (kept > kLongest) {  // a line longer than any plain row
        sound = false;
        break;
      }
      std::memmove(buffer.get(), buffer.get() + at, kept);
    }
    if (!sound || header) return false;
    if (by_order_ && flow_) orders_.AddUpInto(*flow_);
    classing = by_order_ ? TradesClassing::kByOrder : TradesClassing::kByTrade;
    return true;
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 20;
  static constexpr size_t kLongest = 256;

  bool Header(std::string_view line) {
    by_order_ = line == "code,time,price,volume,side,buy_order,sell_order";
    return by_order_ || line == "code,time,price,volume,side";
  }

  // A plain decimal from `at` up to the next comma: digits, a point and up
  // to six more. Moves `at` past the comma; false for anything else.
  static bool Decimal(const char*& at, const char* end, double& value) {
    static constexpr double kTens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    const char* p = at;
    for (; p < end && *p != ','; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - '0';
      if (digit < 10) {
        digits = digits * 10 + digit;
        ++count;
        decimals += point;
      } else if (*p == '.' && !point && count > 0) {
        point = true;
      } else {
        return false;
      }
    }
    if (p == end || count == 0 || count > 15 || decimals > 7 || (point && decimals == 0)) {
      return false;
    }
    // Exact over an exact power of ten: rounded as the general reading does
    // (a whole number needs no division).
    value = decimals ? static_cast<double>(digits) / kTens[decimals] : static_cast<double>(digits);
    at = p + 1;
    return true;
  }

  // Plain digits from `at` up to `stop` (a comma, or the line's end): up to
  // 19 of them, which any uint64_t holds. Moves `at` past the stop.
  static bool Digits(const char*& at, const char* end, char stop, uint64_t& value) {
    uint64_t number = 0;
    const char* p = at;
    for (; p < end; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - '0';
      if (digit >= 10) break;
      number = number * 10 + digit;
    }
    const bool stopped = stop ? p < end && *p == stop : p == end;
    if (!stopped || p == at || p - at > 19) return false;
    value = number;
    at = p + 1;
    return true;
  }

  // The next code's rows begin: the last one's orders are added up, and a
  // code seen before is the general way's to refuse.
  bool NextStock(std::string_view code) {
    if (!IsStockCode(code)) return false;
    if (by_order_ && flow_) orders_.AddUpInto(*flow_);
    const auto [at, added] = flows_.try_emplace(std::string(code));
    if (!added) return false;
    last_code_.assign(code);
    flow_ = &at->second;
    return true;
  }

  bool Row(std::string_view line) {
    if (line.size() < 14 || line[6] != ',') return false;
    // A quote anywhere (the time's field included, which is not parsed
    // here) is for the general reading to judge.
    if (line.find('"') != std::string_view::npos) return false;
    const std::string_view code = line.substr(0, 6);
    if ((!flow_ || code != last_code_) && !NextStock(code)) return false;
    const char* end = line.data() + line.size();
    const char* at = static_cast<const char*>(std::memchr(line.data() + 7, ',', line.size() - 7));
    if (!at) return false;
    ++at;
    double price = 0, volume = 0;
    if (!Decimal(at, end, price) || !Decimal(at, end, volume) || !IsPrice(price) || at == end) {
      return false;
    }
    const char how = *at++;
    const Side side = how == 'B' ? kBought : how == 'S' ? kSold : kNowhere;
    if (side == kNowhere && how != 'N') return false;
    const double amount = price * volume;
    if (by_order_) {
      uint64_t buy = 0, sell = 0;
      if (at == end || *at++ != ',' || !Digits(at, end, ',', buy) || !Digits(at, end, 0, sell)) {
        return false;
      }
      orders_.Add(buy, sell, amount, volume, side);
      return true;
    }
    if (at != end) return false;
    // Where the amount goes, without a branch for each: bought, sold, or
    // (N) nowhere; by its size.
    double* targets[] = {flow_->buy.data(), flow_->sell.data(), ignored_.data()};
    targets[side][SizeOf(amount, volume)] += amount;
    return true;
  }

  std::array<double, kOrderSizes> ignored_{};
  std::map<std::string, Flow>& flows_;
  std::string last_code_;
  Flow* flow_ = nullptr;
  bool by_order_ = false;
  OrderTotals orders_;
};

}  // namespace

std::optional<std::map<std::string, Flow>> AddUpPlainTrades(const std::filesystem::path& file,
                                                            TradesClassing* classing) {
  std::map<std::string, Flow> flows;
  TradesClassing how = TradesClassing::kByTrade;
  if (!PlainTrades(flows).Read(file, how)) return std::nullopt;
  if (classing) *classing = how;
  return flows;
}

std::map<std::string, Flow> AddUpTrades(const std::filesystem::path& file, TradesReading reading,
                                        TradesClassing* classing) {
  if (reading == TradesReading::kFastWhenPlain) {
    if (auto flows = AddUpPlainTrades(file, classing)) return std::move(*flows);
  }
  CsvReader csv(file);
  const size_t code = csv.Column("code"), price = csv.Column("price"),
               volume = csv.Column("volume"), side = csv.Column("side");
  // Both order numbers or neither.
  const bool by_order = csv.Names("buy_order") || csv.Names("sell_order");
  const size_t buy_order = by_order ? csv.Column("buy_order") : 0,
               sell_order = by_order ? csv.Column("sell_order") : 0;
  std::map<std::string, Flow> flows;
  std::string last_code;
  Flow* flow = nullptr;
  OrderTotals orders;
  while (csv.Next()) {
    const std::string_view stock = TrimView(csv.Field(code));
    if (!flow || stock != last_code) {
      if (!IsStockCode(stock)) csv.Fail(code, "not a stock code of six digits");
      if (by_order && flow) orders.AddUpInto(*flow);
      const auto [at, added] = flows.try_emplace(std::string(stock));
      if (!added) csv.Fail(code, kCameBack);
      last_code = stock;
      flow = &at->second;
    }
    const double paid = Price(csv, price);
    const double shares = AtLeastZero(csv, volume);
    const double amount = paid * shares;
    const std::string_view how = TrimView(csv.Field(side));
    const Side where = how == "B" ? kBought : how == "S" ? kSold : kNowhere;
    if (where == kNowhere && how != "N") csv.Fail(side, "neither B, S nor N");
    if (by_order) {
      const uint64_t buy = OrderNumber(csv, buy_order);
      orders.Add(buy, OrderNumber(csv, sell_order), amount, shares, where);
    } else if (where != kNowhere) {
      (where == kBought ? flow->buy : flow->sell)[SizeOf(amount, shares)] += amount;
    }
  }
  if (by_order && flow) orders.AddUpInto(*flow);
  if (classing) *classing = by_order ? TradesClassing::kByOrder : TradesClassing::kByTrade;
  return flows;
}

}  // namespace kestrin::service
