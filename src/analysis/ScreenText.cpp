#include "analysis/ScreenText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "data/MarketCodes.h"
#include "data/NumberText.h"
#include "data/SavedScreens.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {

// The words of a condition: runs of text between spaces (ASCII or the
// full-width space; a tab, a control character, is refused before). The comparison signs also break
// words, so that "5日涨幅%>5" reads as "5日涨幅% > 5".
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t k = 0; k < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c >= 0x81 && k + 1 < text.size()) {
      if (text.compare(k, 2, "\xA1\xA1") == 0) {  // the full-width space
        flush();
      } else {
        word.append(text.substr(k, 2));
      }
      k += 2;
      continue;
    }
    if (c == ' ') {
      flush();
      ++k;
    } else if (c == '>' || c == '<' || c == '=') {
      flush();
      word.push_back(static_cast<char>(c));
      if ((c == '>' || c == '<') && k + 1 < text.size() && text[k + 1] == '=') word.push_back('=');
      k += word.size();
      flush();
    } else {
      word.push_back(static_cast<char>(c));
      ++k;
    }
  }
  flush();
  return words;
}

bool Number(const std::string& word, double& value) {
  return ParseNumberTo(word, value) && std::isfinite(value);
}

std::string Quoted(std::string_view text) {
  return "“" + std::string(text) + "”";
}

// A condition's words after its field and operator, and how they are said
// wrong.
struct ValueWords {
  const std::vector<std::string>& words;
  std::string whole;  // the field and the operator, quoted
  size_t Count() const { return words.size() - 2; }
  // Whether there are `n` of them; else `error` says what is missing or
  // left over.
  bool Expect(size_t n, const char* what, std::string& error) const {
    if (Count() == n) return true;
    error = "条件" + whole + (Count() < n ? "缺少" : "多出了") + what + "。";
    return false;
  }
};

// The unknown field, with the nearest names there are.
std::string UnknownField(const FieldList& fields, const std::string& name) {
  std::string error = "未知的字段" + Quoted(name);
  const auto near = fields.Closest(name);
  if (!near.empty()) {
    error += "，相近的有：";
    for (size_t k = 0; k < near.size(); ++k) error += (k ? "、" : "") + near[k];
  }
  return error + "。";
}

// 板块 属于 NAME; 市场 or 板别 = (or 属于) a name of the code table.
bool ReadNamedValue(const ScreenField& field, const ValueWords& value, Condition& out,
                    std::string& error) {
  if (field.source == FieldSource::kSector) {
    if (out.op != ScreenOp::kIn) {
      error = "板块只能用“属于”，如“板块 属于 半导体”。";
      return false;
    }
    if (!value.Expect(1, "板块名称", error)) return false;
    out.text = value.words[2];
    return true;
  }
  // 市场 takes the markets of the code table, 板别 its boards.
  const bool market = field.source == FieldSource::kMarket;
  const std::span<const std::string_view> names = market ? codes::Markets() : codes::BoardNames();
  const std::string what = market ? "市场" : "板别";
  if (out.op != ScreenOp::kIn && out.op != ScreenOp::kEqual) {
    error = what + "只能用“=”或“属于”，如“" + what + " = " + std::string(names.front()) + "”。";
    return false;
  }
  if (!value.Expect(1, market ? "市场名称" : "板别名称", error)) return false;
  if (std::find(names.begin(), names.end(), value.words[2]) == names.end()) {
    error = "没有名为" + Quoted(value.words[2]) + "的" + what + "，可用：";
    for (size_t k = 0; k < names.size(); ++k) error += (k ? "、" : "") + std::string(names[k]);
    error += "。";
    return false;
  }
  out.op = ScreenOp::kEqual;
  out.text = value.words[2];
  return true;
}

// A number, 介于's two bounds, or 前/后's rank.
bool ReadNumericValue(const ScreenField& field, const ValueWords& value, Condition& out,
                      std::string& error) {
  const std::vector<std::string>& words = value.words;
  switch (out.op) {
    case ScreenOp::kIn:
      error = Quoted(field.name) + "是数值，不能用“属于”。";
      return false;
    case ScreenOp::kBetween:
      if (!value.Expect(2, "上下限", error)) return false;
      if (!Number(words[2], out.low) || !Number(words[3], out.high)) {
        error = Quoted(Number(words[2], out.low) ? words[3] : words[2]) + "不是数字。";
        return false;
      }
      if (out.low > out.high) std::swap(out.low, out.high);
      return true;
    case ScreenOp::kTop:
    case ScreenOp::kBottom: {
      // 前 N 名: the last word may be left out.
      if (!(value.Count() == 2 && words[3] == "名") && !value.Expect(1, "名次", error)) {
        return false;
      }
      double count = 0;
      if (!Number(words[2], count) || count != std::floor(count) || count < 1 || count > kMaxRank) {
        error = "名次" + Quoted(words[2]) + "应是 1 到 " + std::to_string(kMaxRank) + " 的整数。";
        return false;
      }
      out.count = static_cast<int>(count);
      return true;
    }
    default:
      if (!value.Expect(1, "数值", error)) return false;
      if (!Number(words[2], out.low)) {
        error = Quoted(words[2]) + "不是数字。";
        return false;
      }
      return true;
  }
}

