// The markets, boards and daily price limits of the Shanghai, Shenzhen and
// Beijing exchanges' shares, told by their codes: one table that the
// service's engine, the sample generator and the client share.
//
//   codes                          market  board   exchange
//   600, 601, 603, 605             沪A     主板    上证
//   688, 689                       沪A     科创板  上证
//   900                            沪B     B股     上证
//   000, 001, 002, 003             深A     主板    深证
//   300, 301                       深A     创业板  深证
//   200                            深B     B股     深证
//   920, 430, 830-839, 870-879     北A     北交所  北证
//
// A code outside the table is no share of these markets (an index, a fund,
// a bond, a typo). Texts are GBK.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kestrin::codes {

enum class Board { kMain, kChiNext, kStar, kBeijing, kB };

struct CodeClass {
  std::string_view market;  // 沪A, 沪B, 深A, 深B, 北A
  Board board;
  std::string_view board_name;  // 主板, 创业板, 科创板, 北交所, B股
  std::string_view exchange;    // 上证, 深证, 北证
};

// The class of a code of six digits; none for any other text or a code
// outside the table.
std::optional<CodeClass> ClassOf(std::string_view code);

// Every market and every board name the table gives, in the table's order.
std::span<const std::string_view> Markets();
std::span<const std::string_view> BoardNames();

// Whether a name (GBK) carries the exchange's risk warning: it begins with
// "ST" or "*ST" (any case, blanks before it ignored), after an ex-rights
// day's prefix XD, XR or DR where there is one ("XD*ST海鸥").
bool HasRiskWarning(std::string_view name);

// The daily price limit of a bar, in percent, or 0 for none:
//   none in the stock's first 5 bars since its listing (`bars_listed`, 1 on
//   the listing day);
//   20 on 创业板 and 科创板, 30 on 北交所, whether the name carries a risk
//   warning or not;
//   5 on the main boards and B shares for a name with the risk warning, 10
//   otherwise.
inline constexpr int kUnlimitedBars = 5;
int LimitPercent(Board board, bool risk_warning, int64_t bars_listed);

// The limit price of a reference price, in cents: preclose × (1 ± percent),
// rounded to the cent half away from zero (exact, in whole cents). Expects
// preclose_cents >= 0 and percent from 0 to 100.
int64_t LimitUpCents(int64_t preclose_cents, int percent);
int64_t LimitDownCents(int64_t preclose_cents, int percent);

// A price in yuan as whole cents, rounded half away from zero.
int64_t Cents(double yuan);

// Where a close stands against its limits: 1 at the upper limit price, -1 at
// the lower, 0 otherwise (always 0 without a limit).
int LimitState(double close, double preclose, int percent);

}  // namespace kestrin::codes
