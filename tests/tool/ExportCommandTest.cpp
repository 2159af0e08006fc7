// xqmtool's export: for scripts on standard output the cells exactly as the
// grid holds them; in a file for spreadsheets, a cell that a spreadsheet
// would take for a formula written as text, numbers as numbers.
#include "ExportCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ClientFixture.h"
#include "OpenPage.h"
#include "data/FileLayout.h"
#include "platform/FileBytes.h"

namespace kestrin {
namespace {

std::string U8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(ExportCommand, AFileForSpreadsheetsHoldsNoFormulaButKeepsTheNumbers) {
  test::ClientFixture f;
  // Names that begin like formulas, values with signs and exponents.
  f.folder.WriteTable(layout::kBandFileName,
                      {{"代码", "名称", "简称"},
                       {"600000", "=1+1", "A"},
                       {"600001", "+CMD|x", "B"},
                       {"600002", "-2+3", "C"},
                       {"600003", "@SUM(1,2)", "D"},
                       {"600004", "=HYPERLINK(\"h\")", "E"},
                       {"600005", "-1.5", "F"}},
                      3);
  f.folder.WriteTable(
      layout::kStrengthFile.name,
      test::StockTable(
          {"序号", "代码", "名称", "5日", "10日", "20日", "30日", "40日", "60日", "概率"},
          {{"1", "600000", "=1+1", "-1.23", "+5", "-0.5e3", "1", "2", "3", "4"},
           {"2", "600001", "+CMD|x", "1", "1", "1", "1", "1", "1", "1"},
           {"3", "600002", "-2+3", "1", "1", "1", "1", "1", "1", "1"},
           {"4", "600003", "@SUM(1,2)", "1", "1", "1", "1", "1", "1", "1"},
           {"5", "600004", "=HYPERLINK(\"h\")", "1", "1", "1", "1", "1", "1", "1"},
           {"6", "600005", "-1.5", "1", "1", "1", "1", "1", "1", "1"}}));
  Client& client = f.Start();
  OpenPageOf(client, "frmQiangRuo");
  const StringGrid& grid = *client.Directory().FindGrid("frmQiangRuo.SG_1")->grid;

  const std::string file = f.folder.File("out.csv");
  ASSERT_TRUE(ExportToFile(grid, file));
  std::string written;
  ASSERT_TRUE(ReadWholeFile(file, written));

  const std::string stream_file = f.folder.File("stream.csv");
  FILE* stream = std::fopen(stream_file.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(ExportToStream(grid, stream));
  std::fclose(stream);
  std::string streamed;
  ASSERT_TRUE(ReadWholeFile(stream_file, streamed));

  const std::string header = U8(u8"序号,代码,名称,5日,10日,20日,30日,40日,60日,概率\n");
  const std::string rows[][2] = {
      // In the file; on the stream.
      {"1,600000,'=1+1,-1.23,+5,-0.5e3,1,2,3,4\n", "1,600000,=1+1,-1.23,+5,-0.5e3,1,2,3,4\n"},
      {"2,600001,'+CMD|x,1,1,1,1,1,1,1\n", "2,600001,+CMD|x,1,1,1,1,1,1,1\n"},
      {"3,600002,'-2+3,1,1,1,1,1,1,1\n", "3,600002,-2+3,1,1,1,1,1,1,1\n"},
      {"4,600003,\"'@SUM(1,2)\",1,1,1,1,1,1,1\n", "4,600003,\"@SUM(1,2)\",1,1,1,1,1,1,1\n"},
      {"5,600004,\"'=HYPERLINK(\"\"h\"\")\",1,1,1,1,1,1,1\n",
       "5,600004,\"=HYPERLINK(\"\"h\"\")\",1,1,1,1,1,1,1\n"},
      {"6,600005,-1.5,1,1,1,1,1,1,1\n", "6,600005,-1.5,1,1,1,1,1,1,1\n"},
  };
  std::string in_file = "\xEF\xBB\xBF" + header, on_stream = header;
  for (const auto& row : rows) {
    in_file += row[0];
    on_stream += row[1];
  }
  EXPECT_EQ(written, in_file);
  EXPECT_EQ(streamed, on_stream);
}

}  // namespace
}  // namespace kestrin
