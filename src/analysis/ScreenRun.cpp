#include "analysis/ScreenRun.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "analysis/CapitalRatio.h"
#include "analysis/SectorMembers.h"
#include "analysis/StockSeries.h"
#include "data/DataFile.h"
#include "data/LineList.h"
#include "data/LineSplit.h"
#include "data/MarketCodes.h"
#include "data/NumberText.h"
#include "data/ReverseBytes.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The first `count` cells of a record stored reversed, read from its end
// (the row's start) only as far as they reach.
void LeadingCells(std::string_view stored, size_t count, std::string& buffer,
                  std::vector<std::string_view>& cells) {
  for (size_t take = std::min(stored.size(), 24 * count + 32);;
       take = std::min(stored.size(), take * 2)) {
    buffer.assign(stored.substr(stored.size() - take));
    ReverseBytes(buffer.data(), buffer.data() + buffer.size());
    cells.clear();
    bool broke = false;  // the last line taken ended at a break
    SplitLines(buffer, [&](std::string_view line) {
      cells.push_back(line);
      broke = line.data() + line.size() < buffer.data() + buffer.size();
      return cells.size() < count;
    });
    // A line cut by the end of what was taken is not whole yet.
    if (take == stored.size() || (cells.size() == count && broke)) return;
  }
}

// The number of a cell, or NaN.
double ValueOf(std::string_view text) {
  double value;
  const std::string_view trimmed = TrimView(text);
  return !trimmed.empty() && ParseNumberTo(trimmed, value) && std::isfinite(value) ? value : kNone;
}

// What one field holds for every stock of the market: a number and the text
// the result shows.
struct Column {
  const ScreenField* field = nullptr;
  std::vector<double> values;
  std::vector<std::string> texts;
};

std::string MissingFile(const FieldList& fields, const layout::TableFile& file) {
  const std::string name(file.name);
  for (const std::string& notice : fields.notices) {
    if (notice.find(name) != std::string::npos) return notice.substr(0, notice.size()) + "未选股。";
  }
  return "缺少" + std::string(file.what) + "数据 " + name + "，未选股。";
}

bool Holds(const Condition& c, double value, double rank_bound) {
  if (std::isnan(value)) return false;
  switch (c.op) {
    case ScreenOp::kGreater:
      return value > c.low;
    case ScreenOp::kGreaterEq:
      return value >= c.low;
    case ScreenOp::kLess:
      return value < c.low;
    case ScreenOp::kLessEq:
      return value <= c.low;
    case ScreenOp::kEqual:
      return value == c.low;
    case ScreenOp::kBetween:
      return value >= c.low && value <= c.high;
    case ScreenOp::kTop:
      return value >= rank_bound;
    case ScreenOp::kBottom:
      return value <= rank_bound;
    case ScreenOp::kIn:
      return false;
  }
  return false;
}

// A stock's board: the code list's, where it names one (an earlier service
// wrote the code's first digits there), else the code table's.
std::string BoardOf(const std::string& code, std::string_view listed) {
  const auto names = codes::BoardNames();
  if (std::find(names.begin(), names.end(), listed) != names.end()) return std::string(listed);
  const std::optional<codes::CodeClass> what = codes::ClassOf(code);
  return what ? std::string(what->board_name) : std::string();
}

// The market a screen looks at: the code table's stocks, in its order.
struct Market {
  std::vector<std::string> codes, names, markets, boards;
  std::unordered_map<std::string, size_t> index;  // by code
  size_t Size() const { return codes.size(); }
};

// The code table's stocks, each code once; false (and `error` set) without
// the code table.
bool ReadMarket(ProgramFolder& folder, Market& market, std::string& error) {
  StringGrid band;
  if (LoadTable(folder, layout::kBandFileName, band) != ReadResult::kRead) {
    error = "缺少股票代码表 " + std::string(layout::kBandFileName) + "，未选股。";
    return false;
  }
  for (int r = 1; r < band.RowCount(); ++r) {
    std::string code(TrimView(band.Cell(0, r)));
    if (code.empty() || market.index.contains(code)) continue;
    market.index.emplace(code, market.codes.size());
    market.codes.push_back(std::move(code));
    market.names.emplace_back(TrimView(band.Cell(1, r)));
    market.markets.emplace_back(TrimView(band.Cell(layout::kBandMarket, r)));
    market.boards.push_back(
        BoardOf(market.codes.back(), TrimView(band.Cell(layout::kBandBoard, r))));
  }
  return true;
}

