#include "service/Trades.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/TextUtil.h"
#include "service/CsvReader.h"
#include "service/DayFolder.h"
#include "service/VendorFields.h"

namespace kestrin::service {

namespace {

// Where a trade's amount goes: bought (B), sold (S) or nowhere (N).
enum Side { kBought, kSold, kNowhere };

// One stock's orders of the day, by number: each one's day total (the
// amount and the shares of every trade naming it) and what it bought or
// sold as the active side, in an open-addressing table (linear probing, at
// most half full) with the list of their slots in the order of their first
// trade. The slot an order tries first is its number's low bits, so that
// orders numbered close together (an exchange numbers them as they come)
// sit close together; should a stock's numbers crowd some slots, the table
// is laid out anew by a multiplicative hash of the numbers. The table is
// kept from stock to stock: each slot carries the stamp of the stock it
// was filled for, and the totals are zeroed as they are added up, so that
// a slot taken anew holds zeros and nothing is allocated once the table
// has grown to the largest stock. Finding an order and taking a slot for a
// new one are the same steps, without a branch between them.
class OrderTotals {
 public:
  // A trade of `amount` yuan and `shares` that filled these two orders.
  void Add(uint64_t buy_order, uint64_t sell_order, double amount, double shares, Side side) {
    if (count_ + 2 > limit_) {  // room for two new orders
      Layout(slots_.empty() ? kFirstSlots : 2 * slots_.size());
    }
    // The side as amounts, without a branch on it.
    const double bought = side == kBought ? amount : 0.0, sold = side == kSold ? amount : 0.0;
    Order& buy = Find(buy_order);
    buy.amount += amount;
    buy.shares += shares;
    buy.bought += bought;
    if (sell_order == buy_order) {  // counted once
      buy.sold += sold;
      return;
    }
    Order& sell = Find(sell_order);
    sell.amount += amount;
    sell.shares += shares;
    sell.sold += sold;
  }

  // Each order's active amounts into the flow, by the class of its day
  // total, in the order of their first trade; then the table is empty for
  // the next stock.
  void AddUpInto(Flow& flow) {
    for (size_t k = 0; k < count_; ++k) {
      Order& order = slots_[first_[k]];
      const OrderSize size = SizeOf(order.amount, order.shares);
      flow.buy[size] += order.bought;
      flow.sell[size] += order.sold;
      order.amount = order.shares = order.bought = order.sold = 0;
    }
    count_ = 0;
    if (++stamp_ == 0) {  // every stamp used: the slots are emptied once
      for (Order& order : slots_) order.stamp = 0;
      stamp_ = 1;
    }
  }

 private:
  struct Order {
    uint64_t number;
    uint64_t stamp;         // an empty slot unless it is stamp_
    double amount, shares;  // the day total
    double bought, sold;    // as the active side
  };

  static constexpr size_t kFirstSlots = size_t{1} << 12;
  // A probe this long or longer finds the slots crowded.
  static constexpr size_t kCrowded = 64;

  // The order of a number, in a slot taken for it when it is new (room was
  // made before).
  Order& Find(uint64_t number) {
    size_t at = Home(number), probes = 0;
    while (HoldsAnother(slots_[at], number)) {
      at = (at + 1) & mask_;
      ++probes;
    }
    if (probes >= kCrowded && !scattered_) [[unlikely]] {
      scattered_ = true;
      Layout(mask_ + 1);
      return Find(number);
    }
    Order& order = slots_[at];
    const bool fresh = order.stamp != stamp_;
    first_[count_] = static_cast<uint32_t>(at);  // kept only when fresh
    count_ += fresh;
    order.number = number;
    order.stamp = stamp_;
    return order;
  }

  // Whether a slot holds another order of the stock: both tests made,
  // without a branch between them.
  bool HoldsAnother(const Order& slot, uint64_t number) const {
    return static_cast<int>(slot.stamp == stamp_) & static_cast<int>(slot.number != number);
  }

  // The slot an order tries first: its number's low bits, or, once the
  // table is scattered, the high bits of the number times 2^64 / φ.
  size_t Home(uint64_t number) const {
    if (scattered_) return static_cast<size_t>((number * 0x9E3779B97F4A7C15u) >> shift_);
    return static_cast<size_t>(number) & mask_;
  }

  // `slots` slots (a power of two), holding the stock's orders so far.
  void Layout(size_t slots) {
    if (slots / 2 > UINT32_MAX) throw std::length_error("more orders than a day can hold");
    std::vector<Order> kept(slots, Order{});
    kept.swap(slots_);
    mask_ = slots - 1;
    limit_ = slots / 2;
    shift_ = 64 - std::countr_zero(slots);
    first_.resize(limit_ + 1);
    for (size_t k = 0; k < count_; ++k) {
      const Order& order = kept[first_[k]];
      size_t at = Home(order.number);
      while (slots_[at].stamp == stamp_) at = (at + 1) & mask_;
      slots_[at] = order;
      first_[k] = static_cast<uint32_t>(at);
    }
  }

