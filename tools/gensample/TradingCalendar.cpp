#include "TradingCalendar.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace kestrin {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

struct Holiday {
  int y;
  unsigned m, d;
};

// The weekdays the exchanges closed on, by year, in date order.
constexpr Holiday kHolidays[] = {
    // 2024 (国务院办公厅关于2024年部分节假日安排的通知): 元旦; 春节 02-10
    // to 02-17, and 除夕 02-09, on which the exchanges closed as well;
    // 清明; 劳动节; 端午; 中秋; 国庆.
    {2024, 1, 1},
    {2024, 2, 9},
    {2024, 2, 12},
    {2024, 2, 13},
    {2024, 2, 14},
    {2024, 2, 15},
    {2024, 2, 16},
    {2024, 4, 4},
    {2024, 4, 5},
    {2024, 5, 1},
    {2024, 5, 2},
    {2024, 5, 3},
    {2024, 6, 10},
    {2024, 9, 16},
    {2024, 9, 17},
    {2024, 10, 1},
    {2024, 10, 2},
    {2024, 10, 3},
    {2024, 10, 4},
    {2024, 10, 7},
    // 2025 (国务院办公厅关于2025年部分节假日安排的通知): 元旦; 春节 01-28
    // to 02-04; 清明; 劳动节; 端午; 国庆 with 中秋, 10-01 to 10-08.
    {2025, 1, 1},
    {2025, 1, 28},
    {2025, 1, 29},
    {2025, 1, 30},
    {2025, 1, 31},
    {2025, 2, 3},
    {2025, 2, 4},
    {2025, 4, 4},
    {2025, 5, 1},
    {2025, 5, 2},
    {2025, 5, 5},
    {2025, 6, 2},
    {2025, 10, 1},
    {2025, 10, 2},
    {2025, 10, 3},
    {2025, 10, 6},
    {2025, 10, 7},
    {2025, 10, 8},
    // 2026 (国务院办公厅关于2026年部分节假日安排的通知): 元旦 01-01 to
    // 01-03; 春节 02-15 to 02-23; 清明 04-04 to 04-06; 劳动节 05-01 to
    // 05-05; 端午 06-19 to 06-21; 中秋 09-25 to 09-27; 国庆 10-01 to 10-07.
    {2026, 1, 1},
    {2026, 1, 2},
    {2026, 2, 16},
    {2026, 2, 17},
    {2026, 2, 18},
    {2026, 2, 19},
    {2026, 2, 20},
    {2026, 2, 23},
    {2026, 4, 6},
    {2026, 5, 1},
    {2026, 5, 4},
    {2026, 5, 5},
    {2026, 6, 19},
    {2026, 9, 25},
    {2026, 10, 1},
    {2026, 10, 2},
    {2026, 10, 5},
    {2026, 10, 6},
    {2026, 10, 7},
};

sys_days DayOf(const Holiday& h) {
  return sys_days(year_month_day(year(h.y), month(h.m), day(h.d)));
}

// The date of a text "YYYY-MM-DD", if it is one.
bool Parse(const std::string& text, sys_days& out) {
  int y = 0;
  unsigned m = 0, d = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%d-%u-%u%c", &y, &m, &d, &extra) != 3) return false;
  const year_month_day date{year(y), month(m), day(d)};
  if (!date.ok()) return false;
  out = sys_days(date);
  return true;
}

std::string Text(sys_days day_) {
  const year_month_day date(day_);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// The first trading day on or after `from`.
std::string FirstFrom(sys_days from) {
  while (!IsTradingDay(from)) from += std::chrono::days(1);
  return Text(from);
}

}  // namespace

bool IsTradingDay(sys_days day_) {
  const std::chrono::weekday w(day_);
  if (w == std::chrono::Saturday || w == std::chrono::Sunday) return false;
  return !std::any_of(std::begin(kHolidays), std::end(kHolidays),
                      [&](const Holiday& h) { return DayOf(h) == day_; });
}

std::string NextTradingDay(const std::string& date) {
  sys_days day_;
  return Parse(date, day_) ? FirstFrom(day_ + std::chrono::days(1)) : std::string();
}

std::string TradingDayFrom(const std::string& date) {
  sys_days day_;
  return Parse(date, day_) ? FirstFrom(day_) : std::string();
}

}  // namespace kestrin