// A condition's words read against the field list; false with `error` set
// when they cannot be.
bool ReadCondition(std::vector<std::string> words, const FieldList& fields, Condition& out,
                   std::string& error) {
  // "前10名" written as one word: 前, 10, 名.
  if (words.size() == 2 && words[1].size() > 4 &&
      (words[1].starts_with("前") || words[1].starts_with("后")) && words[1].ends_with("名")) {
    const std::string word = words[1];
    words = {words[0], word.substr(0, 2), word.substr(2, word.size() - 4), "名"};
  }
  const ScreenField* field = fields.Find(words[0]);
  if (!field) {
    error = UnknownField(fields, words[0]);
    return false;
  }
  out.field = field->name;
  if (words.size() < 2 || !ParseScreenOp(words[1], out.op)) {
    error = "条件" + Quoted(words[0]) + "缺少比较方式（> >= < <= = 介于 前 后 属于）。";
    return false;
  }
  const ValueWords value{words, Quoted(field->name + " " + words[1])};
  return field->source == FieldSource::kSector || field->Named()
             ? ReadNamedValue(*field, value, out, error)
             : ReadNumericValue(*field, value, out, error);
}

}  // namespace

bool ParseScreenOp(std::string_view word, ScreenOp& op) {
  const std::pair<std::string_view, ScreenOp> ops[] = {
      {">", ScreenOp::kGreater}, {">=", ScreenOp::kGreaterEq}, {"<", ScreenOp::kLess},
      {"<=", ScreenOp::kLessEq}, {"=", ScreenOp::kEqual},      {"介于", ScreenOp::kBetween},
      {"前", ScreenOp::kTop},    {"后", ScreenOp::kBottom},    {"属于", ScreenOp::kIn}};
  for (const auto& [text, value] : ops) {
    if (word == text) {
      op = value;
      return true;
    }
  }
  return false;
}

ParsedScreen ParseScreen(std::string_view text, const FieldList& fields) {
  ParsedScreen parsed;
  if (HasControlCharacter(text)) {
    parsed.error = kControlInConditions;
    return parsed;
  }
  // The conditions: between ";" or the full-width "；", read character by
  // character (a GBK trail byte is never ";").
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t k = 0; k <= text.size();) {
    if (k == text.size() || text[k] == ';') {
      parts.push_back(text.substr(start, k - start));
      start = ++k;
    } else if (static_cast<unsigned char>(text[k]) >= 0x81 && k + 1 < text.size()) {
      if (text.compare(k, 2, "\xA3\xBB") == 0) {
        parts.push_back(text.substr(start, k - start));
        start = k + 2;
      }
      k += 2;
    } else {
      ++k;
    }
  }
  for (std::string_view part : parts) {
    const std::vector<std::string> words = Words(part);
    if (words.empty()) continue;
    Condition condition;
    if (!ReadCondition(words, fields, condition, parsed.error)) {
      parsed.conditions.clear();
      return parsed;
    }
    parsed.conditions.push_back(std::move(condition));
  }
  if (parsed.conditions.empty()) parsed.error = "没有选股条件。";
  return parsed;
}

std::string ScreenNumber(double value) {
  if (value == 0) return "0";  // a negative zero too
  // The shortest text that reads back to the same double, in plain decimals
  // unless they are too many to read at a glance.
  constexpr size_t kPlainLength = 20;
  char text[400];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc() || static_cast<size_t>(end - text) > kPlainLength) {
    end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  }
  return std::string(text, end);
}

std::string ConditionText(const Condition& c) {
  const auto number = ScreenNumber;
  switch (c.op) {
    case ScreenOp::kBetween:
      return c.field + " 介于 " + number(c.low) + " " + number(c.high);
    case ScreenOp::kTop:
      return c.field + " 前 " + std::to_string(c.count) + " 名";
    case ScreenOp::kBottom:
      return c.field + " 后 " + std::to_string(c.count) + " 名";
    case ScreenOp::kIn:
      return c.field + " 属于 " + c.text;
    default: {
      const char* signs[] = {">", ">=", "<", "<=", "="};
      const std::string sign = signs[static_cast<int>(c.op)];
      return c.field + " " + sign + " " + (c.text.empty() ? number(c.low) : c.text);
    }
  }
}

std::string ScreenText(const std::vector<Condition>& conditions) {
  std::string text;
  for (const Condition& c : conditions) text += (text.empty() ? "" : "; ") + ConditionText(c);
  return text;
}

}  // namespace kestrin
