// The one CSV field writer: RFC 4180 quoting for every reader, and for a
// file meant for spreadsheets a cell that would read as a formula written
// as text, a number as it is.
#include "data/Csv.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

std::string U8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(Csv, QuotesAsRfc4180AndKeepsFormulasOutOfSpreadsheetFiles) {
  const struct {
    std::string cell;  // GBK, as a grid holds it
    std::string for_script, for_spreadsheet;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"", "", ""},
      {" ", " ", " "},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
      {"\xC6\xD6,\xB7\xA2", U8(u8"\"浦,发\""), U8(u8"\"浦,发\"")},
      // What a spreadsheet would run.
      {"=1+1", "=1+1", "'=1+1"},
      {"+CMD|' /C calc'!A0", "+CMD|' /C calc'!A0", "'+CMD|' /C calc'!A0"},
      {"-2+3", "-2+3", "'-2+3"},
      {"@SUM(A1:A9)", "@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"\t=1", "\t=1", "'\t=1"},
      {"\r=1", "\"\r=1\"", "\"'\r=1\""},
      {"=A1,\"x\"", "\"=A1,\"\"x\"\"\"", "\"'=A1,\"\"x\"\"\""},
      {"=\xC6\xD6", U8(u8"=浦"), U8(u8"'=浦")},
      {"-", "-", "'-"},
      {"- 5", "- 5", "'- 5"},
      {"-inf", "-inf", "'-inf"},
      // Numbers stay numbers.
      {"-1.23", "-1.23", "-1.23"},
      {"+5", "+5", "+5"},
      {"-0.5e3", "-0.5e3", "-0.5e3"},
      {"-.5", "-.5", "-.5"},
      {"-7 ", "-7 ", "-7 "},
      {"0", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    StringGrid grid(2, 1, 0, 0);
    grid.SetCell(0, 0, c.cell);
    grid.SetCell(1, 0, "x");
    std::string script, spreadsheet, streamed;
    AppendCsvRows(script, grid, CsvFor::kScript);
    AppendCsvRows(spreadsheet, grid, CsvFor::kSpreadsheet);
    WriteCsvRows(grid, CsvFor::kSpreadsheet,
                 [&](std::string_view piece) { streamed.append(piece); });
    EXPECT_EQ(script, c.for_script + ",x\n");
    EXPECT_EQ(spreadsheet, c.for_spreadsheet + ",x\n");
    EXPECT_EQ(streamed, spreadsheet);
  }
}

}  // namespace
}  // namespace kestrin