  std::vector<Order> slots_;
  std::vector<uint32_t> first_;  // the orders' slots, in the order of their first trade
  size_t count_ = 0;             // orders in first_
  size_t mask_ = 0, limit_ = 0;  // slots_.size() - 1, and the orders it holds at most
  int shift_ = 64;
  bool scattered_ = false;
  uint64_t stamp_ = 1;
};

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
// parses the rows in place, field after field up to the line's end; false,
// with nothing to keep, at the first row of another form or one the
// general way refuses (the file is then read the general way, which says
// what is wrong where).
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
    bool header = true;
    for (;;) {
      const size_t got = std::fread(buffer.get() + kept, 1, kPiece, in.get());
      if (got == 0 && std::ferror(in.get())) return false;  // the general way says so
      const bool last = got == 0;
      const char* at = buffer.get();
      const char* end = at + kept + got;
      // The whole lines read: up to the last line break, or to the file's end.
      const char* lines = end;
      if (!last) {
        lines = at;
        for (const char* p = end; p > at; --p) {
          if (p[-1] == '\n') {
            lines = p;
            break;
          }
        }
      }
      if (header && lines > at) {
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', lines - at));
        std::string_view line(at, (newline ? newline : lines) - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!Header(line)) return false;
        header = false;
        at = newline ? newline + 1 : lines;
      }
      while (at < lines) {
        if (!Row(at, lines)) return false;
      }
      if (last) break;
      kept = static_cast<size_t>(end - lines);
      if (kept > kLongest) return false;  // a line longer than any plain row
      std::memmove(buffer.get(), lines, kept);
    }
    if (header) return false;
    if (by_order_ && flow_) orders_.AddUpInto(*flow_);
    classing = by_order_ ? TradesClassing::kByOrder : TradesClassing::kByTrade;
    return true;
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 20;
  static constexpr size_t kLongest = 256;  // a plain row's bytes at most

  bool Header(std::string_view line) {
    by_order_ = line == "code,time,price,volume,side,buy_order,sell_order";
    return by_order_ || line == "code,time,price,volume,side";
  }

  // A row's end at `at`: LF, CR LF, or (at `end`) the file's end, whose
  // last line may have none. Moves `at` past it.
  static bool LineEnd(const char*& at, const char* end) {
    if (at == end) return true;
    if (*at == '\n') {
      ++at;
      return true;
    }
    if (*at != '\r') return false;
    if (at + 1 == end) {
      ++at;
      return true;
    }
    if (at[1] != '\n') return false;
    at += 2;
    return true;
  }

  // A plain decimal from `at` up to the next comma: digits, a point and up
  // to seven more. Moves `at` past the comma; false for anything else.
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

  // Plain digits from `at`, at least one and up to 19 (which any uint64_t
  // holds). Moves `at` to the byte after them.
  static bool Digits(const char*& at, const char* end, uint64_t& value) {
    uint64_t number = 0;
    const char* p = at;
    for (; p < end; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - '0';
      if (digit >= 10) break;
      number = number * 10 + digit;
    }
    if (p == at || p - at > 19) return false;
    value = number;
    at = p;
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

  // The row at `at`, up to `end` at most; moves `at` past its line's end.
  bool Row(const char*& at, const char* end) {
    const char* p = at;
    if (*p == '\n' || *p == '\r') {  // an empty line, passed over
      if (!LineEnd(p, end)) return false;
      at = p;
      return true;
    }
    if (end - p < 13 || p[6] != ',') return false;
    const std::string_view code(p, 6);
    if ((!flow_ || code != last_code_) && !NextStock(code)) return false;
    // The time, not read: any bytes up to the comma but a quote (for the
    // general reading to judge) or a line break, and not many (the general
    // reading refuses a long line).
    for (p += 7; *p != ','; ++p) {
      if (p + 1 >= end || static_cast<size_t>(p - at) > kLongest || *p == '"' || *p == '\n') {
        return false;
      }
    }
    ++p;
    double price = 0, volume = 0;
    if (!Decimal(p, end, price) || !Decimal(p, end, volume) || !IsPrice(price) || p == end) {
      return false;
    }
    const char how = *p++;
    const Side side = how == 'B' ? kBought : how == 'S' ? kSold : kNowhere;
    if (side == kNowhere && how != 'N') return false;
    const double amount = price * volume;
    if (by_order_) {
      uint64_t buy = 0, sell = 0;
      if (p == end || *p++ != ',' || !Digits(p, end, buy) || p == end || *p++ != ',' ||
          !Digits(p, end, sell) || !LineEnd(p, end)) {
        return false;
      }
      orders_.Add(buy, sell, amount, volume, side);
    } else {
      if (!LineEnd(p, end)) return false;
      // Where the amount goes, without a branch for each: bought, sold, or
      // (N) nowhere; by its size.
      double* targets[] = {flow_->buy.data(), flow_->sell.data(), ignored_.data()};
      targets[side][SizeOf(amount, volume)] += amount;
    }
    at = p;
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
      if (!IsStockCode(stock)) csv.Fail(code, kNotAShareCode);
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
