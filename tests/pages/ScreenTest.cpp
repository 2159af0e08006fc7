// Screens over a market of five stocks worked out by hand: the fields from
// the files' captions, the text form, every operator, the order of the
// result, and the messages for what cannot run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "analysis/ScreenRun.h"
#include "data/DataWriter.h"
#include "data/FileLayout.h"
#include "picking/ScreenPage.h"

namespace kestrin {
namespace {

using test::TempFolder;

// 600001 and 000001 are 半导体, 600002 新能源; 830001 trades in Beijing.
struct Market {
  Market() {
    folder.WriteTable(layout::kBandFileName,
                      {{"代码", "名称", "简称", "市场"},
                       {"600001", "甲", "J", "沪A"},
                       {"600002", "乙", "Y", "沪A"},
                       {"000001", "丙", "B", "深A"},
                       {"000002", "丁", "D", "深A"},
                       {"830001", "戊", "W", "北A"}},
                      -1);
    folder.WriteTable(layout::kStockTypeFileName,
                      {{"代码", "0_半导体", "1_新能源"},
                       {"600001", "8", ""},
                       {"600002", "", "8"},
                       {"000001", "8", ""}},
                      -1);
    // The strength table with a column the service added: a field too.
    folder.WriteTable(layout::kStrengthFile.name, {{"序号", "代码", "名称", "5日涨幅%", "新指标"},
                                                   {"1", "600001", "甲", "6.00", "1"},
                                                   {"2", "600002", "乙", "4.00", "2"},
                                                   {"3", "000001", "丙", "8.50", "3"},
                                                   {"4", "000002", "丁", "", "4"},
                                                   {"5", "830001", "戊", "6.00", "5"}});
    folder.WriteTable(layout::kTurnoverFile.name, {{"序号", "代码", "名称", "换手率%"},
                                                   {"1", "600001", "甲", "3.00"},
                                                   {"2", "600002", "乙", "12.00"},
                                                   {"3", "000001", "丙", "2.00"},
                                                   {"4", "000002", "丁", "5.00"},
                                                   {"5", "830001", "戊", "1.00"}});
    // Three days of main force, newest first.
    folder.WriteTable(layout::kMainForceFile.name,
                      {{"序号", "代码", "名称", "第1日", "第2日", "第3日"},
                       {"12-15", "主力资金(亿)", "", "12-15", "12-12", "12-11"},
                       {"1", "600001", "甲", "0.1000", "0.2000", "-0.5000"},
                       {"2", "600002", "乙", "-1.0000", "2.0000", "3.0000"},
                       {"3", "000001", "丙", "0.5000", "x", "0.5000"},
                       {"4", "000002", "丁", "1.0000", "1.0000", "1.0000"},
                       {"5", "830001", "戊", "-1.0000", "-1.0000", "9"}});
    folder.Write(layout::kLineListFileName,
                 EncodeLineList({"600001=10000=甲", "600002=100000=乙", "000001=10000=丙"}));
  }
  std::vector<std::string> Codes(const std::string& text) {
    const FieldList fields = ReadScreenFields(folder.files());
    const ParsedScreen parsed = ParseScreen(text, fields);
    EXPECT_EQ(parsed.error, "") << text;
    last = RunScreen(folder.files(), fields, parsed.conditions);
    EXPECT_EQ(last.error, "") << text;
    std::vector<std::string> codes;
    for (const auto& row : last.rows) codes.push_back(row[1]);
    return codes;
  }
  std::string Error(const std::string& text) {
    const FieldList fields = ReadScreenFields(folder.files());
    const ParsedScreen parsed = ParseScreen(text, fields);
    if (!parsed.error.empty()) return parsed.error;
    return RunScreen(folder.files(), fields, parsed.conditions).error;
  }

