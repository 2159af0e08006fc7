// A vendor's day folder read and checked: what is sound is taken as the
// files say, anything malformed is refused with its file, line and field.
#include "service/DayFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

namespace kestrin::service {
namespace {

// Text as the vendor's files hold it: UTF-8 (the test's own literals are
// GBK, as the tables' text).
std::string U8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

const std::string kBarsHead = "code,name,open,high,low,close,preclose,volume,amount,float_shares\n";
const std::string kFlowHead =
    "code,buy_elg,sell_elg,buy_lg,sell_lg,buy_md,sell_md,buy_sm,sell_sm\n";

// A day folder in `root` named `date`, holding the files given.
std::filesystem::path Day(const test::TempFolder& root, const std::string& date,
                          const std::vector<std::pair<std::string, std::string>>& files) {
  const std::filesystem::path folder = root.path() / date;
  std::filesystem::create_directories(folder);
  for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
  return folder;
}

TEST(DayFolder, ReadsBarsFlowsAndSectorsAsTheFilesSay) {
  test::TempFolder root;
  // A byte order mark, the columns in another order and one more, a blank
  // line, quoted fields, CR LF.
  const std::string bars =
      std::string("\xEF\xBB\xBF") +
      "amount,code,name,open,high,low,close,preclose,volume,float_shares,extra\n" +
      U8(u8"1234.5,600000,浦发银行,10.1,10.5,9.9,10.2,10,1000,5000000,x\n") + "\n" +
      U8(u8"99,\"000001\",\"平安, \"\"银行\"\"\",1,1,1,1,1,0,0,y\r\n");
  const auto folder =
      Day(root, "2026-12-15",
          {{"bars.csv", bars},
           {"moneyflow.csv", kFlowHead + "600000,1,2,3,4,5,6,7,8\n"},
           {"sectors.csv", U8(u8"code,kind,sector\n600000,行业,银行\n000001,概念,金融科技\n")}});
  const TradingDay day = ReadTradingDay(folder);
  EXPECT_EQ(day.date, "2026-12-15");
  ASSERT_EQ(day.bars.size(), 2u);
  const auto& [bar, name] = day.bars.at("600000");
  EXPECT_EQ(name, "浦发银行");  // GBK
  EXPECT_DOUBLE_EQ(bar.open, 10.1);
  EXPECT_DOUBLE_EQ(bar.amount, 1234.5);
  EXPECT_DOUBLE_EQ(bar.float_shares, 5e6);
  EXPECT_EQ(bar.date, "2026-12-15");
  EXPECT_EQ(day.bars.at("000001").second, "平安, \"银行\"");
  const Flow& flow = day.flows.at("600000");
  EXPECT_DOUBLE_EQ(flow.Net(kSuperLarge), -1);
  EXPECT_DOUBLE_EQ(flow.buy[kSmall], 7);
  ASSERT_TRUE(day.sectors);
  ASSERT_EQ(day.sectors->size(), 2u);
  EXPECT_FALSE((*day.sectors)[0].is_concept);
  EXPECT_TRUE((*day.sectors)[1].is_concept);
  EXPECT_EQ((*day.sectors)[1].sector, "金融科技");
}

// The prices that can be right, from a cent to below the bound, are taken.
TEST(DayFolder, PricesFromACentToBelowTheBoundAreTaken) {
  test::TempFolder root;
  const auto folder =
      Day(root, "2026-12-15",
          {{"bars.csv", kBarsHead + U8(u8"600000,甲,0.01,99999.99,0.01,0.01,0.01,0,0,0\n")}});
  const TradingDay day = ReadTradingDay(folder);
  const Bar& bar = day.bars.at("600000").first;
  EXPECT_DOUBLE_EQ(bar.low, 0.01);
  EXPECT_DOUBLE_EQ(bar.high, 99999.99);
}

TEST(DayFolder, RefusesWhatIsMalformedAndSaysWhere) {
  const std::string good = U8(u8"600000,甲,1,1,1,1,1,1,1,1\n");
  const struct {
    const char* name;
    std::string date;
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;
  } cases[] = {
      {"a folder that is no date",
       "2026-13-01",
       {{"bars.csv", kBarsHead + good}},
       "the folder's name is not a date"},
      {"no bars", "2026-12-15", {}, "no bars.csv"},
      {"a missing column",
       "2026-12-15",
       {{"bars.csv", "code,name,open,high,low,close,preclose,volume,amount\n" + good}},
       "bars.csv:1: no column \"float_shares\""},
      {"a short row",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good + U8(u8"600001,乙,1,1\n")}},
       "bars.csv:3: low: missing"},
      {"a field that is no number",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,1,1,1,x1,1,1\n")}},
       "bars.csv:2: volume: not a number (\"x1\")"},
      {"a negative volume",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,1,1,1,-100,1,1\n")}},
       "bars.csv:2: volume: negative (\"-100\")"},
      {"a negative price",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,1,-1,1,1,1,1\n")}},
       "bars.csv:2: close: a price must be at least 0.01 and below 100000 (\"-1\")"},
      {"a price of 0",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,0,1,1,1,1,1,1,1\n")}},
       "bars.csv:2: open: a price must be at least"},
      {"a price below a cent",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,1,1,0.0099,1,1,1\n")}},
       "bars.csv:2: preclose: a price must be at least"},
      {"a subnormal price",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,1,1,1e-320,1,1,1\n")}},
       "bars.csv:2: preclose: a price must be at least"},
      {"a price at the bound",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,100000,1,1,1,1,1,1\n")}},
       "bars.csv:2: high: a price must be at least"},
      {"a number too large to be finite",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,1,1,1,1e400,1,1\n")}},
       "bars.csv:2: volume: not a finite number (\"1e400\")"},
      {"money flow too large to be finite",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good},
        {"moneyflow.csv", kFlowHead + "600000,1,2,3,4,5,6,7,-1e999\n"}},
       "moneyflow.csv:2: sell_sm: not a finite number"},
      {"a stray quote ending the last column",
       "2026-12-15",
       {{"bars.csv", "code,open,high,low,close,preclose,volume,amount,float_shares,name\n" +
                         U8(u8"600000,1,1,1,1,1,1,1,1,A\"恒瑞传动\n600001,1,1,1,1,1,1,1,1,乙\n")}},
       "bars.csv:2: a double quote inside a field that is not quoted"},
      {"a stray quote in sectors",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good},
        {"sectors.csv", U8(u8"code,kind,sector\n600000,行业,银行\"x\n600001,行业,银行\n")}},
       "sectors.csv:2: a double quote inside a field that is not quoted"},
      {"a quoted field never closed",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good + U8(u8"600001,\"乙,1,1,1,1,1,1,1,1\n") + good}},
       "bars.csv:3: the file ends inside the quoted field that begins here"},
      {"text after a closing quote",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,\"甲\"乙,1,1,1,1,1,1,1,1\n")}},
       "bars.csv:2: text after the double quote that ends a quoted field"},
      {"more fields than the header",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,1,1,1,1,000,1,1\n")}},
       "bars.csv:2: 11 fields, where the header names 10"},
      {"a line longer than 64 KiB",
       "2026-12-15",
       {{"bars.csv", kBarsHead + "600000," + std::string(70000, 'A') + ",1,1,1,1,1,1,1,1\n"}},
       "bars.csv:2: a line longer than 65536 bytes"},
      {"a line break in a name",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,\"甲\r\n乙\",1,1,1,1,1,1,1,1\n")}},
       "bars.csv:2: name: a control character in a name (\"\xE7\x94\xB2\\x0D\\x0A"},
      {"a NUL in a name",
       "2026-12-15",
       {{"bars.csv", kBarsHead + std::string("600000,A\0B,1,1,1,1,1,1,1,1\n", 27)}},
       "bars.csv:2: name: a control character in a name (\"A\\x00B\")"},
      {"a control character in a sector",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good},
        {"sectors.csv", U8(u8"code,kind,sector\n600000,行业,\"银\n行\"\n")}},
       "sectors.csv:2: sector: a control character in a name"},
      {"a column named twice",
       "2026-12-15",
       {{"bars.csv", "code,name,open,high,low,close,preclose,volume,amount,float_shares,volume\n" +
                         U8(u8"600000,甲,1,1,1,1,1,1,1,1,2\n")}},
       "bars.csv:1: the column \"volume\" twice"},
      {"no row", "2026-12-15", {{"bars.csv", kBarsHead + "\n"}}, "bars.csv holds no row"},
      {"a quote in a trade's time",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good},
        {"trades.csv",
         "code,time,price,volume,side\n600000,t\"x,10,100,B\n600000,09:30,10,100,B\"\n"}},
       "trades.csv:2: a double quote inside a field that is not quoted"},
      {"a trade below a cent",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good},
        {"trades.csv", "code,time,price,volume,side\n600000,09:30:00,0.001,100,B\n"}},
       "trades.csv:2: price: a price must be at least"},
      {"high below low",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"600000,甲,1,1,2,1,1,1,1,1\n")}},
       "bars.csv:2: high: below the low (\"1\")"},
      {"a code of five digits",
       "2026-12-15",
       {{"bars.csv", kBarsHead + U8(u8"60000,甲,1,1,1,1,1,1,1,1\n")}},
       "bars.csv:2: code: not a share's code (six digits the markets' table knows) (\"60000\")"},
      {"a code twice",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good + good}},
       "bars.csv:3: code: the same code again this day (\"600000\")"},
      {"a name GBK cannot hold",
       "2026-12-15",
       {{"bars.csv", kBarsHead + "600000,\xF0\x9F\x98\x80,1,1,1,1,1,1,1,1\n"}},
       "bars.csv:2: name: a name that GBK cannot hold"},
      {"money flow that is no number",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good}, {"moneyflow.csv", kFlowHead + "600000,1,2,3,4,5,6,7,\n"}},
       "moneyflow.csv:2: sell_sm: not a number"},
      {"a trade of no side",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good},
        {"trades.csv", "code,time,price,volume,side\n600000,t,1,1,X\n"}},
       "trades.csv:2: side: neither B, S nor N"},
      {"a sector of another kind",
       "2026-12-15",
       {{"bars.csv", kBarsHead + good},
        {"sectors.csv", U8(u8"code,kind,sector\n600000,地域,上海\n")}},
       "sectors.csv:2: kind: neither"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder root;
    const auto folder = Day(root, c.date, c.files);
    try {
      ReadTradingDay(folder);
      ADD_FAILURE() << "taken";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kestrin::service
