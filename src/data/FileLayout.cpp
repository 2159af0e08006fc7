#include "data/FileLayout.h"

#include <algorithm>

namespace kestrin::layout {

FileKind KindOf(std::string_view name) {
  if (name == kBandFileName) return FileKind::kCodeList;
  if (name == kStockTypeFileName) return FileKind::kStockTypes;
  if (name == kLineListFileName) return FileKind::kLineList;
  if (name == kDateFileName) return FileKind::kDate;
  constexpr std::string_view kPrefix = "xqmstockdata_", kSuffix = ".bin";
  if (name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
      name.ends_with(kSuffix)) {
    const std::string_view number =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return FileKind::kTable;
    }
  }
  return FileKind::kOther;
}

StorageVariant StorageOf(std::string_view name) {
  switch (KindOf(name)) {
    case FileKind::kCodeList:
      return StorageVariant::kReversedCells;
    case FileKind::kStockTypes:
      return StorageVariant::kPlain;
    case FileKind::kTable:
    case FileKind::kLineList:
    case FileKind::kDate:
    case FileKind::kOther:
      break;
  }
  return StorageVariant::kReversedRecords;
}

const TableFile& PriceFileOf(std::string_view caption_at_change) {
  return caption_at_change == kPriceValues[kPriceChange].caption ? kPriceFile : kFiveValuePriceFile;
}

std::string DayCaption(int day) {
  return "第" + std::to_string(day + 1) + "日";
}

std::vector<std::vector<std::string>> HeaderRows(const TableFile& file,
                                                 std::span<const std::string> day_labels,
                                                 std::string_view date) {
  const int days = file.per_day ? static_cast<int>(day_labels.size()) : 0;
  const size_t cols = static_cast<size_t>(file.Columns(days));
  std::vector<std::string> top(cols), second(cols);
  auto put = [](std::vector<std::string>& row, int col, std::string_view text) {
    row.at(static_cast<size_t>(col)).assign(text.data(), text.size());
  };
  put(top, kNumberCol, kNumberCaption);
  if (file.identity_cols == 3) {
    put(top, kCodeCol, kCodeCaption);
    put(top, kNameCol, kNameCaption);
  } else {
    put(top, kSectorNameCol, kSectorCaption);
  }
  const int values = static_cast<int>(file.values.size());
  if (!file.per_day) {
    for (int k = 0; k < values; ++k)
      put(top, file.Column(k), file.values[static_cast<size_t>(k)].caption);
    return {top};
  }
  put(second, 0, date);
  const bool one = values == 1;
  if (one) put(second, 1, file.values[0].caption);
  for (int d = 0; d < days; ++d) {
    const std::string& label = day_labels[static_cast<size_t>(d)];
    if (one) {
      put(top, file.Column(0, d), DayCaption(d));
      put(second, file.Column(0, d), label);
      continue;
    }
    put(top, file.Column(0, d), label);
    for (int k = 0; k < values; ++k) {
      put(second, file.Column(k, d), file.values[static_cast<size_t>(k)].caption);
    }
  }
  return {top, second};
}

}  // namespace kestrin::layout