// The fields the conditions name, each once, in their order; false (and
// `error` set) for a name no field has, or a field whose file is missing.
bool UsedFields(const FieldList& fields, const std::vector<Condition>& conditions,
                std::vector<const ScreenField*>& used, std::string& error) {
  for (const Condition& c : conditions) {
    const ScreenField* field = fields.Find(c.field);
    if (!field) {
      error = "未知的字段“" + c.field + "”。";
      return false;
    }
    if (!field->present && field->file) {
      error = "条件“" + c.field + "”用到的" + MissingFile(fields, *field->file);
      return false;
    }
    if (std::find(used.begin(), used.end(), field) == used.end()) used.push_back(field);
  }
  return true;
}

// How far into a row of `file` the fields read: the column after the last
// they need.
size_t ReachOf(const layout::TableFile& file, const std::vector<const ScreenField*>& used,
               const std::vector<size_t>& wanted) {
  size_t reach = layout::kCodeCol + 1;
  for (size_t f : wanted) {
    const ScreenField& field = *used[f];
    int last = field.col;
    if (field.source == FieldSource::kDayTotal || field.source == FieldSource::kMainRatio) {
      last = file.Column(field.col, field.days - 1);
    } else if (field.source == FieldSource::kPrice || field.source == FieldSource::kChange) {
      last = file.Column(layout::kPriceChange, 0);
    }
    reach = std::max(reach, static_cast<size_t>(last) + 1);
  }
  return reach;
}

// A price file of an earlier service has five values a day, and no return:
// its second header row tells.
const layout::TableFile& PriceLayoutOf(const TableFileLayout& table, std::string& buffer,
                                       std::vector<std::string_view>& cells) {
  const size_t col = static_cast<size_t>(layout::kPriceFile.Column(layout::kPriceChange, 0));
  cells.clear();
  if (table.records.size() > 1) LeadingCells(table.records[1], col + 1, buffer, cells);
  return layout::PriceFileOf(col < cells.size() ? TrimView(cells[col]) : "");
}

// A day total's text (or, for the main force's ratio, the ratio of the total
// as the text shows it to the circulating capital): empty without a number.
std::string DayTotal(const ScreenField& field, const layout::TableFile& file,
                     const std::function<std::string_view(int)>& cell,
                     const CirculatingCapitalList* capital, const std::string& code) {
  double total = 0;
  int decimals = 0;
  bool any = false;
  for (int day = 0; day < field.days; ++day) {
    const std::string_view text = cell(file.Column(field.col, day));
    const double value = ValueOf(text);
    if (std::isnan(value)) continue;
    total += value;
    decimals = std::max(decimals, std::min(DecimalPlaces(text), 4));
    any = true;
  }
  if (!any) return "";
  if (field.source == FieldSource::kDayTotal) return FormatFixed(total, decimals);
  const auto held = capital->Find(code);
  const auto ratio =
      held ? analysis::CapitalRatio(std::stod(FormatFixed(total, decimals)), *held) : std::nullopt;
  return ratio ? FormatFixed(*ratio, 2) : "";
}

