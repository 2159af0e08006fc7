// A field of a vendor's row read and checked as the engine takes it, or the
// row refused with its file, line and field (CsvReader::Fail): the readers
// of the day folder's files share them.
#pragma once

#include <cstddef>
#include <string>

#include "service/CsvReader.h"

namespace kestrin::service {

// A share's code: six digits the markets' table knows (trimmed).
std::string ShareCode(const CsvReader& csv, size_t column);
// A finite number of 0 or more.
double AtLeastZero(const CsvReader& csv, size_t column);
// A price: at least a cent, below the bound (IsPrice).
double Price(const CsvReader& csv, size_t column);

}  // namespace kestrin::service
