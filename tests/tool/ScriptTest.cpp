#include "shell/ScriptRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RawTableFile.h"
#include "TempFolder.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::TempFolder;

std::string Utf8(const char8_t* text) {
  return std::string(reinterpret_cast<const char*>(text));
}

// Starts the headless client on the folder, runs the script, returns what it
// printed (or the parse error).
std::string RunClient(const TempFolder& folder, const std::string& script,
                      const std::function<void()>& after_start = {}) {
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder.path(), *services);
  Client client(context);
  client.Start();
  if (after_start) after_start();
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(script, client.Directory(), lines, error)) return "parse error: " + error;
  std::string out;
  RunScript(client, lines, out);
  return out;
}

void WriteCodeList(const TempFolder& folder) {
  folder.WriteTable(
      layout::kBandFileName,
      {{"代码", "名称", "简称"}, {"600000", "浦发银行", "PFYH"}, {"000001", "平安银行", "payh"}},
      3);
  folder.WriteTable(layout::kStockTypeFileName,
                    {{"代码", "0_银行"}, {"600000", "8"}, {"000001", " "}}, 2);
}

TEST(Script, PrintsTheCodeListAndTheStockTypeTable) {
  TempFolder folder;
  WriteCodeList(folder);
  EXPECT_EQ(RunClient(folder, "print frmMain.SG_CODE\n# a comment\n\nprint frmMain.SG_TYPE\n"),
            Utf8(u8"# frmMain.SG_CODE 3 3\n代码,名称,简称\n600000,浦发银行,PFYH\n"
                 u8"000001,平安银行,payh\n"
                 u8"# frmMain.SG_TYPE 3 2\n代码,0_银行\n600000,8\n000001, \n"));
}

TEST(Script, SelectsSetsAndGets) {
  TempFolder folder;
  WriteCodeList(folder);
  EXPECT_EQ(RunClient(folder,
                      "select frmMain.SG_CODE 2 2\n"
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
  EXPECT_EQ(RunClient(folder, "colours frmMain.SG_TYPE\n"),
            "# frmMain.SG_TYPE 3 2 colours\nOO\nOO\nOO\n");
}

TEST(Script, WithoutTheCodeListTheTablesStayAsCreated) {
  TempFolder folder;
  EXPECT_EQ(RunClient(folder, "print frmMain.SG_TYPE\n"),
            "# frmMain.SG_TYPE 5 5\n,,,,\n,,,,\n,,,,\n,,,,\n,,,,\n");
}

TEST(Script, AnErrorIsPrintedAndTheScriptGoesOn) {
  TempFolder folder;
  WriteCodeList(folder);
  const std::string out = RunClient(
      folder, "call frmMain.LoadStockType\nget frmMain.SG_CODE.Row\nprint frmMain.SG_TYPE\n",
      [&] { folder.Write(layout::kStockTypeFileName, EncodeRawTableFile(40, 2, {"x"})); });
  EXPECT_EQ(out.rfind("! error ", 0), 0u) << out;
  EXPECT_NE(out.find("stocktype.bin"), std::string::npos);
  // The table keeps what it held before the damaged file.
  EXPECT_NE(out.find("\nfrmMain.SG_CODE.Row=1\n# frmMain.SG_TYPE 3 2\n"), std::string::npos);
}

TEST(Script, EachLineAndMessageIsHandedOutAsItIsMade) {
  TempFolder folder;
  WriteCodeList(folder);
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder.path(), *services);
  Client client(context);
  client.Start();
  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ParseScript(
      "get frmXiaZai.edtServer\ncall frmXiaZai.btnQuery_3Click\nget frmMain.SG_CODE.Row\n",
      client.Directory(), lines, error))
      << error;
  std::vector<std::string> handed;
  std::string out;
  RunScript(client, lines, out, true, [&](std::string& made) {
    if (!made.empty()) handed.push_back(made);
    made.clear();
  });
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(handed,
            (std::vector<std::string>{
                "frmXiaZai.edtServer=\n",
                Utf8(u8"! message 提示信息: 本地数据与服务器数据日期相同,不需要下载更新!\n"),
                "frmMain.SG_CODE.Row=1\n"}));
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
      {"set frmMagic.VLE_CN.SortAscending 1\n", "line 1:"},
      {"key frmMagic Escape\n", "line 1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunClient(folder, c.script).rfind(std::string("parse error: ") + c.line, 0), 0u);
  }
}

