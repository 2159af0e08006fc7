// The data service's next trading day after a data folder, made the way the
// service changes its files from one day to the next: every day-grouped
// table (sectors, capital, main force, growth) drops its oldest day and
// gains a new one in front; the strength, trend and turnover tables get new
// values of the same shapes; the code list, the stock types, the line list
// and the names stay. For measuring and testing the differential packages.
#pragma once

#include <cstdint>
#include <string>

#include "TradingCalendar.h"

namespace kestrin {

// Writes into `to` (which must exist) the day after the data folder `from`:
// its data files and "xqmdata.txt" with the next date. The same folder and
// seed give the same bytes. Throws std::runtime_error for a folder that is
// not a whole data set.
void WriteNextDay(const std::string& from, const std::string& to, uint64_t seed);

}  // namespace kestrin
