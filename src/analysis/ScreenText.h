// A screen's text form: its conditions, all of which must hold, separated
// by ";", each a field, an operator and its value(s):
//   5日涨幅% > 5; 主力5日 > 0; 换手率% 介于 2 10; 板块 属于 半导体
// The operators: > >= < <= = (against a number; 市场 = 沪A, 板别 = 创业板), 介于
// a b (both bounds included; reversed bounds are swapped), 前 N 名 and 后 N
// 名 (the N highest or lowest over the whole market, ties kept together), 属于
// (a sector by its name, a market or a board). A market or a board is one of
// the code table's (data/MarketCodes.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/ScreenFields.h"

namespace kestrin {

enum class ScreenOp { kGreater, kGreaterEq, kLess, kLessEq, kEqual, kBetween, kTop, kBottom, kIn };

// The operators as a condition writes them, in the order a list offers them.
inline constexpr const char* kScreenOps[] = {">", ">=", "<", "<=", "=", "介于", "前", "后", "属于"};

struct Condition {
  std::string field;  // GBK
  ScreenOp op = ScreenOp::kGreater;
  double low = 0, high = 0;  // the number, or 介于's bounds
  int count = 0;             // 前/后 N 名
  std::string text;          // 属于's sector, market or board; = 's market or board
};

// The largest N of 前 N 名 and 后 N 名.
inline constexpr int kMaxRank = 100000;

struct ParsedScreen {
  std::vector<Condition> conditions;
  std::string error;  // GBK; the first fault found, empty when none
};

// Parses the text form against the fields: a control character, an unknown
// field, a value that is not a number, a missing bound, an N out of range or
// an operator the field does not take is an error that says which.
ParsedScreen ParseScreen(std::string_view text, const FieldList& fields);

// A number as the text form writes it: the shortest text that reads back as
// the same number, in plain decimals ("0.00004") when that takes at most 20
// characters, else with an exponent ("1e+21").
std::string ScreenNumber(double value);

// What a text with a control character is told (GBK).
inline constexpr char kControlInConditions[] = "条件中不能有控制字符（如换行、制表符）。";

// One condition, and a whole screen, in the text form.
std::string ConditionText(const Condition& condition);
std::string ScreenText(const std::vector<Condition>& conditions);

// The operator of a word of the text form ("前" stands for 前 N 名).
bool ParseScreenOp(std::string_view word, ScreenOp& op);

}  // namespace kestrin