TEST(Script, QuotesFieldsWithCommasAndQuotes) {
  TempFolder folder;
  folder.WriteTable(layout::kBandFileName, {{"a,b", "say \"hi\"", " "}}, 3);
  EXPECT_EQ(RunClient(folder, "print frmMain.SG_CODE\n"),
            "# frmMain.SG_CODE 1 3\n\"a,b\",\"say \"\"hi\"\"\", \n");
}

TEST(Script, DrivesPagesAndPrintsColours) {
  TempFolder folder;
  WriteCodeList(folder);
  folder.WriteTable(layout::kMainForceFile.name, {{"序号", "代码", "名称", "d1", "d2"},
                                                  {"", "", "", "", ""},
                                                  {"1", "600000", "浦发银行", "0.5", "-1"},
                                                  {"2", "000001", "平安银行", "x", "0.25"}});
  EXPECT_EQ(RunClient(folder,
                      "call frmMain.tolBar_06Click\n"
                      "call frmZhuLi.btnLJClick\n"
                      "print frmZhuLi.SG_1\n"
                      "colours frmZhuLi.SG_1\n"
                      "select frmZhuLi.SG_1 4 2\n"
                      "call frmZhuLi.SG_1DblClick\n"
                      "print frmZhuLi.SG_1\n"
                      "get frmZhuLi.SG_1.Col\n"),
            Utf8(u8"# frmZhuLi.SG_1 4 5\n"
                 u8"序号,代码,名称,1日资金,2日资金\n"
                 u8",,,,\n"
                 u8"1,600000,浦发银行,0.500,-0.500\n"
                 u8"2,000001,平安银行,0.000,0.250\n"
                 u8"# frmZhuLi.SG_1 4 5 colours\n"
                 u8"PPPPP\nPPPPP\nYYYRG\nYYYRR\n"
                 u8"# frmZhuLi.SG_1 4 5\n"
                 u8"序号,代码,名称,1日资金,2日资金\n"
                 u8",,,,\n"
                 u8"1,000001,平安银行,0.000,0.250\n"
                 u8"2,600000,浦发银行,0.500,-0.500\n"
                 u8"frmZhuLi.SG_1.Col=4\n"));
}

TEST(Script, TypesIntoTheLookupWizardAndClicksItsList) {
  TempFolder folder;
  WriteCodeList(folder);
  EXPECT_EQ(RunClient(folder,
                      "print frmMagic.VLE_CN\n"
                      "type frmMagic  PA \n"
                      "print frmMagic.VLE_CN\n"
                      "type frmMagic 0\n"
                      "click frmMagic 0\n"
                      "get frmMagic.VLE_CN.Row\n"
                      "key frmMagic Enter\n"
                      "print frmMagic.VLE_CN\n"),
            Utf8(u8"# frmMagic.VLE_CN 1 2\n,\n"
                 u8"# frmMagic.VLE_CN 1 2\n000001,平安银行\n"
                 u8"frmMagic.VLE_CN.Row=0\n"
                 u8"# frmMagic.VLE_CN 0 2\n"));
}

TEST(Script, SetsTheSectorPagesValues) {
  TempFolder folder;
  folder.WriteTable(layout::kConceptFile.name, {{"序号", "板块"}, {"", ""}, {"1", "概念"}});
  folder.WriteTable(layout::kIndustryFile.name, {{"序号", "板块"}, {"", ""}, {"1", "行业"}});
  EXPECT_EQ(RunClient(folder,
                      "set frmBanKuai.SectorKind GaiNian\n"
                      "call frmBanKuai.btnLoadData\n"
                      "set frmBanKuai.SelectedSectorRow 1000\n"
                      "call frmBanKuai.btnZJClick\n"
                      "print frmBanKuai.SG_1\n"
                      "print frmBanKuai.SG_2\n"),
            Utf8(u8"# frmBanKuai.SG_1 3 2\n序号,板块\n,\n1,概念\n"
                 u8"# frmBanKuai.SG_2 3 2\n,\n,\n,\n"));
  EXPECT_EQ(
      RunClient(folder, "set frmBanKuai.SelectedSectorRow x\n").rfind("parse error: line 1", 0),
      0u);
}

}  // namespace
}  // namespace kestrin
