#include "service/DayChecks.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kestrin::service {

namespace {

std::string DateText(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

std::string LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateText(
      std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                  std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                  std::chrono::day(static_cast<unsigned>(local.tm_mday))});
}

std::string DayAfter(std::string_view date) {
  int year = 0;
  unsigned month = 0, day = 0;
  if (std::sscanf(std::string(date).c_str(), "%d-%u-%u", &year, &month, &day) != 3) return {};
  const std::chrono::sys_days at{std::chrono::year_month_day{
      std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)}};
  return DateText(std::chrono::year_month_day{at + std::chrono::days(1)});
}

std::string FutureDateProblem(std::string_view date, std::string_view today) {
  if (date <= DayAfter(today)) return {};
  return std::string(date) + ": a date after tomorrow (today is " + std::string(today) +
         " on this machine): a mistyped date would be published to every client, and they "
         "would refuse every real date before it";
}

std::string SmallDayProblem(std::string_view date, size_t stocks, std::string_view before,
                            size_t before_stocks) {
  if (2 * stocks >= before_stocks) return {};
  return std::string(date) + ": " + std::to_string(stocks) + " stocks, fewer than half of the " +
         std::to_string(before_stocks) + " of " + std::string(before) +
         ", the market date before it: a cut or partial bars.csv? (--allow-small-day takes it)";
}

}  // namespace kestrin::service
