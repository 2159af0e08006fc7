#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "ClientFixture.h"
#include "RawTableFile.h"
#include "RecordingHost.h"
#include "analysis/StockRows.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/TextUtil.h"
#include "data/Watchlist.h"
#include "platform/FileBytes.h"

namespace kestrin {
namespace {

using test::ClientFixture;
using test::Column;
using test::Looks;

// Three listed stocks; 600002 is only in some files, 600009 in none.
void WriteFiles(const test::TempFolder& folder) {
  folder.WriteTable(layout::kBandFileName,
                    {{"代码", "名称", "简称"},
                     {"600000", "浦发银行", "PFYH"},
                     {"600001", "邯郸钢铁", "HDGT"},
                     {"600002", "齐鲁石化", "QLSH"},
                     {"600003", "东北高速", "DBGS"}},
                    3);
  folder.WriteTable(
      layout::kStrengthFile.name,
      test::StockTable(
          {"序号", "代码", "名称", "5日", "10日", "20日", "30日", "40日", "60日", "概率"},
          {{"1", "600000", "浦发", "1.5", "-2", "3", "4", "5", "-6", "7"},
           {"2", "600001", "邯钢", "-1", "2", "-3", "4", "5", "6", "7"},
           {"3", "600002", "齐鲁", "0", "0", "0", "0", "0", "0", "0"}}));
  folder.WriteTable(
      layout::kTurnoverFile.name,
      test::StockTable({"序号", "代码", "名称", "5/10"},
                       {{"1", "600001", "邯钢", "0.95"}, {"2", "600000", "浦发", "1.20"}}));
  folder.WriteTable(layout::kGrowthFile.name, {{"序号", "代码", "名称", "第1日", "第2日"},
                                               {"", "", "", "T-0", "T-1"},
                                               {"1", "600000", "浦发", "0.512", "-0.1"},
                                               {"2", "600001", "邯钢", "-0.300", "0.2"}});
  // Capital: four values a day; 600001 has only two days.
  TextTable capital = {{"序号", "代码", "名称"}, {"", "", ""}};
  std::vector<std::string> full = {"1", "600000", "浦发"};
  for (int day = 0; day < 6; ++day) {
    for (int k = 0; k < 4; ++k)
      full.push_back(std::to_string(day + 1) + ".250" + std::to_string(k));
  }
  capital.push_back(full);
  capital.push_back({"2", "600001", "邯钢", "-1.0000", "2", "x", "", "-0.5000", "1", "1", "1"});
  folder.WriteTable(layout::kCapitalFile.name, capital);
  folder.WriteTable(layout::kMainForceFile.name,
                    {{"序号", "代码", "名称", "1", "2", "3", "4", "5", "6"},
                     {"", "", "", "", "", "", "", "", ""},
                     {"1", "600000", "浦发", "0.010", "0.020", "-0.500", "0.040", "0.050", "9"}});
  folder.Write(kWatchlistFile, "[Watchlist]\r\n1=600001\r\n2=600009\r\n3=600000\r\n4=600002\r\n");
}

TEST(WatchlistPage, ShowsTheListedStocksWithTheirLatestValues) {
  ClientFixture f;
  WriteFiles(f.folder);
  Client& c = f.Start();
  c.main.OpenWatchlist();
  EXPECT_EQ(c.main.FrontPage(), &c.watchlist);
  const StringGrid& g = c.watchlist.SG_1;
  ASSERT_EQ(g.RowCount(), 5);
  EXPECT_EQ(Column(g, 1, 1), (std::vector<std::string>{"600001", "600009", "600000", "600002"}));
  EXPECT_EQ(Column(g, 0, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Number, code, name, the price and its change (no price file here), the
  // 5/10/20/60-day gains, the turnover ratio, the
  // growth coefficient, the four capital values and their five-day totals,
  // the main force and its five-day total.
  EXPECT_EQ(test::RowCells(g, 3),
            (std::vector<std::string>{
                "3",      "600000",  "浦发银行", "",        "",        "1.5",    "-2",
                "3",      "-6",      "1.20",     "0.512",   "1.2500",  "1.2501", "1.2502",
                "1.2503", "16.2500", "16.2505",  "16.2510", "16.2515", "0.010",  "-0.380"}));
  // Fewer days: the days there are; a text that is no number counts for
  // nothing, and a column with no number stays empty.
  EXPECT_EQ(test::RowCells(g, 1),
            (std::vector<std::string>{"1",  "600001",  "邯郸钢铁", "",       "",        "-1", "2",
                                      "-3", "6",       "0.95",     "-0.300", "-1.0000", "2",  "x",
                                      "",   "-1.5000", "3",        "1",      "1",       "",   ""}));
  // In no file: the code and its name, the rest empty.
  EXPECT_EQ(test::RowCells(g, 2),
            (std::vector<std::string>{"2", "600009", "", "", "", "", "", "", "", "", "",
                                      "",  "",       "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(c.watchlist.Notice, "1 只自选股不在代码表中。");
  // Empty cells stay empty when painted; values red from 0 (the turnover
  // ratio from 1).
  EXPECT_EQ(Looks(c, "frmZiXuan.SG_1", 1), "YYYPPGRGRGGGRRPGRRRPP");
  EXPECT_EQ(Looks(c, "frmZiXuan.SG_1", 2), "YYYPPPPPPPPPPPPPPPPPP");
  EXPECT_EQ(Looks(c, "frmZiXuan.SG_1", 3), "YYYPPRGRGRRRRRRRRRRRG");
  EXPECT_EQ(g.Cell(14, 1), "");
  EXPECT_EQ(g.Cell(13, 1), "0.00");  // a value that is no number, as on every page
}

// A price file of two days, a row per {code, today, the day before}: six
// values a day, or the five of an earlier service.
void WritePrices(test::TempFolder& folder, const layout::TableFile& file,
                 const std::vector<std::array<std::array<const char*, 6>, 2>>& days,
                 const std::vector<const char*>& codes) {
  auto rows = layout::HeaderRows(file, std::vector<std::string>{"12-15", "12-14"}, "2026-12-15");
  for (size_t r = 0; r < codes.size(); ++r) {
    std::vector<std::string> cells(static_cast<size_t>(file.Columns(2)));
    cells[0] = std::to_string(r + 1);
    cells[1] = codes[r];
    for (int d = 0; d < 2; ++d) {
      for (size_t k = 0; k < file.values.size(); ++k) {
        cells[static_cast<size_t>(file.Column(static_cast<int>(k), d))] =
            days[r][static_cast<size_t>(d)][k];
      }
    }
    rows.push_back(cells);
  }
  folder.WriteTable(std::string(file.name), rows, file.Columns(2));
}

TEST(WatchlistPage, ShowsThePriceAndItsChangeColouredByTheChange) {
  ClientFixture f;
  WriteFiles(f.folder);
  const std::vector<std::array<std::array<const char*, 6>, 2>> days = {
      {{{"10", "10.6", "9.9", "10.50", "100", "5.00"}, {"9.9", "10.1", "9.8", "10", "90", "1"}}},
      // An ex-rights day: the file's return, not 9.00 against the close before.
      {{{"9.5", "9.6", "8.9", "9.00", "100", "2.04"}, {"19.9", "20.1", "19.8", "20", "90", "0"}}},
      // A listing day: nothing the day before, the return from the issue price.
      {{{"14", "14.4", "13.9", "14.40", "100", "44.00"}, {"", "", "", "", "", ""}}},
  };
  WritePrices(f.folder, layout::kPriceFile, days, {"600000", "600001", "600002"});
  Client& c = f.Start();
  c.main.OpenWatchlist();
  const StringGrid& g = c.watchlist.SG_1;
  EXPECT_EQ(g.Cell(3, 0), "现价");
  EXPECT_EQ(g.Cell(4, 0), "涨幅%");
  const struct {
    int row;
    const char* price;
    const char* change;
    const char* looks;
  } cases[] = {
      {3, "10.50", "5.00", "RR"},   // 600000: up 5%
      {1, "9.00", "2.04", "RR"},    // 600001: up on its ex-rights day
      {4, "14.40", "44.00", "RR"},  // 600002: its listing day
      {2, "", "", "PP"},            // 600009: in no file
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.row);
    EXPECT_EQ(g.Cell(3, k.row), k.price);
    EXPECT_EQ(g.Cell(4, k.row), k.change);
    EXPECT_EQ(Looks(c, "frmZiXuan.SG_1", k.row).substr(3, 2), k.looks);
  }
  EXPECT_EQ(c.watchlist.Notice, "1 只自选股不在代码表中。");

  // A price file of an earlier service has no return: the price shows, the
  // return cell stays empty.
  WritePrices(f.folder, layout::kFiveValuePriceFile, days, {"600000", "600001", "600002"});
  c.main.OpenWatchlist();
  EXPECT_EQ(g.Cell(3, 1), "9.00");
  EXPECT_EQ(g.Cell(4, 1), "");
  EXPECT_EQ(g.Cell(4, 3), "");
}

TEST(WatchlistPage, SaysWhatItCouldNotRead) {
  const struct {
    const char* name;
    std::string list;
    bool damage_capital;
    std::string notice;
  } cases[] = {
      {"empty", "", false,
       "自选股为空：在表格的股票行上单击右键，选择“加入自选股”，或按 Insert 键。"},
      {"foreign", "[Update]\r\nMaxPackageMB=10\r\n", false,
       "watchlist.ini 不是自选股文件，未读到股票。 "
       "自选股为空：在表格的股票行上单击右键，选择“加入自选股”，或按 Insert 键。"},
      {"damaged lines", "[Watchlist]\n1=600000\n\x01\xfe\n1=600000\n", false,
       "watchlist.ini 中有 2 行无法识别或重复，已略过。"},
      {"damaged capital file", "[Watchlist]\r\n1=600000\r\n", true,
       "资金流向数据 xqmstockdata_5.bin 已损坏。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    WriteFiles(f.folder);
    f.folder.Write(kWatchlistFile, c.list);
    if (c.damage_capital)
      f.folder.Write(layout::kCapitalFile.name, std::string("\x05\0\0\0\x09\0\0\0", 8));
    Client& client = f.Start();
    client.main.OpenWatchlist();
    EXPECT_EQ(client.watchlist.Notice, c.notice);
    if (c.damage_capital) {
      // The other files' values are there.
      EXPECT_EQ(client.watchlist.SG_1.Cell(5, 1), "1.5");
      EXPECT_EQ(client.watchlist.SG_1.Cell(11, 1), "");
    }
  }
}

TEST(WatchlistPage, AddsOnlyListedCodesAndKeepsTheFileWhenItCannotSave) {
  ClientFixture f;
  WriteFiles(f.folder);
  f.folder.Write(kWatchlistFile, "[Watchlist]\r\n1=600000\r\n");
  Client& c = f.Start();
  test::RecordingHost log;
  f.context().ui.Use(&log);
  EXPECT_TRUE(c.watchlist.AddStock(" 600003 "));
  EXPECT_FALSE(c.watchlist.AddStock("600003"));  // already there: nothing said
  EXPECT_FALSE(c.watchlist.AddStock("688888"));
  EXPECT_TRUE(c.watchlist.IsWatched("600003"));
  EXPECT_FALSE(c.watchlist.IsWatched("688888"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(f.folder.File(kWatchlistFile), text));
  EXPECT_EQ(text, "[Watchlist]\r\n1=600000\r\n2=600003\r\n");

  // A save that fails changes nothing, in the file or in memory: here the
  // file changed since it was read, and a folder is in the way of its copy.
  text = "[Watchlist]\r\n1=600000\r\n2=600003\r\n3=600002\r\n";
  ASSERT_TRUE(ReplaceWholeFile(f.folder.File(kWatchlistFile), text));
  std::filesystem::create_directories(f.folder.path() / kWatchlistBackup / "x");
  EXPECT_FALSE(c.watchlist.AddStock("600001"));
  EXPECT_FALSE(c.watchlist.RemoveStock("600000"));
  EXPECT_FALSE(c.watchlist.IsWatched("600001"));
  EXPECT_TRUE(c.watchlist.IsWatched("600000"));
  std::string after;
  ASSERT_TRUE(ReadWholeFile(f.folder.File(kWatchlistFile), after));
  EXPECT_EQ(after, text);
  EXPECT_EQ(log.texts,
            (std::vector<std::string>{"代码表中没有股票“688888”，不能加入自选股。",
                                      "自选股无法保存到 watchlist.ini，本次改动未生效。",
                                      "自选股无法保存到 watchlist.ini，本次改动未生效。"}));
}

// The stocks of a list file are never lost to a save: a file as Notepad
// writes it is read whole, one the list cannot hold whole is kept aside,
// one that cannot be read is not written.
TEST(WatchlistPage, KeepsTheUsersStocksWhateverTheFileLooksLike) {
  const struct {
    const char* name;
    std::string file;
    bool unreadable;
    std::vector<std::string> codes;  // after adding 600003
    bool backup;
    std::string notice;
  } cases[] = {
      {"a UTF-8 byte order mark",
       "\xEF\xBB\xBF[Watchlist]\r\n1=600001\r\n2=600000\r\n",
       false,
       {"600001", "600000", "600003"},
       false,
       "共 3 只自选股。Delete 删除选中的股票，Ctrl+↑/↓ 调整顺序。"},
      {"a line it cannot read",
       "[Watchlist]\r\n1=600001\r\n2=60 0000\r\n",
       false,
       {"600001", "600003"},
       true,
       // The file read again is the list's own; the copy stays said.
       "保存自选股时，原 watchlist.ini 已另存为 watchlist.bak。"},
      {"unreadable",
       "",
       true,
       {},
       false,
       "自选股文件 watchlist.ini 无法读取，自选股的改动不会保存。 "
       "自选股为空：在表格的股票行上单击右键，选择“加入自选股”，或按 Insert 键。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    WriteFiles(f.folder);
    if (c.unreadable) {
      std::filesystem::remove(f.folder.File(kWatchlistFile));
      std::filesystem::create_directories(f.folder.File(kWatchlistFile));
    } else {
      f.folder.Write(kWatchlistFile, c.file);
    }
    Client& client = f.Start();
    test::RecordingHost log;
    f.context().ui.Use(&log);
    EXPECT_EQ(client.watchlist.AddStock("600003"), !c.unreadable);
    if (c.unreadable) {
      EXPECT_EQ(log.texts,
                (std::vector<std::string>{
                    "自选股文件 watchlist.ini 无法读取，为免其中的股票丢失，本次改动未保存。"}));
      EXPECT_TRUE(std::filesystem::is_directory(f.folder.File(kWatchlistFile)));
    } else {
      EXPECT_TRUE(log.texts.empty());
      std::string kept;
      EXPECT_EQ(ReadWholeFile(f.folder.File(kWatchlistBackup), kept), c.backup);
      if (c.backup) {
        EXPECT_EQ(kept, c.file);
      }
    }
    client.main.OpenWatchlist();  // the page, read again from the file
    EXPECT_EQ(client.watchlist.List().Codes(), c.codes);
    EXPECT_EQ(client.watchlist.Notice, c.notice);
  }
}

TEST(WatchlistPage, RefusesTheFiveHundredAndFirstStock) {
  ClientFixture f;
  TextTable codes = {{"代码", "名称"}};
  std::string list = "[Watchlist]\r\n";
  for (int k = 0; k < 501; ++k) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", k);
    codes.push_back({code, "股"});
    if (k < 500) list += std::to_string(k + 1) + "=" + code + "\r\n";
  }
  f.folder.WriteTable(layout::kBandFileName, codes, 2);
  f.folder.Write(kWatchlistFile, list);
  Client& c = f.Start();
  test::RecordingHost log;
  f.context().ui.Use(&log);
  EXPECT_FALSE(c.watchlist.AddStock("000500"));
  EXPECT_EQ(log.texts, (std::vector<std::string>{"自选股最多 500 只，请先删除一些再加入。"}));
  // A listed stock is not refused as one too many.
  EXPECT_FALSE(c.watchlist.AddStock("000007"));
  EXPECT_EQ(log.texts.size(), 1u);
  EXPECT_TRUE(c.watchlist.RemoveStock("000499"));
  EXPECT_TRUE(c.watchlist.AddStock("000500"));
  EXPECT_EQ(c.watchlist.List().Size(), 500u);
}

TEST(WatchlistPage, RemovesAndReordersInTheTableAndTheFile) {
  ClientFixture f;
  WriteFiles(f.folder);
  Client& c = f.Start();
  c.main.OpenWatchlist();
  StringGrid& g = c.watchlist.SG_1;
  // Sorted by the 5-day gain, descending: the table's order is what a move
  // starts from.
  g.SelectedColumn = 5;
  c.watchlist.SG_1DblClick();
  EXPECT_EQ(Column(g, 1, 1), (std::vector<std::string>{"600000", "600002", "600009", "600001"}));
  EXPECT_TRUE(c.watchlist.MoveRow(2, 1));
  EXPECT_FALSE(c.watchlist.MoveRow(4, 1));
  EXPECT_FALSE(c.watchlist.MoveRow(1, -1));
  EXPECT_EQ(Column(g, 1, 1), (std::vector<std::string>{"600000", "600009", "600002", "600001"}));
  EXPECT_EQ(Column(g, 0, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(g.Row(), 3);
  EXPECT_TRUE(c.watchlist.RemoveStock("600009"));
  EXPECT_EQ(Column(g, 1, 1), (std::vector<std::string>{"600000", "600002", "600001"}));
  EXPECT_EQ(Column(g, 0, 1), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(g.Cell(5, 1), "1.5");  // the rows keep their values
  std::string text;
  ASSERT_TRUE(ReadWholeFile(f.folder.File(kWatchlistFile), text));
  EXPECT_EQ(text, "[Watchlist]\r\n1=600000\r\n2=600002\r\n3=600001\r\n");
  // The last stock removed leaves one empty row.
  for (const char* code : {"600000", "600002", "600001"})
    EXPECT_TRUE(c.watchlist.RemoveStock(code));
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cell(1, 1), "");
}

}  // namespace
}  // namespace kestrin

namespace kestrin {
namespace {

// The rows found by code are the rows a table load gives: records whose
// code line lies beyond the last bytes, breaks of every kind, blanks around
// a code, records too short to hold one.
TEST(StockRows, FindsTheSameRowsAsALoadedTable) {
  const std::string long_number(100, '7');
  const std::vector<std::string> restored = {
      "序号\r\n代码\r\n名称",
      "1\r\n600000\r\n甲\r\n1.5",
      long_number + "\r\n600001\r\n乙\r\n2.5",
      "3\r600002\n丙\n\r3.5",
      "4\r\n 600003 \r\n丁",
      "5\r\n600004",
      "6",
      "",
      std::string("7\0\r\n600005\r\n", 12),
      "8\r\n600000\r\n甲二\r\n9",  // a code twice: the first row counts
      "9\r\n" + long_number.substr(0, 70) + "\r\n600006",
      long_number.substr(0, 58) + "\r\n600007\r\n戊",  // the code cut by the last bytes
  };
  std::vector<std::string> stored;
  for (const std::string& text : restored) stored.push_back(ReverseText(text));
  test::TempFolder folder;
  folder.Write("t.bin", EncodeRawTableFile(static_cast<int>(stored.size()), 4, stored));
  StringGrid grid;
  LoadTable(folder.files(), "t.bin", grid);

  const std::set<std::string> codes = {"600000", "600001", "600002", "600003", "600004",
                                       "600005", "600006", "600007", "7"};
  const auto found = ReadStockRows(folder.files(), "t.bin", 1, codes);
  ASSERT_TRUE(found);
  std::map<std::string, RowCells> expected;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string code(TrimView(grid.Cell(1, r)));
    if (!codes.contains(code) || expected.contains(code)) continue;
    RowCells cells;
    for (int c = 0; c < grid.ColCount() && !grid.Cell(c, r).empty(); ++c) {
      cells.emplace_back(grid.Cell(c, r));
    }
    expected.emplace(code, cells);
  }
  EXPECT_EQ(found->rows, expected);
  EXPECT_EQ(found->rows.size(), 6u);  // 600005 and 600006 are in no code cell
  EXPECT_EQ(found->headers, (std::vector<RowCells>{{"序号", "代码", "名称"}}));
  EXPECT_EQ(found->cols, 4);
}

}  // namespace
}  // namespace kestrin