// Fills the columns of the fields of one table file, reading each stock's
// first row in it as far as the fields reach. False (and `error` set) when
// the file or the circulating capital it needs is missing.
bool ReadFileColumns(ProgramFolder& folder, const FieldList& fields, const layout::TableFile& file,
                     const std::vector<size_t>& wanted, const std::vector<const ScreenField*>& used,
                     const Market& market, std::optional<CirculatingCapitalList>& capital,
                     std::vector<Column>& columns, std::string& error) {
  for (size_t f : wanted) {
    if (used[f]->source != FieldSource::kMainRatio || capital) continue;
    capital = CirculatingCapitalList::Load(folder);
    if (!capital) {
      error = "条件“" + used[f]->name + "”用到的流通股本数据 " +
              std::string(layout::kLineListFileName) + " 缺少，未选股。";
      return false;
    }
  }
  const size_t reach = ReachOf(file, used, wanted);
  const auto bytes = ReadProgramFileShared(folder, file.name);
  if (!bytes) {
    error = "条件“" + used[wanted.front()]->name + "”用到的" + MissingFile(fields, file);
    return false;
  }
  const TableFileLayout table = ParseTableFile(*bytes, file.name);
  std::string buffer;
  std::vector<std::string_view> cells;
  const layout::TableFile* price_file = &layout::kPriceFile;
  if (&file == &layout::kPriceFile) price_file = &PriceLayoutOf(table, buffer, cells);
  std::vector<bool> seen(market.Size(), false);
  for (size_t r = static_cast<size_t>(file.header_rows); r < table.records.size(); ++r) {
    LeadingCells(table.records[r], reach, buffer, cells);
    if (cells.size() <= layout::kCodeCol) continue;
    const auto found = market.index.find(std::string(TrimView(cells[layout::kCodeCol])));
    if (found == market.index.end() || seen[found->second]) continue;  // the first row of a code
    const size_t s = found->second;
    seen[s] = true;
    auto cell = [&](int col) {
      return col < static_cast<int>(cells.size()) ? TrimView(cells[static_cast<size_t>(col)])
                                                  : std::string_view();
    };
    for (size_t f : wanted) {
      const ScreenField& field = *used[f];
      Column& column = columns[f];
      switch (field.source) {
        case FieldSource::kValue:
          column.texts[s] = std::string(cell(field.col));
          break;
        case FieldSource::kDayTotal:
        case FieldSource::kMainRatio:
          column.texts[s] =
              DayTotal(field, file, cell, capital ? &*capital : nullptr, market.codes[s]);
          break;
        case FieldSource::kPrice:
        case FieldSource::kChange: {
          const RowCells row(cells.begin(), cells.end());
          const auto [price, change] = NewestPriceAndChange(&row, *price_file);
          column.texts[s] = field.source == FieldSource::kPrice ? price : change;
          break;
        }
        default:
          continue;
      }
      column.values[s] = ValueOf(column.texts[s]);
    }
  }
  return true;
}

// For each sector condition, which stocks are members of the sector it
// names; false (and `error` set) for a name no sector has, or without the
// stock types.
bool SectorMembership(ProgramFolder& folder, const FieldList& fields,
                      const std::vector<Condition>& conditions, const Market& market,
                      std::vector<std::vector<bool>>& member_of, std::string& error) {
  std::optional<StringGrid> types;
  member_of.assign(conditions.size(), {});
  for (size_t k = 0; k < conditions.size(); ++k) {
    const Condition& c = conditions[k];
    if (fields.Find(c.field)->source != FieldSource::kSector) continue;
    if (!types) {
      types.emplace();
      if (LoadTable(folder, layout::kStockTypeFileName, *types) != ReadResult::kRead) {
        error = "缺少板块数据 " + std::string(layout::kStockTypeFileName) + "，未选股。";
        return false;
      }
    }
    std::vector<std::string> sectors;
    for (int col = 1; col < types->ColCount(); ++col) {
      const std::string_view label = TrimView(types->Cell(col, 0));
      if (label.size() > 2) sectors.emplace_back(label.substr(2));
    }
    if (std::find(sectors.begin(), sectors.end(), c.text) == sectors.end()) {
      FieldList sector_names;
      for (const std::string& sector : sectors) sector_names.fields.push_back({sector});
      error = "没有名为“" + c.text + "”的板块";
      const auto near = sector_names.Closest(c.text);
      if (!near.empty()) {
        error += "，相近的有：";
        for (size_t j = 0; j < near.size(); ++j) error += (j ? "、" : "") + near[j];
      }
      error += "。";
      return false;
    }
    member_of[k].assign(market.Size(), false);
    for (std::string_view prefix : {layout::kIndustryLabel, layout::kConceptLabel}) {
      for (const std::string& code : SectorMemberCodes(*types, std::string(prefix) + c.text)) {
        const auto found = market.index.find(code);
        if (found != market.index.end()) member_of[k][found->second] = true;
      }
    }
  }
  return true;
}

// The bound of each rank condition (前 N 名, 后 N 名) over the whole market.
std::vector<double> RankBounds(const std::vector<Condition>& conditions,
                               const std::vector<const Column*>& column_of) {
  std::vector<double> bounds(conditions.size(), kNone);
  for (size_t k = 0; k < conditions.size(); ++k) {
    const Condition& c = conditions[k];
    if (c.op != ScreenOp::kTop && c.op != ScreenOp::kBottom) continue;
    std::vector<double> values;
    for (double v : column_of[k]->values) {
      if (!std::isnan(v)) values.push_back(v);
    }
    if (values.empty()) continue;
    const size_t at = std::min(values.size(), static_cast<size_t>(c.count)) - 1;
    if (c.op == ScreenOp::kTop) {
      std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                       values.end(), std::greater<>());
    } else {
      std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                       values.end());
    }
    bounds[k] = values[at];
  }
  return bounds;
}

