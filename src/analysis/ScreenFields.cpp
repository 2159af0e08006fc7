#include "analysis/ScreenFields.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "analysis/StockRows.h"
#include "data/DataFile.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {

// The header rows and column count of a table, or nothing for a missing or
// damaged file (which `notices` then says).
// Only the first `cells` cells of each header row are split out.
std::optional<StockRows> Headers(ProgramFolder& folder, const layout::TableFile& file,
                                 std::vector<std::string>& notices, int cells) {
  try {
    // Only the header rows are read, not the file; only the counts where no
    // header cell is named.
    const std::optional<TableFileHead> head =
        ReadTableHead(folder, file.name, cells > 0 ? file.header_rows : 0);
    if (!head) return std::nullopt;
    StockRows rows;
    rows.cols = head->cols;
    for (const std::string& record : head->records) {
      rows.headers.push_back(
          cells > 0 ? SplitRecord(ReverseText(record), std::min(cells, head->cols)) : RowCells{});
    }
    return rows;
  } catch (const DataFileError&) {
    notices.push_back(std::string(file.what) + "数据 " + std::string(file.name) + " 已损坏。");
    return std::nullopt;
  }
}

constexpr int kAllCells = 1 << 30;

std::string HeaderCell(const StockRows& rows, int row, int col) {
  return row < static_cast<int>(rows.headers.size())
             ? CellAt(&rows.headers[static_cast<size_t>(row)], static_cast<size_t>(col))
             : std::string();
}

// The characters of a GBK text: a byte below 0x80 is one, a lead byte and
// its trail another.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t k = 0; k < text.size();) {
    const size_t n = static_cast<unsigned char>(text[k]) >= 0x81 && k + 1 < text.size() ? 2 : 1;
    out.push_back(text.substr(k, n));
    k += n;
  }
  return out;
}

// The edit distance between two texts, by characters.
size_t Distance(std::string_view a, std::string_view b) {
  const auto x = Characters(a), y = Characters(b);
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[y.size()];
}

class Builder {
 public:
  explicit Builder(FieldList& list) : list_(list) {}
  void Add(ScreenField field) {
    // The first of a name stays.
    if (field.name.empty() || !names_.insert(field.name).second) return;
    list_.fields.push_back(std::move(field));
  }
  // The day totals of one value, over 1 to pattern.days days: the usual
  // spans listed, every other found by its name.
  void Family(const ScreenField& pattern, const std::string& after) {
    for (int n : {1, 2, 3, 5, 10, 20, 30, 40, 60}) {
      if (n > pattern.days) break;
      ScreenField field = pattern;
      field.name = pattern.name + std::to_string(n) + after;
      field.days = n;
      Add(std::move(field));
    }
    list_.families.push_back({pattern, after});
  }

 private:
  FieldList& list_;
  std::unordered_set<std::string> names_;
};

}  // namespace

const ScreenField* FieldList::Find(std::string_view name) const {
  const std::string_view wanted = TrimView(name);
  for (const ScreenField& field : fields) {
    if (field.name == wanted) return &field;
  }
  for (const ScreenField& field : found_) {
    if (field.name == wanted) return &field;
  }
  for (const FieldFamily& family : families) {
    const std::string& before = family.pattern.name;
    if (wanted.size() <= before.size() + family.after.size() || !wanted.starts_with(before) ||
        !wanted.ends_with(family.after)) {
      continue;
    }
    const std::string_view digits =
        wanted.substr(before.size(), wanted.size() - before.size() - family.after.size());
    int n = 0;
    if (digits.size() > 3 || digits.front() == '0' || !ParseWholeNumber(digits, n) || n < 1 ||
        n > family.pattern.days) {
      continue;
    }
    ScreenField field = family.pattern;
    field.name = std::string(wanted);
    field.days = n;
    found_.push_back(std::move(field));
    return &found_.back();
  }
  return nullptr;
}

