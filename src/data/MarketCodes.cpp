#include "data/MarketCodes.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "data/TextUtil.h"

namespace kestrin::codes {

namespace {

struct Prefix {
  std::string_view digits;  // the code's first digits
  CodeClass what;
};

constexpr CodeClass kShanghaiMain{"沪A", Board::kMain, "主板", "上证"};
constexpr CodeClass kStar{"沪A", Board::kStar, "科创板", "上证"};
constexpr CodeClass kShanghaiB{"沪B", Board::kB, "B股", "上证"};
constexpr CodeClass kShenzhenMain{"深A", Board::kMain, "主板", "深证"};
constexpr CodeClass kChiNext{"深A", Board::kChiNext, "创业板", "深证"};
constexpr CodeClass kShenzhenB{"深B", Board::kB, "B股", "深证"};
constexpr CodeClass kBeijing{"北A", Board::kBeijing, "北交所", "北证"};

constexpr Prefix kPrefixes[] = {
    {"600", kShanghaiMain}, {"601", kShanghaiMain}, {"603", kShanghaiMain}, {"605", kShanghaiMain},
    {"688", kStar},         {"689", kStar},         {"900", kShanghaiB},    {"000", kShenzhenMain},
    {"001", kShenzhenMain}, {"002", kShenzhenMain}, {"003", kShenzhenMain}, {"300", kChiNext},
    {"301", kChiNext},      {"200", kShenzhenB},    {"920", kBeijing},      {"430", kBeijing},
    {"83", kBeijing},       {"87", kBeijing},
};

constexpr std::string_view kMarkets[] = {"沪A", "沪B", "深A", "深B", "北A"};
constexpr std::string_view kBoardNames[] = {"主板", "创业板", "科创板", "北交所", "B股"};

// Half away from zero: the cents of num / 100 for num >= 0.
int64_t HundredthsRounded(int64_t num) {
  return (num + 50) / 100;
}

}  // namespace

std::optional<CodeClass> ClassOf(std::string_view code) {
  if (code.size() != 6 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  for (const Prefix& prefix : kPrefixes) {
    if (code.starts_with(prefix.digits)) return prefix.what;
  }
  return std::nullopt;
}

std::span<const std::string_view> Markets() {
  return kMarkets;
}

std::span<const std::string_view> BoardNames() {
  return kBoardNames;
}

bool HasRiskWarning(std::string_view name) {
  std::string_view rest = TrimView(name);
  // The ex-rights day's prefix comes before the warning (XD*ST...).
  for (std::string_view day : {"XD", "XR", "DR"}) {
    if (rest.starts_with(day)) rest.remove_prefix(day.size());
  }
  if (rest.starts_with('*')) rest.remove_prefix(1);
  return rest.size() >= 2 && (rest[0] == 'S' || rest[0] == 's') &&
         (rest[1] == 'T' || rest[1] == 't');
}

int LimitPercent(Board board, bool risk_warning, int64_t bars_listed) {
  if (bars_listed <= kUnlimitedBars) return 0;
  switch (board) {
    case Board::kChiNext:
    case Board::kStar:
      return 20;
    case Board::kBeijing:
      return 30;
    case Board::kMain:
    case Board::kB:
      break;
  }
  return risk_warning ? 5 : 10;
}

int64_t LimitUpCents(int64_t preclose_cents, int percent) {
  assert(preclose_cents >= 0 && percent >= 0 && percent <= 100);
  return HundredthsRounded(preclose_cents * (100 + percent));
}

int64_t LimitDownCents(int64_t preclose_cents, int percent) {
  assert(preclose_cents >= 0 && percent >= 0 && percent <= 100);
  return HundredthsRounded(preclose_cents * (100 - percent));
}

int64_t Cents(double yuan) {
  return static_cast<int64_t>(std::llround(yuan * 100));
}

int LimitState(double close, double preclose, int percent) {
  if (percent <= 0) return 0;
  const int64_t at = Cents(close), reference = Cents(preclose);
  if (at == LimitUpCents(reference, percent)) return 1;
  if (at == LimitDownCents(reference, percent)) return -1;
  return 0;
}

}  // namespace kestrin::codes