// The stocks for which every condition holds, in the market's order, then
// ordered by the first numeric condition's field.
std::vector<size_t> Matches(const std::vector<Condition>& conditions,
                            const std::vector<const Column*>& column_of, const Market& market,
                            const std::vector<std::vector<bool>>& member_of) {
  const std::vector<double> bounds = RankBounds(conditions, column_of);
  std::vector<size_t> found;
  for (size_t s = 0; s < market.Size(); ++s) {
    bool all = true;
    for (size_t k = 0; k < conditions.size() && all; ++k) {
      const Condition& c = conditions[k];
      const FieldSource source = column_of[k]->field->source;
      if (source == FieldSource::kSector) {
        all = member_of[k][s];
      } else if (source == FieldSource::kMarket) {
        all = market.markets[s] == c.text;
      } else if (source == FieldSource::kBoard) {
        all = market.boards[s] == c.text;
      } else {
        all = Holds(c, column_of[k]->values[s], bounds[k]);
      }
    }
    if (all) found.push_back(s);
  }
  for (size_t k = 0; k < conditions.size(); ++k) {
    const Condition& c = conditions[k];
    if (!column_of[k]->field->Numeric()) continue;
    const std::vector<double>& values = column_of[k]->values;
    const bool rising =
        c.op == ScreenOp::kBottom || c.op == ScreenOp::kLess || c.op == ScreenOp::kLessEq;
    std::stable_sort(found.begin(), found.end(), [&](size_t a, size_t b) {
      return rising ? values[a] < values[b] : values[a] > values[b];
    });
    break;
  }
  return found;
}

// The result's header and a row per stock found: 序号, 代码, 名称 and each
// field but 板块.
void WriteResult(const std::vector<Column>& columns, const Market& market,
                 const std::vector<size_t>& found, ScreenResult& result) {
  result.header = {"序号", "代码", "名称"};
  std::vector<const Column*> shown;
  for (const Column& column : columns) {
    if (column.field->source == FieldSource::kSector) continue;
    result.header.push_back(column.field->name);
    shown.push_back(&column);
  }
  for (size_t k = 0; k < found.size(); ++k) {
    const size_t s = found[k];
    std::vector<std::string> row{std::to_string(k + 1), market.codes[s], market.names[s]};
    for (const Column* column : shown) row.push_back(column->texts[s]);
    result.rows.push_back(std::move(row));
  }
}

}  // namespace

ScreenResult RunScreen(ProgramFolder& folder, const FieldList& fields,
                       const std::vector<Condition>& conditions) {
  ScreenResult result;
  std::vector<const ScreenField*> used;
  if (!UsedFields(fields, conditions, used, result.error)) return result;
  FileSnapshot snapshot(folder);
  try {
    Market market;
    if (!ReadMarket(folder, market, result.error)) return result;
    result.market = static_cast<int>(market.Size());
    std::vector<Column> columns(used.size());
    for (size_t f = 0; f < used.size(); ++f) {
      columns[f].field = used[f];
      columns[f].values.assign(market.Size(), kNone);
      columns[f].texts.assign(market.Size(), "");
    }
    // Each table a field needs, read once.
    std::map<const layout::TableFile*, std::vector<size_t>> by_file;
    for (size_t f = 0; f < used.size(); ++f) {
      if (used[f]->file) by_file[used[f]->file].push_back(f);
    }
    std::optional<CirculatingCapitalList> capital;
    for (const auto& [file, wanted] : by_file) {
      if (!ReadFileColumns(folder, fields, *file, wanted, used, market, capital, columns,
                           result.error)) {
        return result;
      }
    }
    std::vector<std::vector<bool>> member_of;
    if (!SectorMembership(folder, fields, conditions, market, member_of, result.error)) {
      return result;
    }
    for (Column& column : columns) {
      if (column.field->source == FieldSource::kMarket) column.texts = market.markets;
      if (column.field->source == FieldSource::kBoard) column.texts = market.boards;
    }
    // Each condition's column, found once: the stocks are many.
    std::vector<const Column*> column_of(conditions.size());
    for (size_t k = 0; k < conditions.size(); ++k) {
      for (const Column& column : columns) {
        if (column.field->name == conditions[k].field) column_of[k] = &column;
      }
    }
    WriteResult(columns, market, Matches(conditions, column_of, market, member_of), result);
  } catch (const DataFileError& e) {
    result.error = std::string(e.what()) + " 未选股。";
    result.rows.clear();
  }
  return result;
}

}  // namespace kestrin
