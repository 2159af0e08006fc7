#include "data/DataFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "RawTableFile.h"
#include "TempFolder.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::TempFolder;

std::vector<std::string> Cells(const StringGrid& grid, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid.ColCount(); ++c) cells.emplace_back(grid.Cell(c, row));
  return cells;
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> cells;  // of a 3-column row
};

TEST(FillRow, SplitsTheRecordIntoCells) {
  using namespace std::string_literals;
  const SplitCase cases[] = {
      {"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
      {"empty line keeps its column", "a\r\n\r\nb", {"a", " ", "b"}},
      {"lone CR", "a\rb", {"a", "b", ""}},
      {"lone LF", "a\nb", {"a", "b", ""}},
      {"LF CR is two breaks", "a\n\rb", {"a", " ", "b"}},
      {"CR then CR LF", "a\r\r\nb", {"a", " ", "b"}},
      {"NUL ends the text", "a\0b\r\nc"s, {"a", "", ""}},
      {"trailing break adds no line", "a\r\nb\r\n", {"a", "b", ""}},
      {"two trailing breaks add one empty line", "a\n\n", {"a", " ", ""}},
      {"a lone break is one empty line", "\r\n", {" ", "", ""}},
      {"more lines than columns", "a\r\nb\r\nc\r\nd", {"a", "b", "c"}},
      {"zero-length record", "", {"", "", ""}},
      {"NUL first", "\0a"s, {"", "", ""}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    StringGrid grid(3, 2, 0, 0);
    for (int col = 0; col < 3; ++col) grid.SetCell(col, 1, "old");
    FillRow(grid, 1, c.text);
    EXPECT_EQ(Cells(grid, 1), c.cells);
  }
}

TEST(FillRow, NulCaseKeepsTheBytesBeforeIt) {
  using namespace std::string_literals;
  StringGrid grid(3, 1, 0, 0);
  FillRow(grid, 0, "ab\0cd"s);
  EXPECT_EQ(grid.Cell(0, 0), "ab");
}

TEST(ReverseText, IsItsOwnInverse) {
  EXPECT_EQ(ReverseText("abc"), "cba");
  EXPECT_EQ(ReverseText(ReverseText("abc")), "abc");
  EXPECT_EQ(ReverseText(""), "");
  EXPECT_EQ(ReverseText("x"), "x");
  // By byte: a two-byte character has its bytes swapped too.
  EXPECT_EQ(ReverseText("\xd6\xd0"), "\xd0\xd6");
}

TEST(LoadTable, RestoresReversedRecords) {
  TempFolder folder;
  folder.WriteTable(layout::kStrengthFile.name,
                    {{"序号", "代码", "名称", "涨幅"}, {"1", "600000", "浦发银行", "-1.25"}});
  StringGrid grid(2, 2, 0, 1);
  ASSERT_EQ(LoadTable(folder.files(), layout::kStrengthFile.name, grid), ReadResult::kRead);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(Cells(grid, 0), (std::vector<std::string>{"序号", "代码", "名称", "涨幅"}));
  EXPECT_EQ(Cells(grid, 1), (std::vector<std::string>{"1", "600000", "浦发银行", "-1.25"}));
}

TEST(LoadTable, LongCellsKeepTheirTextWhenTheSideStoreIsCompacted) {
  TempFolder folder;
  folder.WriteTable(layout::kStrengthFile.name,
                    {{"序号", "代码", "名称", "涨幅"},
                     {"1", "600000", "浦发银行股份有限", "-1.25"},
                     {"2", "600004", "白云机场集团公司", "12345678.90"}});
  StringGrid grid(2, 2, 0, 1);
  ASSERT_EQ(LoadTable(folder.files(), layout::kStrengthFile.name, grid), ReadResult::kRead);
  // Every row split: the long cells point into the file's bytes.
  for (int r = 0; r < grid.RowCount(); ++r) Cells(grid, r);
  // A large text written and then shortened leaves most of the side store
  // unused, so it is compacted.
  grid.SetCell(0, 1, std::string(70000, 'x'));
  grid.SetCell(0, 1, "1");
  EXPECT_EQ(Cells(grid, 1), (std::vector<std::string>{"1", "600000", "浦发银行股份有限", "-1.25"}));
  EXPECT_EQ(Cells(grid, 2),
            (std::vector<std::string>{"2", "600004", "白云机场集团公司", "12345678.90"}));
}

TEST(LoadTable, ReversesEachOfTheFirstEightCellsOfTheCodeList) {
  TempFolder folder;
  // Cells 0 to 7 stored reversed one by one, cell 8 as it is.
  const std::string header = "dc\r\neman\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nnine";
  const std::string row = ReverseText("600000") + "\r\n" + ReverseText("浦发银行") +
                          "\r\nHFPY\r\n\r\n\r\n\r\n\r\n\r\n" + "AB";
  folder.Write(layout::kBandFileName, EncodeRawTableFile(2, 9, {header, row}));
  StringGrid grid;
  LoadTable(folder.files(), layout::kBandFileName, grid);
  EXPECT_EQ(grid.Cell(0, 0), "cd");  // the header row is restored too
  EXPECT_EQ(grid.Cell(1, 0), "name");
  EXPECT_EQ(grid.Cell(8, 0), "nine");
  EXPECT_EQ(grid.Cell(0, 1), "600000");
  EXPECT_EQ(grid.Cell(1, 1), "浦发银行");
  EXPECT_EQ(grid.Cell(2, 1), "YPFH");
  EXPECT_EQ(grid.Cell(3, 1), " ");
  EXPECT_EQ(grid.Cell(8, 1), "AB");  // used as stored
}

TEST(LoadTable, ReadsPlainRecordsAsTheyAre) {
  TempFolder folder;
  folder.WriteTable(layout::kStockTypeFileName, {{"代码", "0_银行"}, {"600000", "8"}}, 2);
  StringGrid grid;
  LoadTable(folder.files(), layout::kStockTypeFileName, grid);
  EXPECT_EQ(grid.Cell(1, 0), "0_银行");
  EXPECT_EQ(grid.Cell(1, 1), "8");
}

TEST(LoadTable, RowCountZeroGivesOneRowAndReadsOneRecord) {
  TempFolder folder;
  folder.Write(layout::kTrendFile.name, EncodeRawTableFile(0, 0, {ReverseText("only\r\ntwo")}));
  StringGrid grid(4, 4, 1, 1);
  LoadTable(folder.files(), layout::kTrendFile.name, grid);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.Cell(0, 0), "only");
}

TEST(LoadTable, IgnoresBytesAfterTheLastRecord) {
  TempFolder folder;
  folder.Write(layout::kTrendFile.name, EncodeRawTableFile(1, 1, {"a"}) + "trailing");
  StringGrid grid;
  EXPECT_EQ(LoadTable(folder.files(), layout::kTrendFile.name, grid), ReadResult::kRead);
  EXPECT_EQ(grid.Cell(0, 0), "a");
}

TEST(LoadTable, MissingFileLeavesTheTableAsItWas) {
  TempFolder folder;
  StringGrid grid(3, 3, 1, 1);
  grid.SetCell(1, 1, "kept");
  EXPECT_EQ(LoadTable(folder.files(), layout::kCapitalFile.name, grid), ReadResult::kAbsent);
  EXPECT_EQ(grid.Cell(1, 1), "kept");
  EXPECT_EQ(grid.RowCount(), 3);
}

std::string Int32(int32_t v) {
  std::string out;
  for (int k = 0; k < 4; ++k)
    out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xff));
  return out;
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* fault;  // in the error text: which check refused the file
};

