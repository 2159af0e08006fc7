#include "service/VendorFields.h"

#include "data/TextUtil.h"
#include "service/DayFolder.h"

namespace kestrin::service {

std::string ShareCode(const CsvReader& csv, size_t column) {
  const std::string_view code = TrimView(csv.Field(column));
  if (!IsStockCode(code)) csv.Fail(column, kNotAShareCode);
  return std::string(code);
}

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

}  // namespace kestrin::service
