// The analysis data files' columns, described once: each table file's name,
// header rows, identity columns and value columns with their captions and
// decimals, and for the day-grouped files how a day's values repeat. The
// service's engine and the sample generator write the files from it, and
// the client's readers find their columns through it, so that nothing
// counts columns by hand. Texts are GBK.
#pragma once

#include <algorithm>
#include <cassert>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// How a table file stores each row's record (the cells as lines): reversed
// whole, each cell of columns 0 to 7 reversed, or as it is. The file's name
// tells which (layout::StorageOf).
enum class StorageVariant {
  kReversedRecords,  // the "xqmstockdata_" table files
  kReversedCells,    // the code list, xqmband.bin
  kPlain,            // the stock types, stocktype.bin
};

}  // namespace kestrin

namespace kestrin::layout {

// The first columns of every stock table: the row's number, the stock's code
// and its name; a sector table has the number and the sector's name.
inline constexpr int kNumberCol = 0;
inline constexpr int kCodeCol = 1;
inline constexpr int kNameCol = 2;
inline constexpr int kSectorNameCol = 1;

struct ValueColumn {
  std::string_view caption;
  int decimals;
};

struct TableFile {
  std::string_view name;                // "xqmstockdata_1.bin"
  std::string_view what;                // how the client names the file to the user
  int header_rows;                      // 1, or 2 for the day-grouped files
  int identity_cols;                    // 3 for stocks, 2 for sectors
  std::span<const ValueColumn> values;  // of a row, or of each day
  bool per_day;                         // the values repeat for each day, newest first

