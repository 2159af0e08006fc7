// The checks of trading days as wholes, made before any of them is stored:
// a date that cannot have been traded yet (a mistyped year is published to
// every client and locks out every real date after it), the same date twice
// in one command, and a day far smaller than the market date before it (a
// cut or partial file).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin::service {

// Today's date on this machine, YYYY-MM-DD.
std::string LocalDate();

// The calendar day after a date (YYYY-MM-DD).
std::string DayAfter(std::string_view date);

// Why a day's date cannot be taken, given today's date: a date after
// tomorrow (a day's margin for a machine whose clock or zone is behind the
// exchange's). Empty when it can.
std::string FutureDateProblem(std::string_view date, std::string_view today);

// Why a day of `stocks` stocks cannot be taken after a market date of
// `before_stocks`: fewer than half of them. Empty when it can.
std::string SmallDayProblem(std::string_view date, size_t stocks, std::string_view before,
                            size_t before_stocks);

}  // namespace kestrin::service
