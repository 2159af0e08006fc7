#include "WatchCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "data/FileLayout.h"
#include "data/Watchlist.h"
#include "platform/FileBytes.h"

namespace kestrin {
namespace {

std::string Utf8(const char8_t* text) {
  return std::string(reinterpret_cast<const char*>(text));
}

TEST(WatchCommand, ListsAddsAndRemovesAsTheClientDoes) {
  test::TempFolder folder;
  folder.WriteTable(
      layout::kBandFileName,
      {{"代码", "名称", "简称"}, {"600000", "浦发银行", "PFYH"}, {"000001", "平安银行", "payh"}},
      3);
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder.path(), *services);
  Client client(context);
  client.Start();
  const std::string kMissing = Utf8(
      u8"缺少强弱分析数据 xqmstockdata_1.bin。 缺少成交对比数据 xqmstockdata_3.bin。 "
      u8"缺少增势系数数据 xqmstockdata_9.bin。 缺少资金流向数据 xqmstockdata_5.bin。 "
      u8"缺少主力追踪数据 xqmstockdata_6.bin。\n");
  const struct {
    const char* verb;
    const char* code;
    int status;
    std::string out;
    // The tool's own words (the page's messages go to its host); for a
    // list, what the page found wrong (here the missing tables) but never
    // the window's hints.
    std::string err;
  } steps[] = {
      {"list", "", 0, "", ""},
      {"add", "000001", 0, "", ""},
      {"add", "600000", 0, "", ""},
      {"add", "600000", 2, "", "xqmtool: 600000 is on the watchlist already\n"},
      {"add", "688888", 2, "", ""},  // not in the code list: the page says so
      {"list", "", 0, Utf8(u8"000001,平安银行\n600000,浦发银行\n"), kMissing},
      {"remove", "000001", 0, "", ""},
      {"remove", "000001", 2, "", "xqmtool: 000001 is not on the watchlist\n"},
      {"list", "", 0, Utf8(u8"600000,浦发银行\n"), kMissing},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.verb) + " " + step.code);
    const WatchResult result = RunWatch(client, step.verb, step.code);
    EXPECT_EQ(result.status, step.status);
    EXPECT_EQ(result.out, step.out);
    EXPECT_EQ(result.err, step.err);
  }
  std::string text;
  ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), text));
  EXPECT_EQ(text, "[Watchlist]\r\n1=600000\r\n");
}

TEST(WatchCommand, ListsEachStockAsOneCsvRecord) {
  test::TempFolder folder;
  // Names that hold the separator, a quote, or begin like a formula (which
  // standard output keeps as it is).
  folder.WriteTable(layout::kBandFileName,
                    {{"代码", "名称", "简称"},
                     {"600000", "浦发,银行", "PFYH"},
                     {"600001", "\"邯\"钢", "HG"},
                     {"600002", "=1+1", "Q"}},
                    3);
  folder.Write(kWatchlistFile, "[Watchlist]\r\n1=600000\r\n2=600001\r\n3=600002\r\n");
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder.path(), *services);
  Client client(context);
  client.Start();
  const WatchResult result = RunWatch(client, "list", "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, Utf8(u8"600000,\"浦发,银行\"\n600001,\"\"\"邯\"\"钢\"\n600002,=1+1\n"));
}

}  // namespace
}  // namespace kestrin
