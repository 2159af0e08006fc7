// xqmtool's screens on a sample folder: the page's result as CSV, a saved
// screen, the fields, and every refusal with exit 2; and the command line
// split as the C runtime splits it.
#include "ScreenCommand.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Arguments.h"
#include "SampleData.h"
#include "TempFolder.h"
#include "data/SavedScreens.h"

namespace kestrin {
namespace {

using test::TempFolder;

// A UTF-8 text as the tool takes and prints it.
std::string U8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(ScreenCommand, RunsTheTextFormAndTheSavedScreensAsThePageDoes) {
  TempFolder folder;
  SampleOptions options;
  options.stocks = 200;
  WriteSampleData(folder.path().string(), options);
  const std::string dir = folder.path().string();
  const ToolOutput run = ScreenCommand(dir, U8(u8"5日涨幅% > 3; 主力5日 > 0"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind(U8(u8"序号,代码,名称,5日涨幅%,主力5日\n"), 0), 0u) << run.out;
  EXPECT_GT(std::count(run.out.begin(), run.out.end(), '\n'), 2);

  folder.Write(kScreensFile,
               "[Screens]\r\n\xC7\xBF=5\xC8\xD5\xD5\xC7\xB7\xF9% > 3; \xD6\xF7\xC1\xA6"
               "5\xC8\xD5 > 0\r\n");
  const ToolOutput saved = SavedScreenCommand(dir, U8(u8"强"));
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, run.out);
  const ToolOutput unknown = SavedScreenCommand(dir, "none");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, U8(u8"xqmtool: no screen saved as none (saved: 强)\n"));

  // A day total of any span the file holds, listed or not.
  const ToolOutput seven = ScreenCommand(dir, U8(u8"主力7日 > 0; 超大单4日 > 0"));
  EXPECT_EQ(seven.status, 0) << seven.err;
  EXPECT_EQ(seven.out.rfind(U8(u8"序号,代码,名称,主力7日,超大单4日\n"), 0), 0u) << seven.out;
  for (const char8_t* beyond :
       {u8"主力21日 > 0", u8"主力07日 > 0", u8"主力0日 > 0", u8"超大单6日 > 0"}) {
    EXPECT_EQ(ScreenCommand(dir, U8(beyond)).status, 2) << U8(beyond);
  }

  const ToolOutput fields = FieldsCommand(dir);
  EXPECT_EQ(fields.status, 0);
  EXPECT_EQ(fields.out.find(U8(u8"主力7日,")),
            std::string::npos);  // the list keeps the usual spans
  for (const char8_t* line :
       {u8"5日涨幅%,xqmstockdata_1.bin\n", u8"主力20日占比,xqmstockdata_6.bin\n",
        u8"涨幅%,xqmstockdata_13.bin\n", u8"连板,xqmstockdata_13.bin\n",
        u8"现价,xqmstockdata_2.bin\n", u8"板块,stocktype.bin\n"}) {
    EXPECT_NE(fields.out.find(U8(line)), std::string::npos) << U8(line);
  }
}

TEST(ScreenCommand, WhatCannotRunIsRefusedWithExitTwo) {
  TempFolder folder, empty;
  SampleOptions options;
  options.stocks = 50;
  WriteSampleData(folder.path().string(), options);
  const std::string dir = folder.path().string();
  const std::pair<ToolOutput, std::string> cases[] = {
      {ScreenCommand(dir, U8(u8"5日涨副% > 3")), U8(u8"未知的字段“5日涨副%”")},
      {ScreenCommand(dir, U8(u8"换手率% 介于 2")), U8(u8"缺少上下限")},
      {ScreenCommand(dir, U8(u8"板块 属于 半导体\r; 5日涨幅% > 3")), U8(u8"不能有控制字符")},
      {ScreenCommand(dir + "/none", U8(u8"5日涨幅% > 3")), "is not a folder"},
      {ScreenCommand(empty.path().string(), U8(u8"5日涨幅% > 3")), "holds no xqmband.bin"},
      {FieldsCommand(dir + "/none"), "is not a folder"},
  };
  for (const auto& [output, said] : cases) {
    EXPECT_EQ(output.status, 2) << said;
    EXPECT_EQ(output.out, "") << said;
    EXPECT_NE(output.err.find(said), std::string::npos) << output.err;
  }
}

TEST(Arguments, TheCommandLineIsSplitAsTheRuntimeSplitsIt) {
  const std::pair<std::wstring, std::vector<std::wstring>> cases[] = {
      {L"tool a b", {L"tool", L"a", L"b"}},
      {L"\"C:\\my tool\\x.exe\" screen \"D:\\d\" \"5日涨幅% > 5; 板块 属于 半导体\"",
       {L"C:\\my tool\\x.exe", L"screen", L"D:\\d", L"5日涨幅% > 5; 板块 属于 半导体"}},
      {L"t a\\\\\"b c\"", {L"t", L"a\\b c"}},
      {L"t a\\\"b", {L"t", L"a\"b"}},
      {L"t \"a\"\"b\"", {L"t", L"a\"b"}},
      {L"t a\\b  \t c", {L"t", L"a\\b", L"c"}},
      {L"t \"\"", {L"t", L""}},
  };
  for (const auto& [line, args] : cases) EXPECT_EQ(SplitCommandLine(line), args);
}

}  // namespace
}  // namespace kestrin