  // The column of value `k`, of day `day` (0 the newest) where the values
  // repeat per day. Expects k one of the file's values and day >= 0 (0 for
  // a flat file).
  constexpr int Column(int k, int day = 0) const {
    assert(k >= 0 && k < static_cast<int>(values.size()) && day >= 0 && (per_day || day == 0));
    return identity_cols + (per_day ? day * static_cast<int>(values.size()) : 0) + k;
  }
  // How many whole days a table of `cols` columns holds.
  constexpr int DaysIn(int cols) const {
    return per_day ? std::max(0, (cols - identity_cols) / static_cast<int>(values.size())) : 0;
  }
  // The columns of a table of `days` days (or of a row, for a flat file).
  constexpr int Columns(int days = 0) const {
    return identity_cols + static_cast<int>(values.size()) * (per_day ? days : 1);
  }
};

// xqmstockdata_1.bin: the gains over 5 to 60 bars and the rebound chance.
enum Strength { kGain5, kGain10, kGain20, kGain30, kGain40, kGain60, kRebound };
inline constexpr ValueColumn kStrengthValues[] = {
    {"5日涨幅%", 2},  {"10日涨幅%", 2}, {"20日涨幅%", 2}, {"30日涨幅%", 2},
    {"40日涨幅%", 2}, {"60日涨幅%", 2}, {"反弹概率%", 2}};
inline constexpr TableFile kStrengthFile{"xqmstockdata_1.bin", "强弱分析", 1, 3,
                                         kStrengthValues,      false};

// xqmstockdata_2.bin: the streaks and the month's range.
enum Trend {
  kUpStreak,
  kRiseStreak,
  kUpShare,
  kMeanTopGain,
  kMonthHigh,
  kMonthLow,
  kClose,
  kStrong
};
inline constexpr ValueColumn kTrendValues[] = {
    {"连涨天数", 0}, {"连阳天数", 0}, {"月上涨比例", 2}, {"日均最大涨幅%", 2},
    {"月最高价", 2}, {"月最低价", 2}, {"现价", 2},       {"强势系数", 2}};
inline constexpr TableFile kTrendFile{"xqmstockdata_2.bin", "近期走势", 1, 3, kTrendValues, false};

// xqmstockdata_3.bin: the volume ratios and the day's range and turnover.
enum Turnover {
  kRatio5To10,
  kRatio5To20,
  kRatio10To30,
  kRatio20To60,
  kRange,
  kTurnoverRate,
  kAmount
};
inline constexpr ValueColumn kTurnoverValues[] = {
    {"5日/10日量比", 2}, {"5日/20日量比", 2}, {"10日/30日量比", 2}, {"20日/60日量比", 2},
    {"振幅%", 2},        {"换手率%", 2},      {"成交额(亿)", 3}};
inline constexpr TableFile kTurnoverFile{"xqmstockdata_3.bin", "成交对比", 1, 3,
                                         kTurnoverValues,      false};

// The order sizes of the money flow, as the capital file's values of a day
// and the engine's flows count them: super-large, large, medium, small.
enum OrderSize { kSuperLarge, kLarge, kMedium, kSmall, kOrderSizes };

// xqmstockdata_5.bin: each day's net capital by order size, in 10^8 yuan.
inline constexpr ValueColumn kCapitalValues[] = {
    {"超大单", 4}, {"大单", 4}, {"中单", 4}, {"小单", 4}};
inline constexpr TableFile kCapitalFile{"xqmstockdata_5.bin", "资金流向", 2, 3,
                                        kCapitalValues,       true};

// xqmstockdata_6.bin: each day's main force (super-large and large).
inline constexpr ValueColumn kMainForceValues[] = {{"主力资金(亿)", 4}};
inline constexpr TableFile kMainForceFile{"xqmstockdata_6.bin", "主力追踪", 2, 3,
                                          kMainForceValues,     true};

// xqmstockdata_9.bin: each day's growth coefficient.
inline constexpr ValueColumn kGrowthValues[] = {{"增势系数", 3}};
inline constexpr TableFile kGrowthFile{"xqmstockdata_9.bin", "增势系数", 2, 3, kGrowthValues, true};

// xqmstockdata_4.bin and xqmstockdata_11.bin: each sector's main force a day.
inline constexpr ValueColumn kIndustryValues[] = {{"行业板块", 3}};
inline constexpr TableFile kIndustryFile{"xqmstockdata_4.bin", "行业板块", 2, 2,
                                         kIndustryValues,      true};
inline constexpr ValueColumn kConceptValues[] = {{"概念板块", 3}};
inline constexpr TableFile kConceptFile{"xqmstockdata_11.bin", "概念板块", 2, 2,
                                        kConceptValues,        true};

// xqmstockdata_12.bin: each day's prices, forward-adjusted to the file's
// date (前复权), its volume (in 手, 100 shares) and its return in %.
enum Price { kOpen, kHigh, kLow, kPriceClose, kVolume, kPriceChange };
inline constexpr ValueColumn kPriceValues[] = {{"开盘", 2}, {"最高", 2},       {"最低", 2},
                                               {"收盘", 2}, {"成交量(手)", 0}, {"涨幅%", 2}};
inline constexpr TableFile kPriceFile{"xqmstockdata_12.bin", "价格", 2, 3, kPriceValues, true};
// The price file as earlier services wrote it: five values a day, no return.
inline constexpr TableFile kFiveValuePriceFile{
    "xqmstockdata_12.bin", "价格", 2, 3, std::span<const ValueColumn>(kPriceValues, 5), true};
// Which of the two a price file is, from its second header row's caption at
// the first day's return column (kPriceFile.Column(kPriceChange)).
const TableFile& PriceFileOf(std::string_view caption_at_change);

// xqmstockdata_13.bin (行情): the day's facts of each stock with a bar on the
// file's date. 涨停 is 1 at the upper limit price, -1 at the lower, 0
// otherwise; 连板 the bars in a row ending there that closed at the upper
// limit; 上市天数 the trading days since listing.
enum Quote { kQuoteChange, kLimitState, kLimitStreak, kDaysListed, kFloatValue, kTotalValue };
inline constexpr ValueColumn kQuoteValues[] = {{"涨幅%", 2},        {"涨停", 0},
                                               {"连板", 0},         {"上市天数", 0},
                                               {"流通市值(亿)", 2}, {"总市值(亿)", 2}};
inline constexpr TableFile kQuoteFile{"xqmstockdata_13.bin", "行情", 1, 3, kQuoteValues, false};

// The table files the service writes, in the order of their numbers.
inline constexpr const TableFile* kTableFiles[] = {
    &kStrengthFile,  &kTrendFile,  &kTurnoverFile, &kIndustryFile, &kCapitalFile,
    &kMainForceFile, &kGrowthFile, &kConceptFile,  &kPriceFile,    &kQuoteFile};

// The identity captions of row 0.
inline constexpr std::string_view kNumberCaption = "序号";
inline constexpr std::string_view kCodeCaption = "代码";
inline constexpr std::string_view kNameCaption = "名称";
inline constexpr std::string_view kSectorCaption = "板块名称";

// xqmband.bin, the code list: code, name, abbreviation, then columns the
// client does not read.
inline constexpr std::string_view kBandFileName = "xqmband.bin";
inline constexpr std::string_view kBandCaptions[] = {
    "代码", "名称", "简称", "市场", "板块", "上市年份", "总股本", "流通股本", "备注"};
enum Band {
  kBandCode,
  kBandName,
  kBandAbbreviation,
  kBandMarket,
  kBandBoard,
  kBandListingYear,
  kBandTotalShares,
  kBandFloatShares,
  kBandExchange
};

// stocktype.bin: row 0 the sector labels from column 1, "0_" and the name
// for an industry, "1_" for a concept; a member's cell holds kMember.
inline constexpr std::string_view kStockTypeFileName = "stocktype.bin";
inline constexpr std::string_view kIndustryLabel = "0_";
inline constexpr std::string_view kConceptLabel = "1_";
inline constexpr std::string_view kMember = "8";

// xqmstockdata_7.bin, a line per stock: code, circulating capital in 10^4
// shares, name, separated by "=".
inline constexpr std::string_view kLineListFileName = "xqmstockdata_7.bin";
inline constexpr int kCirculatingDecimals = 2;

// xqmdata.txt: the data's date.
inline constexpr std::string_view kDateFileName = "xqmdata.txt";

// What a data file of the program folder is, told by its name alone: a
// table file ("xqmstockdata_N.bin" but the line list), the code list, the
// stock types, the line list, the date file, or none of them.
enum class FileKind { kTable, kCodeList, kStockTypes, kLineList, kDate, kOther };
FileKind KindOf(std::string_view file_name);

// How a table file of that name stores its records: the code list and the
// stock types each their own way, any other reversed whole.
StorageVariant StorageOf(std::string_view file_name);

// Row 0's caption of a day-grouped file at day `day` (0 the newest) where a
// day has one value: "第N日".
std::string DayCaption(int day);

// The header rows of a table file with `days` days (a flat file: its one
// caption row). Row 0 holds the identity captions. A day-grouped file with
// one value a day has "第N日" in row 0 over the day's label in row 1; one
// with several has the day's label in row 0 at the day's first column over
// the values' captions. Row 1's first cells hold `date` and, where a day
// has one value, that value's caption.
std::vector<std::vector<std::string>> HeaderRows(const TableFile& file,
                                                 std::span<const std::string> day_labels,
                                                 std::string_view date);

}  // namespace kestrin::layout
