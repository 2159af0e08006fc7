#include "WatchCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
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
      "xqmband.bin",
      {{"代码", "名称", "简称"}, {"600000", "浦发银行", "PFYH"}, {"000001", "平安银行", "payh"}}, 3,
      StorageVariant::kReversedCells);
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder.path(), *services);
  Client client(context);
  client.Start();
  const struct {
    const char* verb;
    const char* code;
    int status;
    std::string out;
  } steps[] = {
      {"list", "", 0, ""},
      {"add", "000001", 0, ""},
      {"add", "600000", 0, ""},
      {"add", "600000", 0, ""},  // already there
      {"add", "688888", 1, ""},  // not in the code list
      {"list", "", 0, Utf8(u8"000001,平安银行\n600000,浦发银行\n")},
      {"remove", "000001", 0, ""},
      {"remove", "000001", 1, ""},
      {"list", "", 0, Utf8(u8"600000,浦发银行\n")},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.verb) + " " + step.code);
    const WatchResult result = RunWatch(client, step.verb, step.code);
    EXPECT_EQ(result.status, step.status);
    EXPECT_EQ(result.out, step.out);
  }
  std::string text;
  ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), text));
  EXPECT_EQ(text, "[Watchlist]\r\n1=600000\r\n");
}

}  // namespace
}  // namespace kestrin