std::vector<std::string> FieldList::Closest(std::string_view name, size_t count) const {
  std::vector<std::pair<size_t, const ScreenField*>> ranked;
  for (const ScreenField& field : fields) {
    if (field.present) ranked.emplace_back(Distance(TrimView(name), field.name), &field);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (size_t k = 0; k < ranked.size() && k < count; ++k) names.push_back(ranked[k].second->name);
  return names;
}

FieldList ReadScreenFields(ProgramFolder& folder) {
  FieldList list;
  Builder add(list);

  // The flat tables: a field per value column, by the caption the file
  // gives it (as the service writes it when the file is missing).
  auto present = [&](const layout::TableFile& file, const StockRows& rows) {
    for (int col = file.identity_cols; col < rows.cols; ++col) {
      const int k = col - file.identity_cols;
      const int decimals = k < static_cast<int>(file.values.size())
                               ? file.values[static_cast<size_t>(k)].decimals
                               : 2;
      add.Add({HeaderCell(rows, 0, col), FieldSource::kValue, &file, col, 0, decimals, true});
    }
  };
  auto missing = [&](const layout::TableFile& file) {
    for (size_t k = 0; k < file.values.size(); ++k) {
      add.Add({std::string(file.values[k].caption), FieldSource::kValue, &file,
               file.Column(static_cast<int>(k)), 0, file.values[k].decimals, false});
    }
  };
  for (const layout::TableFile* file :
       {&layout::kStrengthFile, &layout::kTrendFile, &layout::kTurnoverFile}) {
    const std::optional<StockRows> rows = Headers(folder, *file, list.notices, kAllCells);
    if (rows) {
      present(*file, *rows);
    } else {
      missing(*file);
    }
  }
  // The day's facts (涨停, 连板, 上市天数, ...); without them, the day's
  // return comes from the price file.
  const std::optional<StockRows> quotes =
      Headers(folder, layout::kQuoteFile, list.notices, kAllCells);
  if (quotes) present(layout::kQuoteFile, *quotes);

  // The day-grouped tables: each value's total over the newest 1 to all
  // days the file holds.
  struct Totals {
    const layout::TableFile* file;
    const char* short_name;  // for a table of one value a day
  };
  for (const Totals& t :
       {Totals{&layout::kCapitalFile, nullptr}, Totals{&layout::kMainForceFile, "主力"},
        Totals{&layout::kGrowthFile, "增势"}}) {
    const layout::TableFile& file = *t.file;
    // A table of one value a day names it here; one of several in row 1.
    const int named = t.short_name ? 0 : file.Columns(1);
    const std::optional<StockRows> rows = Headers(folder, file, list.notices, named);
    const int days = rows ? file.DaysIn(rows->cols) : kMaxTotalDays;
    for (size_t k = 0; k < file.values.size(); ++k) {
      std::string name = t.short_name ? std::string(t.short_name) : std::string();
      if (name.empty() && rows) name = HeaderCell(*rows, 1, file.Column(static_cast<int>(k), 0));
      if (name.empty()) name = std::string(file.values[k].caption);
      add.Family({name, FieldSource::kDayTotal, &file, static_cast<int>(k), days,
                  file.values[k].decimals, rows.has_value()},
                 "日");
    }
    if (&file == &layout::kMainForceFile) {
      add.Family({"主力", FieldSource::kMainRatio, &file, 0, days, 2, rows.has_value()}, "日占比");
    }
  }

  // The price file's newest close and return, when there is one.
  const std::optional<StockRows> prices = Headers(folder, layout::kPriceFile, list.notices, 0);
  add.Add({"现价", FieldSource::kPrice, &layout::kPriceFile, 0, 0, 2, prices.has_value()});
  add.Add({"涨幅%", FieldSource::kChange, &layout::kPriceFile, 0, 0, 2, prices.has_value()});
  if (!quotes) missing(layout::kQuoteFile);

  add.Add({"板块", FieldSource::kSector, nullptr, 0, 0, 0, true});
  add.Add({"市场", FieldSource::kMarket, nullptr, 0, 0, 0, true});
  add.Add({"板别", FieldSource::kBoard, nullptr, 0, 0, 0, true});
  return list;
}

}  // namespace kestrin
