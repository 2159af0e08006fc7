#include "service/Trades.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/TextUtil.h"
#include "service/CsvReader.h"
#include "service/DayFolder.h"

namespace kestrin::service {

namespace {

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

}  // namespace

OrderSize TradeSize(double amount) {
  if (amount < 40000) return kSmall;
  if (amount < 200000) return kMedium;
  if (amount < 1000000) return kLarge;
  return kSuperLarge;
}

namespace {

// The fast way through a trades file in the documented form: every row
// "dddddd,time,price,volume,side" with plain decimals and no quotes. It
// reads the file in large pieces and parses each row in place; false, with
// nothing to keep, at the first row of another form (the file is then read
// the general way, which says what is wrong where).
class PlainTrades {
 public:
  explicit PlainTrades(std::map<std::string, Flow>& flows) : flows_(flows) {}

  bool Read(const std::filesystem::path& file) {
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
        sound = header ? line == "code,time,price,volume,side" : line.empty() || Row(line);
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
    return sound && !header;
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 20;
  static constexpr size_t kLongest = 256;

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
    if (count == 0 || count > 15 || decimals > 7 || (point && decimals == 0)) return false;
    // Exact over an exact power of ten: rounded as the general reading does
    // (a whole number needs no division).
    value = decimals ? static_cast<double>(digits) / kTens[decimals] : static_cast<double>(digits);
    at = p + 1;
    return true;
  }

  bool Row(std::string_view line) {
    if (line.size() < 16 || line[6] != ',' || line[line.size() - 2] != ',') return false;
    // A quote anywhere (the time's field included, which is not parsed
    // here) is for the general reading to judge.
    if (line.find('"') != std::string_view::npos) return false;
    const std::string_view code = line.substr(0, 6);
    if (!flow_ || code != last_code_) {
      if (!IsStockCode(code)) return false;
      last_code_.assign(code);
      flow_ = &flows_[last_code_];
    }
    const char* end = line.data() + line.size() - 1;  // the side
    const char* at = static_cast<const char*>(std::memchr(line.data() + 7, ',', line.size() - 7));
    if (!at) return false;
    ++at;
    double price = 0, volume = 0;
    if (!Decimal(at, end, price) || at > end || !Decimal(at, end, volume) || at != end ||
        !IsPrice(price)) {
      return false;
    }
    // Where the amount goes, without a branch for each: bought, sold, or
    // (N) nowhere; by its size.
    const char side = *end;
    const int where = side == 'B' ? 0 : side == 'S' ? 1 : side == 'N' ? 2 : 3;
    if (where == 3) return false;
    const double amount = price * volume;
    const int size = kSmall - (amount >= 40000) - (amount >= 200000) - (amount >= 1000000);
    double* targets[] = {flow_->buy.data(), flow_->sell.data(), ignored_.data()};
    targets[where][size] += amount;
    return true;
  }

  std::array<double, kOrderSizes> ignored_{};
  std::map<std::string, Flow>& flows_;
  std::string last_code_;
  Flow* flow_ = nullptr;
};

}  // namespace

std::optional<std::map<std::string, Flow>> AddUpPlainTrades(const std::filesystem::path& file) {
  std::map<std::string, Flow> flows;
  if (!PlainTrades(flows).Read(file)) return std::nullopt;
  return flows;
}

std::map<std::string, Flow> AddUpTrades(const std::filesystem::path& file, TradesReading reading) {
  if (reading == TradesReading::kFastWhenPlain) {
    if (auto flows = AddUpPlainTrades(file)) return std::move(*flows);
  }
  CsvReader csv(file);
  const size_t code = csv.Column("code"), price = csv.Column("price"),
               volume = csv.Column("volume"), side = csv.Column("side");
  std::map<std::string, Flow> flows;
  std::string last_code;
  Flow* flow = nullptr;
  while (csv.Next()) {
    const std::string_view stock = TrimView(csv.Field(code));
    if (!flow || stock != last_code) {
      if (!IsStockCode(stock)) csv.Fail(code, "not a stock code of six digits");
      last_code = std::string(stock);
      flow = &flows[last_code];
    }
    const double amount = Price(csv, price) * AtLeastZero(csv, volume);
    const std::string_view how = TrimView(csv.Field(side));
    if (how == "B") {
      flow->buy[TradeSize(amount)] += amount;
    } else if (how == "S") {
      flow->sell[TradeSize(amount)] += amount;
    } else if (how != "N") {
      csv.Fail(side, "neither B, S nor N");
    }
  }
  return flows;
}

}  // namespace kestrin::service
