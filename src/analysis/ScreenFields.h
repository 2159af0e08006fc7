// The fields a screen's conditions name: every value column of the strength,
// trend and turnover tables by its caption in the file; the totals of the
// capital, main-force and growth tables over their newest N days, and the
// main force's N-day total against the circulating capital; the day's facts
// (涨停, 连板, 上市天数, market values); the price file's close and return; a
// stock's sectors, market and board. The names come from the
// files' own header rows, so a table that gains a column gains a field.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileLayout.h"
#include "data/ProgramFolder.h"

namespace kestrin {

enum class FieldSource {
  kValue,      // a flat table's column
  kDayTotal,   // a day-grouped table's value, summed over the newest days
  kMainRatio,  // the main force's total against the circulating capital
  kPrice,      // the newest close
  kChange,     // the newest day's return, in percent
  kSector,     // the sectors the stock belongs to
  kMarket,     // 沪A, 沪B, 深A, 深B or 北A
  kBoard,      // 主板, 创业板, 科创板, 北交所 or B股
};

struct ScreenField {
  std::string name;  // GBK, as a condition names it
  FieldSource source = FieldSource::kValue;
  const layout::TableFile* file = nullptr;  // the table of its values, if any
  int col = 0;                              // kValue: its column; kDayTotal: its place within a day
  int days = 0;                             // kDayTotal, kMainRatio: how many of the newest days
  int decimals = 2;
  bool present = true;  // false: its file is missing or damaged here

  bool Numeric() const {
    return source != FieldSource::kSector && source != FieldSource::kMarket &&
           source != FieldSource::kBoard;
  }
  // A field of names that "=" and "属于" take (市场, 板别).
  bool Named() const { return source == FieldSource::kMarket || source == FieldSource::kBoard; }
};

// The day totals of one value: "超大单" N "日", "主力" N "日占比", for N from 1
// to `days`.
struct FieldFamily {
  ScreenField pattern;  // its name the text before N
  std::string after;    // the text after N
};

struct FieldList {
  // The fields offered in lists, in the order the tables and their columns
  // come: of the day totals, those of 1, 2, 3, 5, 10, 20, 30, 40 and 60 days.
  std::vector<ScreenField> fields;
  std::vector<FieldFamily> families;  // every other N is found through these
  std::vector<std::string> notices;   // damaged files (GBK)

  // The field of that name (trimmed), or null. A day total of any N the
  // file holds is found, listed or not; the same name gives the same field.
  const ScreenField* Find(std::string_view name) const;
  // Up to `count` present names nearest to `name`, nearest first.
  std::vector<std::string> Closest(std::string_view name, size_t count = 3) const;

 private:
  mutable std::deque<ScreenField> found_;  // day totals found beyond the list
};

// The fields of the folder's files as they are now. A missing or damaged
// table still names its fields (as the service writes them), marked not
// present, so that a condition on one can say which file it needs.
FieldList ReadScreenFields(ProgramFolder& folder);

// How many days a day total may span when its file is missing.
inline constexpr int kMaxTotalDays = 60;

}  // namespace kestrin
