#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TempFolder.h"

namespace kestrin {
namespace {

using test::TempFolder;

std::string Utf8(const char8_t* text) {
  return std::string(reinterpret_cast<const char*>(text));
}

// Starts the headless client on the folder, runs the script, returns what it
// printed (or the parse error).
std::string RunClient(const std::string& script, const std::function<void()>& after_start = {}) {
  Client client;
  client.Start();
  if (after_start) after_start();
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(script, client.Directory(), lines, error)) return "parse error: " + error;
  std::string out;
  RunScript(lines, client.Directory(), out);
  return out;
}

void WriteCodeList(const TempFolder& folder) {
  folder.WriteTable(
      "xqmband.bin",
      {{"代码", "名称", "简称"}, {"600000", "浦发银行", "PFYH"}, {"000001", "平安银行", "payh"}}, 3,
      StorageVariant::kReversedCells);
  folder.WriteTable("stocktype.bin", {{"代码", "0_银行"}, {"600000", "8"}, {"000001", " "}}, 2,
                    StorageVariant::kPlain);
}

TEST(Script, PrintsTheCodeListAndTheStockTypeTable) {
  TempFolder folder;
  WriteCodeList(folder);
  EXPECT_EQ(RunClient("print frmMain.SG_CODE\n# a comment\n\nprint frmMain.SG_TYPE\n"),
            Utf8(u8"# frmMain.SG_CODE 3 3\n代码,名称,简称\n600000,浦发银行,PFYH\n"
                 u8"000001,平安银行,payh\n"
                 u8"# frmMain.SG_TYPE 3 2\n代码,0_银行\n600000,8\n000001, \n"));
}

TEST(Script, SelectsSetsAndGets) {
  TempFolder folder;
  WriteCodeList(folder);
  EXPECT_EQ(RunClient("select frmMain.SG_CODE 2 2\n"
                      "get frmMain.SG_CODE.Row\nget frmMain.SG_CODE.Col\n"
                      "select frmMain.SG_CODE 0 0\n"  // a header cell: nothing happens
                      "select frmMain.SG_CODE 1 9\n"  // outside: nothing happens
                      "get frmMain.SG_CODE.Row\n"
                      "set frmMain.SG_CODE.SelectedColumn 2\n"
                      "set frmMain.SG_CODE.SortAscending 1\n"),
            "frmMain.SG_CODE.Row=2\nfrmMain.SG_CODE.Col=2\nfrmMain.SG_CODE.Row=2\n");
}

TEST(Script, ColoursOfAGridWithoutPaintRuleAreOrdinary) {
  TempFolder folder;
  WriteCodeList(folder);
  EXPECT_EQ(RunClient("colours frmMain.SG_TYPE\n"), "# frmMain.SG_TYPE 3 2 colours\nOO\nOO\nOO\n");
}

TEST(Script, WithoutTheCodeListTheTablesStayAsCreated) {
  TempFolder folder;
  EXPECT_EQ(RunClient("print frmMain.SG_TYPE\n"),
            "# frmMain.SG_TYPE 5 5\n,,,,\n,,,,\n,,,,\n,,,,\n,,,,\n");
}

TEST(Script, AnErrorIsPrintedAndTheScriptGoesOn) {
  TempFolder folder;
  WriteCodeList(folder);
  const std::string out =
      RunClient("call frmMain.LoadStockType\nget frmMain.SG_CODE.Row\nprint frmMain.SG_TYPE\n",
                [&] { folder.Write("stocktype.bin", EncodeRawTableFile(40, 2, {"x"})); });
  EXPECT_EQ(out.rfind("! error ", 0), 0u) << out;
  EXPECT_NE(out.find("stocktype.bin"), std::string::npos);
  // The table keeps what it held before the damaged file.
  EXPECT_NE(out.find("\nfrmMain.SG_CODE.Row=1\n# frmMain.SG_TYPE 3 2\n"), std::string::npos);
}

TEST(Script, ReportsTheFirstLineItCannotUnderstand) {
  TempFolder folder;
  const struct {
    const char* script;
    const char* line;
  } cases[] = {
      {"print frmMain.SG_CODE\nfly away\n", "line 2:"},
      {"\n\ncall frmMain.NoSuchThing\n", "line 3:"},
      {"print frmNowhere.SG_1\n", "line 1:"},
      {"select frmMain.SG_CODE one two\n", "line 1:"},
      {"set frmMain.SG_CODE.SortAscending 2\n", "line 1:"},
      {"get frmMain.SG_CODE.Width\n", "line 1:"},
      {"print frmMain.SG_CODE extra\n", "line 1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunClient(c.script).rfind(std::string("parse error: ") + c.line, 0), 0u);
  }
}

TEST(Script, QuotesFieldsWithCommasAndQuotes) {
  TempFolder folder;
  folder.WriteTable("xqmband.bin", {{"a,b", "say \"hi\"", " "}}, 3, StorageVariant::kReversedCells);
  EXPECT_EQ(RunClient("print frmMain.SG_CODE\n"),
            "# frmMain.SG_CODE 1 3\n\"a,b\",\"say \"\"hi\"\"\", \n");
}

}  // namespace
}  // namespace kestrin
