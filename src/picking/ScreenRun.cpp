#include "picking/ScreenRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "analysis/CapitalRatio.h"
#include "data/DataFile.h"
#include "data/LineList.h"
#include "data/LineSplit.h"
#include "data/MarketCodes.h"
#include "data/NumberText.h"
#include "data/ReverseBytes.h"
#include "data/TextUtil.h"
#include "pages/SectorMembers.h"
#include "pages/StockSeries.h"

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

}  // namespace

ScreenResult RunScreen(ProgramFolder& folder, const FieldList& fields,
                       const std::vector<Condition>& conditions) {
  ScreenResult result;
  // The fields, each once, in the order the conditions name them.
  std::vector<const ScreenField*> used;
  for (const Condition& c : conditions) {
    const ScreenField* field = fields.Find(c.field);
    if (!field) {
      result.error = "未知的字段“" + c.field + "”。";
      return result;
    }
    if (!field->present && field->file) {
      result.error = "条件“" + c.field + "”用到的" + MissingFile(fields, *field->file);
      return result;
    }
    if (std::find(used.begin(), used.end(), field) == used.end()) used.push_back(field);
  }

  FileSnapshot snapshot(folder);
  try {
    // The market: the code table's stocks, in its order.
    StringGrid band;
    if (LoadTable(folder, layout::kBandFileName, band) != ReadResult::kRead) {
      result.error = "缺少股票代码表 " + std::string(layout::kBandFileName) + "，未选股。";
      return result;
    }
    std::vector<std::string> codes, names, markets, boards;
    std::unordered_map<std::string, size_t> index;
    for (int r = 1; r < band.RowCount(); ++r) {
      std::string code(TrimView(band.Cell(0, r)));
      if (code.empty() || index.contains(code)) continue;
      index.emplace(code, codes.size());
      codes.push_back(std::move(code));
      names.emplace_back(TrimView(band.Cell(1, r)));
      markets.emplace_back(TrimView(band.Cell(layout::kBandMarket, r)));
      boards.push_back(BoardOf(codes.back(), TrimView(band.Cell(layout::kBandBoard, r))));
    }
    const size_t n = codes.size();
    result.market = static_cast<int>(n);

    std::vector<Column> columns(used.size());
    for (size_t f = 0; f < used.size(); ++f) {
      columns[f].field = used[f];
      columns[f].values.assign(n, kNone);
      columns[f].texts.assign(n, "");
    }

    // Each table a field needs, read once: the cells of its rows as far as
    // the fields reach.
    std::map<const layout::TableFile*, std::vector<size_t>> by_file;
    for (size_t f = 0; f < used.size(); ++f) {
      if (used[f]->file) by_file[used[f]->file].push_back(f);
    }
    std::optional<CirculatingCapitalList> capital;
    std::string buffer;
    std::vector<std::string_view> cells;
    for (const auto& [file, wanted] : by_file) {
      size_t reach = layout::kCodeCol + 1;
      for (size_t f : wanted) {
        const ScreenField& field = *used[f];
        int last = field.col;
        if (field.source == FieldSource::kDayTotal || field.source == FieldSource::kMainRatio) {
          last = file->Column(field.col, field.days - 1);
        } else if (field.source == FieldSource::kPrice || field.source == FieldSource::kChange) {
          last = file->Column(layout::kPriceChange, 0);
        }
        reach = std::max(reach, static_cast<size_t>(last) + 1);
        if (field.source == FieldSource::kMainRatio && !capital) {
          capital = CirculatingCapitalList::Load(folder);
          if (!capital) {
            result.error = "条件“" + field.name + "”用到的流通股本数据 " +
                           std::string(layout::kLineListFileName) + " 缺少，未选股。";
            return result;
          }
        }
      }
      const auto bytes = ReadProgramFileShared(folder, file->name);
      if (!bytes) {
        result.error =
            "条件“" + used[wanted.front()]->name + "”用到的" + MissingFile(fields, *file);
        return result;
      }
      const TableFileLayout table = ParseTableFile(*bytes, file->name);
      // A price file of an earlier service has five values a day, and no
      // return: its second header row tells.
      const layout::TableFile* price_file = &layout::kPriceFile;
      if (file == &layout::kPriceFile) {
        const size_t col = static_cast<size_t>(file->Column(layout::kPriceChange, 0));
        cells.clear();
        if (table.records.size() > 1) LeadingCells(table.records[1], col + 1, buffer, cells);
        price_file = &layout::PriceFileOf(col < cells.size() ? TrimView(cells[col]) : "");
      }
      std::vector<bool> seen(n, false);
      for (size_t r = static_cast<size_t>(file->header_rows); r < table.records.size(); ++r) {
        LeadingCells(table.records[r], reach, buffer, cells);
        if (cells.size() <= layout::kCodeCol) continue;
        const auto found = index.find(std::string(TrimView(cells[layout::kCodeCol])));
        if (found == index.end() || seen[found->second]) continue;  // the first row of a code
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
              column.values[s] = ValueOf(column.texts[s]);
              break;
            case FieldSource::kDayTotal:
            case FieldSource::kMainRatio: {
              double total = 0;
              int decimals = 0;
              bool any = false;
              for (int day = 0; day < field.days; ++day) {
                const std::string_view text = cell(file->Column(field.col, day));
                const double value = ValueOf(text);
                if (std::isnan(value)) continue;
                total += value;
                decimals = std::max(decimals, std::min(DecimalPlaces(text), 4));
                any = true;
              }
              if (!any) break;
              if (field.source == FieldSource::kDayTotal) {
                column.texts[s] = FormatFixed(total, decimals);
              } else {
                // As the capital page's ratio, of the total as the text shows it.
                const auto held = capital->Find(codes[s]);
                const auto ratio =
                    held ? analysis::CapitalRatio(std::stod(FormatFixed(total, decimals)), *held)
                         : std::nullopt;
                if (!ratio) break;
                column.texts[s] = FormatFixed(*ratio, 2);
              }
              column.values[s] = ValueOf(column.texts[s]);
              break;
            }
            case FieldSource::kPrice:
            case FieldSource::kChange: {
              const RowCells row(cells.begin(), cells.end());
              const auto [price, change] = NewestPriceAndChange(&row, *price_file);
              column.texts[s] = field.source == FieldSource::kPrice ? price : change;
              column.values[s] = ValueOf(column.texts[s]);
              break;
            }
            default:
              break;
          }
        }
      }
    }

    // Sectors and markets.
    std::optional<StringGrid> types;
    std::vector<std::vector<bool>> member_of(conditions.size());
    for (size_t k = 0; k < conditions.size(); ++k) {
      const Condition& c = conditions[k];
      const ScreenField* field = fields.Find(c.field);
      if (field->source != FieldSource::kSector) continue;
      if (!types) {
        types.emplace();
        if (LoadTable(folder, layout::kStockTypeFileName, *types) != ReadResult::kRead) {
          result.error = "缺少板块数据 " + std::string(layout::kStockTypeFileName) + "，未选股。";
          return result;
        }
      }
      std::vector<std::string> members;
      std::vector<std::string> sectors;
      for (int col = 1; col < types->ColCount(); ++col) {
        const std::string_view label = TrimView(types->Cell(col, 0));
        if (label.size() > 2) sectors.emplace_back(label.substr(2));
      }
      for (std::string_view prefix : {layout::kIndustryLabel, layout::kConceptLabel}) {
        for (std::string& code : SectorMemberCodes(*types, std::string(prefix) + c.text)) {
          members.push_back(std::move(code));
        }
      }
      if (std::find(sectors.begin(), sectors.end(), c.text) == sectors.end()) {
        FieldList sector_names;
        for (const std::string& sector : sectors) sector_names.fields.push_back({sector});
        result.error = "没有名为“" + c.text + "”的板块";
        const auto near = sector_names.Closest(c.text);
        if (!near.empty()) {
          result.error += "，相近的有：";
          for (size_t j = 0; j < near.size(); ++j) result.error += (j ? "、" : "") + near[j];
        }
        result.error += "。";
        return result;
      }
      member_of[k].assign(n, false);
      for (const std::string& code : members) {
        const auto found = index.find(code);
        if (found != index.end()) member_of[k][found->second] = true;
      }
    }
    for (Column& column : columns) {
      if (column.field->source == FieldSource::kMarket) column.texts = markets;
      if (column.field->source == FieldSource::kBoard) column.texts = boards;
    }

    // Each condition's column, found once: the stocks are many.
    std::vector<const Column*> column_of(conditions.size());
    for (size_t k = 0; k < conditions.size(); ++k) {
      for (const Column& column : columns) {
        if (column.field->name == conditions[k].field) column_of[k] = &column;
      }
    }

    // The bounds of the ranks, over the whole market.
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

    std::vector<size_t> found;
    for (size_t s = 0; s < n; ++s) {
      bool all = true;
      for (size_t k = 0; k < conditions.size() && all; ++k) {
        const Condition& c = conditions[k];
        const FieldSource source = column_of[k]->field->source;
        if (source == FieldSource::kSector) {
          all = member_of[k][s];
        } else if (source == FieldSource::kMarket) {
          all = markets[s] == c.text;
        } else if (source == FieldSource::kBoard) {
          all = boards[s] == c.text;
        } else {
          all = Holds(c, column_of[k]->values[s], bounds[k]);
        }
      }
      if (all) found.push_back(s);
    }

    // Ordered by the first numeric condition's field.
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

    result.header = {"序号", "代码", "名称"};
    std::vector<const Column*> shown;
    for (const Column& column : columns) {
      if (column.field->source == FieldSource::kSector) continue;
      result.header.push_back(column.field->name);
      shown.push_back(&column);
    }
    for (size_t k = 0; k < found.size(); ++k) {
      const size_t s = found[k];
      std::vector<std::string> row{std::to_string(k + 1), codes[s], names[s]};
      for (const Column* column : shown) row.push_back(column->texts[s]);
      result.rows.push_back(std::move(row));
    }
  } catch (const DataFileError& e) {
    result.error = std::string(e.what()) + " 未选股。";
    result.rows.clear();
  }
  return result;
}

}  // namespace kestrin