TEST(LoadTable, DamagedFilesAreRefusedAndTheTableKeepsItsContent) {
  const int32_t max = std::numeric_limits<int32_t>::max();
  const DamagedCase cases[] = {
      {"shorter than the header", "\x01\x00\x00", "短于 8 字节的表头"},
      {"empty file", "", "短于 8 字节的表头"},
      {"2^31-1 rows in 20 bytes", Int32(max) + Int32(3) + Int32(4) + "abcd", "行，文件容纳不下"},
      {"2^31-1 columns in 20 bytes", Int32(1) + Int32(max) + Int32(4) + "abcd",
       "超出文件大小所能容纳的范围"},
      {"huge rows and columns", Int32(max) + Int32(max) + Int32(0) + Int32(0), "行，文件容纳不下"},
      {"negative length", Int32(1) + Int32(1) + Int32(-5) + "abcd", "第 1 条记录的长度为负数"},
      {"record beyond the end", Int32(1) + Int32(2) + Int32(100) + "abcd",
       "第 1 条记录超出文件末尾"},
      {"second record beyond the end", Int32(2) + Int32(1) + Int32(1) + "a" + Int32(9) + "abc",
       "第 2 条记录超出文件末尾"},
      {"second length cut to 3 bytes",
       Int32(2) + Int32(1) + Int32(1) + "a" + std::string("\x01\x00\x00", 3),
       "第 2 条记录的长度超出文件末尾"},
      {"length cut off", Int32(1) + Int32(2) + "\x04\x00", "行，文件容纳不下"},
      {"fewer records than rows", EncodeRawTableFile(3, 2, {"a", "b"}), "行，文件容纳不下"},
      {"row count 0 without its record", Int32(0) + Int32(2), "行，文件容纳不下"},
      {"negative row count without record", Int32(-3) + Int32(2), "行，文件容纳不下"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write(layout::kStrengthFile.name, c.bytes);
    StringGrid grid(4, 3, 1, 2);
    grid.SetCell(2, 2, "kept");
    try {
      LoadTable(folder.files(), layout::kStrengthFile.name, grid);
      ADD_FAILURE() << "loaded";
    } catch (const DataFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.Cell(2, 2), "kept");
    // Each fault lies in the counts or the first two records: reading only
    // those finds it too.
    EXPECT_THROW(ReadTableHead(folder.files(), layout::kStrengthFile.name, 2), DataFileError);
  }
}

TEST(ReadTableHead, ReadsTheCountsAndTheFirstRecordsOnly) {
  TempFolder folder;
  folder.Write(layout::kStrengthFile.name,
               EncodeRawTableFile(3, 2, {"first", "second", "third"}) + "trailing");
  const auto head = ReadTableHead(folder.files(), layout::kStrengthFile.name, 2);
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(head->rows, 3);
  EXPECT_EQ(head->cols, 2);
  EXPECT_EQ(head->records, (std::vector<std::string>{"first", "second"}));
  // More records asked for than there are: all of them.
  EXPECT_EQ(ReadTableHead(folder.files(), layout::kStrengthFile.name, 9)->records.size(), 3u);
  EXPECT_FALSE(ReadTableHead(folder.files(), layout::kTrendFile.name, 1).has_value());
  // Within a snapshot: the same, from the snapshot's bytes.
  FileSnapshot snapshot(folder.files());
  EXPECT_EQ(ReadTableHead(folder.files(), layout::kStrengthFile.name, 2)->records, head->records);
}

TEST(LoadTable, TheErrorNamesTheFile) {
  TempFolder folder;
  folder.Write(layout::kMainForceFile.name, Int32(2) + Int32(2));
  StringGrid grid;
  try {
    LoadTable(folder.files(), layout::kMainForceFile.name, grid);
    FAIL() << "no error";
  } catch (const DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find("xqmstockdata_6.bin"), std::string::npos);
  }
}

TEST(LoadTable, AFileThatCannotBeReadIsAnError) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / layout::kTurnoverFile.name);
  StringGrid grid;
  EXPECT_THROW(LoadTable(folder.files(), layout::kTurnoverFile.name, grid), DataFileError);
}

TEST(ParseTableFile, BoundsTheCellsByTheFileSize) {
  // Columns cost no bytes, but a small file cannot announce a huge table.
  const std::string wide = Int32(1) + Int32(1 << 19) + Int32(0);
  EXPECT_NO_THROW(ParseTableFile(wide, "f"));
  const std::string wider = Int32(2) + Int32(1 << 20) + Int32(0) + Int32(0);
  EXPECT_THROW(ParseTableFile(wider, "f"), DataFileError);
}

}  // namespace
}  // namespace kestrin
