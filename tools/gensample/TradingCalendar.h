// The trading days of the Shanghai and Shenzhen exchanges: the weekdays that
// are no holiday. The holidays are the weekdays on which the exchanges were
// (or will be) closed, from the State Council's notices on each year's
// holiday arrangements (国务院办公厅关于部分节假日安排的通知) as the exchanges
// applied them in their closing notices (休市安排): a working weekend of the
// arrangements is no trading day, and an eve the exchanges closed on as well
// (2024-02-09, 除夕) is a holiday. The table covers 2024 to 2026; outside it
// every weekday counts as a trading day.
#pragma once

#include <chrono>
#include <string>

namespace kestrin {

// The first and last year the holiday table covers.
inline constexpr int kFirstCalendarYear = 2024;
inline constexpr int kLastCalendarYear = 2026;

// Whether the exchanges trade on the day.
bool IsTradingDay(std::chrono::sys_days day);

// The trading day after a "YYYY-MM-DD" date; empty for a text that is no
// such date.
std::string NextTradingDay(const std::string& date);
// The date itself when it is a trading day, else the next one; empty for a
// text that is no such date.
std::string TradingDayFrom(const std::string& date);

}  // namespace kestrin
