#include "data/FileLayout.h"

namespace kestrin::layout {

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