  TempFolder folder;
  ScreenResult last;
};

using Codes = std::vector<std::string>;

TEST(Screen, EachOperatorOnAMarketWorkedOutByHand) {
  Market m;
  const std::pair<const char*, Codes> cases[] = {
      // Highest first (lowest first for < and <=); an empty cell fails.
      {"5日涨幅% > 5", {"000001", "600001", "830001"}},
      {"5日涨幅% >= 6", {"000001", "600001", "830001"}},
      {"5日涨幅% < 6", {"600002"}},
      {"5日涨幅% <= 6", {"600002", "600001", "830001"}},  // lowest first
      {"5日涨幅% = 6", {"600001", "830001"}},
      // Reversed bounds are swapped; both included.
      {"换手率% 介于 5 2", {"000002", "600001", "000001"}},
      // Ranks over the whole market, ties kept together.
      {"5日涨幅% 前 2 名", {"000001", "600001", "830001"}},
      {"5日涨幅% 前1名", {"000001"}},
      {"5日涨幅% 后 1 名", {"600002"}},
      {"换手率% 后 2", {"830001", "000001"}},
      // Day totals: over the newest N days, a day without a number skipped.
      {"主力2日 > 0", {"000002", "600002", "000001", "600001"}},
      {"主力3日 < 0", {"600001"}},
      // 10000 x the total / the circulating capital; none without a capital.
      {"主力2日占比 >= 0.1", {"000001", "600001", "600002"}},
      {"板块 属于 半导体", {"600001", "000001"}},
      {"市场 = 深A", {"000001", "000002"}},
      {"市场 属于 北A", {"830001"}},
      // All must hold; compact and full-width forms read too.
      {"5日涨幅%>5;市场 属于 沪A", {"600001"}},
      {"5日涨幅% > 5； 板块　属于　半导体; 主力2日 > 0.4", {"000001"}},
      {"新指标 >= 4", {"830001", "000002"}},
  };
  for (const auto& [text, codes] : cases) EXPECT_EQ(m.Codes(text), codes) << text;
}

TEST(Screen, TheResultShowsTheFieldsItUsed) {
  Market m;
  m.Codes("板块 属于 半导体; 主力2日 > 0; 5日涨幅% > 5");
  EXPECT_EQ(m.last.header,
            (std::vector<std::string>{"序号", "代码", "名称", "主力2日", "5日涨幅%"}));
  ASSERT_EQ(m.last.rows.size(), 2u);
  EXPECT_EQ(m.last.rows[0], (std::vector<std::string>{"1", "000001", "丙", "0.5000", "8.50"}));
  EXPECT_EQ(m.last.rows[1], (std::vector<std::string>{"2", "600001", "甲", "0.3000", "6.00"}));
  EXPECT_EQ(m.last.market, 5);
  m.Codes("主力2日占比 > 0");
  EXPECT_EQ(m.last.rows[0][3], "0.50");
}

TEST(Screen, TheFieldsComeFromTheFilesCaptions) {
  Market m;
  const FieldList fields = ReadScreenFields(m.folder.files());
  for (const char* name :
       {"5日涨幅%", "新指标", "换手率%", "主力1日", "主力3日", "主力3日占比", "板块", "市场"}) {
    const ScreenField* field = fields.Find(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_TRUE(field->present) << name;
  }
  EXPECT_EQ(fields.Find("主力4日"), nullptr);  // the file holds three days
  // Missing files still name their fields, to say which file is missing.
  ASSERT_NE(fields.Find("超大单5日"), nullptr);
  EXPECT_FALSE(fields.Find("超大单5日")->present);
  EXPECT_FALSE(fields.Find("涨幅%")->present);
}

TEST(Screen, WhatCannotRunIsSaidAndNamesTheFault) {
  Market m;
  m.folder.Write(layout::kGrowthFile.name, "damaged");
  const std::pair<const char*, const char*> cases[] = {
      {"5日涨副% > 5", "未知的字段“5日涨副%”，相近的有：5日涨幅%"},
      {"5日涨幅% > abc", "“abc”不是数字。"},
      {"5日涨幅% > 5; 换手率% 介于 2", "缺少上下限"},
      {"5日涨幅% 前 0 名", "名次“0”应是 1 到 100000 的整数。"},
      {"5日涨幅% 前 1.5 名", "名次“1.5”"},
      {"5日涨幅%", "缺少比较方式"},
      {"板块 > 3", "板块只能用“属于”"},
      {"市场 介于 1 2", "市场只能用"},
      {"换手率% 属于 半导体", "不能用“属于”"},
      {" ; ", "没有选股条件。"},
      {"板块 属于 半导", "没有名为“半导”的板块，相近的有：半导体"},
      {"超大单5日 > 0", "缺少资金流向数据 xqmstockdata_5.bin，未选股。"},
      {"增势2日 > 0", "xqmstockdata_9.bin 已损坏。未选股。"},
      {"涨幅% > 0", "xqmstockdata_12.bin"},
  };
  for (const auto& [text, said] : cases) {
    const std::string error = m.Error(text);
    EXPECT_NE(error.find(said), std::string::npos) << text << " said: " << error;
  }
}

// The price file of two days for the five stocks, the same values each
// day: open, high, low, close, volume and (in the layout of six values a
// day) the day's return.
void WritePrices(TempFolder& folder, const layout::TableFile& file,
                 const std::vector<std::pair<const char*, const char*>>& close_and_change) {
  auto rows = layout::HeaderRows(file, std::vector<std::string>{"12-15", "12-14"}, "2026-12-15");
  const std::vector<std::string> codes = {"600001", "600002", "000001", "000002", "830001"};
  for (size_t k = 0; k < close_and_change.size() && k < codes.size(); ++k) {
    std::vector<std::string> row(static_cast<size_t>(file.Columns(2)));
    row[layout::kNumberCol] = std::to_string(k + 1);
    row[layout::kCodeCol] = codes[k];
    const auto& [close, change] = close_and_change[k];
    for (int day = 0; day < 2; ++day) {
      for (int v : {layout::kOpen, layout::kHigh, layout::kLow, layout::kPriceClose}) {
        row[static_cast<size_t>(file.Column(v, day))] = close;
      }
      row[static_cast<size_t>(file.Column(layout::kVolume, day))] = "100";
      if (file.values.size() > layout::kPriceChange) {
        row[static_cast<size_t>(file.Column(layout::kPriceChange, day))] = change;
      }
    }
    rows.push_back(row);
  }
  folder.WriteTable(std::string(file.name), rows, file.Columns(2));
}

TEST(Screen, TheDaysReturnFactsMarketsAndBoards) {
  Market m;
  // The day's returns as the price file gives them: 600002 on an ex-rights
  // day (its close far below any earlier one), 000001 on its listing day.
  const std::vector<std::pair<const char*, const char*>> days = {
      {"10.50", "5.00"}, {"9.00", "2.04"}, {"14.40", "44.00"}, {"8.00", "-1.00"}, {"5", "0.50"}};
  WritePrices(m.folder, layout::kPriceFile, days);
  EXPECT_EQ(m.Codes("涨幅% > 1"), (Codes{"000001", "600001", "600002"}));
  EXPECT_EQ(m.last.header.back(), "涨幅%");
  EXPECT_EQ(m.last.rows[0].back(), "44.00");
  // An earlier service's price file of five values a day has no return:
  // no stock passes, and none is made up from two closes.
  WritePrices(m.folder, layout::kFiveValuePriceFile, days);
  EXPECT_EQ(m.Codes("涨幅% > -100"), Codes{});

  // The day's facts take the return from their own file.
  m.folder.WriteTable(
      layout::kQuoteFile.name,
      {{"序号", "代码", "名称", "涨幅%", "涨停", "连板", "上市天数", "流通市值(亿)", "总市值(亿)"},
       {"1", "600001", "甲", "10.00", "1", "2", "3000", "12.00", "20.00"},
       {"2", "600002", "乙", "2.04", "0", "0", "2000", "5.00", ""},
       {"3", "000001", "丙", "44.00", "0", "0", "1", "3.60", "14.40"},
       {"4", "000002", "丁", "-10.00", "-1", "0", "800", "1.00", "2.00"},
       {"5", "830001", "戊", "30.00", "1", "3", "120", "0.50", "0.80"}});
  const std::pair<const char*, Codes> cases[] = {
      {"涨幅% > 1", {"000001", "830001", "600001", "600002"}},
      {"连板 >= 2", {"830001", "600001"}},
      {"涨停 = -1", {"000002"}},
      {"上市天数 < 250", {"000001", "830001"}},
      {"总市值(亿) > 10", {"600001", "000001"}},
      // Boards from the code table where the code list names none.
      {"板别 = 主板", {"600001", "600002", "000001", "000002"}},
      {"板别 属于 北交所", {"830001"}},
      {"板别 = 创业板", {}},
      {"市场 = 沪B", {}},
  };
  for (const auto& [text, codes] : cases) EXPECT_EQ(m.Codes(text), codes) << text;
  // A market or a board the code table does not know is refused, with the
  // ones it knows.
  EXPECT_EQ(m.Error("市场 = 沪C"), "没有名为“沪C”的市场，可用：沪A、沪B、深A、深B、北A。");
  EXPECT_EQ(m.Error("板别 = 中小板"),
            "没有名为“中小板”的板别，可用：主板、创业板、科创板、北交所、B股。");
  EXPECT_NE(m.Error("板别 > 1").find("板别只能用“=”或“属于”"), std::string::npos);
}

TEST(Screen, TheTextFormReadsBackAsItIsWritten) {
  Market m;
  const FieldList fields = ReadScreenFields(m.folder.files());
  const ParsedScreen parsed =
      ParseScreen("5日涨幅%>5.50;换手率% 介于 10 2 ; 5日涨幅% 前10名;板块 属于 半导体", fields);
  ASSERT_EQ(parsed.error, "");
  const std::string text = ScreenText(parsed.conditions);
  EXPECT_EQ(text, "5日涨幅% > 5.5; 换手率% 介于 2 10; 5日涨幅% 前 10 名; 板块 属于 半导体");
  EXPECT_EQ(ScreenText(ParseScreen(text, fields).conditions), text);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Screen, NumbersAreWrittenAsTheyReadBack) {
  Market m;
  const FieldList fields = ReadScreenFields(m.folder.files());
  // The text form of a number, and the number read back from it.
  const std::pair<double, const char*> written[] = {
      {0.00004, "0.00004"},
      {5.5, "5.5"},
      {-0.1, "-0.1"},
      {12345.6789012, "12345.6789012"},
      {0.1 + 0.2, "0.30000000000000004"},
      {2.5e-7, "0.00000025"},
      {-0.0, "0"},
      {1e21, "1e+21"},
      {-1.25e-30, "-1.25e-30"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
  };
  for (const auto& [value, text] : written) {
    EXPECT_EQ(ScreenNumber(value), text);
    const ParsedScreen parsed = ParseScreen("5日涨幅% > " + ScreenNumber(value), fields);
    ASSERT_EQ(parsed.error, "") << text;
    EXPECT_EQ(parsed.conditions[0].low, value) << text;
  }
}

TEST(ScreenPage, SavesTheNumbersAsTypedAndRefusesControlCharacters) {
  Market m;
  ScreenPage page(m.folder.files());
  page.Open();
  page.Rows[0] = {"5日涨幅%", ">", "0.00004", ""};
  page.AddCondition();
  page.Rows[1] = {"换手率%", "介于", "1e-9", "123456.000001"};
  page.edtName = "甲";
  page.SaveScreen();
  EXPECT_EQ(page.Status, "已保存方案“甲”。");
  const std::string saved =
      "[Screens]\r\n甲=5日涨幅% > 0.00004; 换手率% 介于 0.000000001 123456.000001\r\n";
  EXPECT_EQ(ReadFile(m.folder.File(kScreensFile)), saved);

  // A control character in a condition or in the name: said, nothing saved.
  const struct {
    ScreenPage::ConditionRow row;
    const char* name;
    const char* said;
  } refused[] = {
      {{"板块", "属于", "半导\r体", ""}, "乙", "条件中不能有控制字符"},
      {{"市场", "=", "沪\nA", ""}, "乙", "条件中不能有控制字符"},
      {{"板块", "属于", "半导\t体", ""}, "乙", "条件中不能有控制字符"},
      {{"5日涨幅%", ">", "5", ""}, "乙\r丙", "方案名称不能有控制字符"},
      {{"5日涨幅%", ">", "5", ""}, "\x01", "方案名称不能有控制字符"},
  };
  for (const auto& [row, name, said] : refused) {
    page.Rows = {row};
    page.edtName = name;
    page.SaveScreen();
    EXPECT_NE(page.Status.find(said), std::string::npos) << page.Status;
    EXPECT_EQ(ReadFile(m.folder.File(kScreensFile)), saved);
  }
  // The same in the text form as a window or a script sets it.
  EXPECT_FALSE(page.SetText("板块 属于 半导体\r; 5日涨幅% > 1"));
  EXPECT_NE(page.Status.find("条件中不能有控制字符"), std::string::npos) << page.Status;
}

TEST(ScreenPage, RowsRunSaveAndComeBackFromTheList) {
  Market m;
  m.folder.Write(layout::kDateFileName, "2026-12-15\r\n");
  ScreenPage page(m.folder.files());
  page.Open();
  EXPECT_NE(std::find(page.Fields.begin(), page.Fields.end(), "主力3日"), page.Fields.end());
  EXPECT_EQ(std::find(page.Fields.begin(), page.Fields.end(), "超大单5日"), page.Fields.end());
  // Two rows as the controls fill them.
  page.Rows[0] = {"5日涨幅%", ">", "5", ""};
  page.AddCondition();
  page.Rows[1] = {"换手率%", "介于", "10", "2"};
  EXPECT_EQ(page.Text(), "5日涨幅% > 5; 换手率% 介于 10 2");
  page.RunConditions();
  EXPECT_EQ(page.Status, "");
  EXPECT_EQ(page.Found, "选出 2 只股票（共 5 只）");
  ASSERT_EQ(page.SG_1.RowCount(), 3);
  EXPECT_EQ(page.SG_1.Cell(1, 1), "000001");
  EXPECT_EQ(page.SG_1.Cell(4, 0), "换手率%");
  // Saved under a name, in the canonical form.
  page.edtName = "强势";
  page.SaveScreen();
  EXPECT_EQ(page.Status, "已保存方案“强势”。");
  EXPECT_EQ(ReadFile(m.folder.File(kScreensFile)),
            "[Screens]\r\n强势=5日涨幅% > 5; 换手率% 介于 2 10\r\n");
  EXPECT_EQ(page.SavedNames, std::vector<std::string>{"强势"});
  EXPECT_EQ(page.SavedIndex, 0);

  // Another page (a client started again) runs it from the list.
  ScreenPage again(m.folder.files());
  again.Open();
  ASSERT_EQ(again.SavedNames, std::vector<std::string>{"强势"});
  again.ChooseSaved(0);
  ASSERT_EQ(again.Rows.size(), 2u);
  EXPECT_EQ(again.Rows[1].op, "介于");
  EXPECT_EQ(again.Rows[1].first, "2");
  EXPECT_EQ(again.Found, page.Found);
  EXPECT_EQ(again.SG_1.Cell(1, 2), page.SG_1.Cell(1, 2));

  // Newer data: opening the page runs the screen again.
  m.folder.WriteTable(layout::kTurnoverFile.name, {{"序号", "代码", "名称", "换手率%"},
                                                   {"1", "600001", "甲", "30.00"},
                                                   {"3", "000001", "丙", "2.00"}});
  again.Open();
  EXPECT_EQ(again.Found, "选出 2 只股票（共 5 只）");  // the same date: not run
  m.folder.Write(layout::kDateFileName, "2026-12-16\r\n");
  again.Open();
  EXPECT_EQ(again.Found, "选出 1 只股票（共 5 只）");

  // Deleted from the list and the file.
  again.DeleteSavedScreen();
  EXPECT_EQ(again.Status, "已删除方案“强势”。");
  EXPECT_TRUE(again.SavedNames.empty());
  EXPECT_EQ(ReadFile(m.folder.File(kScreensFile)), "[Screens]\r\n");
}

TEST(ScreenPage, WhatCannotBeDoneIsSaidAndChangesNothing) {
  Market m;
  ScreenPage page(m.folder.files());
  page.Open();
  page.Rows[0] = {"5日涨幅%", ">", "5", ""};
  page.RunConditions();
  // A fault in a row: said, the grid emptied, nothing saved.
  page.Rows[0] = {"5日涨幅%", ">", "五", ""};
  page.RunConditions();
  EXPECT_EQ(page.Status, "“五”不是数字。");
  EXPECT_EQ(page.Found, "");
  page.edtName = "坏";
  page.SaveScreen();
  EXPECT_EQ(page.Status, "“五”不是数字。");
  EXPECT_FALSE(std::filesystem::exists(m.folder.File(kScreensFile)));
  page.Rows[0].first = "5";
  page.edtName = "a=b";
  page.SaveScreen();
  EXPECT_NE(page.Status.find("方案名称"), std::string::npos);
  // Ten rows at most; the only row is emptied, not removed.
  for (int k = 0; k < 12; ++k) page.AddCondition();
  EXPECT_EQ(page.Rows.size(), 10u);
  EXPECT_NE(page.Status.find("最多 10 个条件"), std::string::npos);
  while (page.Rows.size() > 1) page.RemoveCondition();
  page.RemoveCondition();
  EXPECT_EQ(page.Rows[0].field, "");
  EXPECT_EQ(page.Text(), "");
  // A damaged screens file: said once, its lines kept in a copy on saving.
  m.folder.Write(kScreensFile, "[Screens]\r\n甲=5日涨幅% > 1\r\n???\r\n");
  // Newer data: the last screen runs again.
  m.folder.Write(layout::kDateFileName, "2026-12-16\r\n");
  page.Open();
  EXPECT_NE(page.Found, "");
  EXPECT_NE(page.Status.find("1 行无法识别"), std::string::npos);
  page.Rows[0] = {"5日涨幅%", ">", "5", ""};
  page.edtName = "乙";
  page.SaveScreen();
  EXPECT_EQ(page.SavedNames, (std::vector<std::string>{"甲", "乙"}));
  EXPECT_NE(page.Status.find("screens.bak"), std::string::npos);
  EXPECT_EQ(ReadFile(m.folder.File(kScreensBackup)), "[Screens]\r\n甲=5日涨幅% > 1\r\n???\r\n");
}

}  // namespace
}  // namespace kestrin
