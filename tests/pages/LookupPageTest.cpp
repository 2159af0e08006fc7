#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::ClientFixture;

// Code list: 600000 PFYH, 600036 ZSYH (name in blanks), 000001 payh (lower
// case), 300600 CYB6 (abbreviation in blanks).
void WriteCodeList(const test::TempFolder& folder) {
  folder.WriteTable(layout::kBandFileName,
                    {{"代码", "名称", "简称"},
                     {"600000", "浦发银行", "PFYH"},
                     {"600036", " 招商银行 ", "ZSYH"},
                     {"000001", "平安银行", "payh"},
                     {"300600", "创业六号", " CYB6 "}},
                    3);
}

std::vector<std::string> Listed(Client& c) {
  return c.lookup.Entries();
}

TEST(LookupWizard, MatchesTheBeginningOfCodeOrAbbreviation) {
  ClientFixture f;
  WriteCodeList(f.folder);
  Client& c = f.Start();
  const struct {
    const char* typed;
    std::vector<std::string> listed;
  } cases[] = {
      {"6", {"600000=浦发银行", "600036=招商银行"}},
      {"pa", {"000001=平安银行"}},     // abbreviations in any case
      {"  zs ", {"600036=招商银行"}},  // blanks ignored
      {"c", {"300600=创业六号"}},
      {"3006", {"300600=创业六号"}},
      {"银行", {}},  // the name is never matched
      {"   ", {}},
      {"", {}},
      {"6000000", {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    c.lookup.SetInputText(k.typed);
    EXPECT_EQ(Listed(c), k.listed);
  }
}

void WriteTargets(const test::TempFolder& folder) {
  const TextTable strength{{"序号", "代码", "名称", "v"},
                           {"1", "000001", "平安银行", "1"},
                           {"2", "600036", "招商银行", "1"},
                           {"3", "600036", "重复", "1"}};
  folder.WriteTable(layout::kStrengthFile.name, strength);
  folder.WriteTable(layout::kTrendFile.name, TextTable{{"序号", "代码", "名称"},
                                                       {"1", "000001", "平安银行"},
                                                       {"2", "300600", "创业六号"}});
}

TEST(LookupWizard, EnterMovesTheTablesToTheFirstEntry) {
  ClientFixture f;
  WriteCodeList(f.folder);
  WriteTargets(f.folder);
  Client& c = f.Start();
  c.main.OpenTrend();
  c.lookup.SetInputText("6");
  c.lookup.ChooseRow(0);
  c.lookup.ChooseRow(1);          // another row selected: Enter still takes the first
  c.lookup.InputKeyPressed('a');  // other keys do nothing here
  EXPECT_EQ(c.lookup.InputText(), "6");
  c.lookup.InputKeyPressed('\r');
  EXPECT_EQ(c.lookup.InputText(), "");
  EXPECT_TRUE(Listed(c).empty());
  // 600000 is in no table: every current row stays.
  EXPECT_EQ(c.strength.SG_1.Row(), 1);
  EXPECT_EQ(c.trend.SG_1.Row(), 1);

  c.lookup.SetInputText("zs");
  c.lookup.InputKeyPressed('\r');
  EXPECT_EQ(c.strength.SG_1.Row(), 2);  // the upper of two rows
  EXPECT_EQ(c.trend.SG_1.Row(), 1);     // not in the trend table
}

TEST(LookupWizard, AClickActsOnTheClickedEntryAndKeepsTheList) {
  ClientFixture f;
  WriteCodeList(f.folder);
  WriteTargets(f.folder);
  Client& c = f.Start();
  c.main.OpenTrend();
  c.lookup.SetInputText("0");
  c.lookup.SetInputText("3");
  c.lookup.ChooseRow(0);
  c.lookup.MoveToChosenStock();
  EXPECT_EQ(c.trend.SG_1.Row(), 2);
  EXPECT_EQ(c.strength.SG_1.Row(), 1);
  EXPECT_EQ(c.lookup.InputText(), "3");
  EXPECT_EQ(Listed(c), (std::vector<std::string>{"300600=创业六号"}));
}

TEST(LookupWizard, TheEmptyEntryAtStartDoesNothing) {
  ClientFixture f;
  WriteCodeList(f.folder);
  Client& c = f.Start();
  EXPECT_EQ(Listed(c), (std::vector<std::string>{""}));
  c.lookup.InputKeyPressed('\r');
  c.lookup.MoveToChosenStock();
  EXPECT_EQ(Listed(c), (std::vector<std::string>{""}));
}

TEST(LookupWizard, WithoutACodeListNothingIsListed) {
  ClientFixture f;
  Client& c = f.Start();
  c.lookup.SetInputText("6");
  EXPECT_TRUE(Listed(c).empty());
  c.lookup.InputKeyPressed('\r');
  c.lookup.MoveToChosenStock();
  EXPECT_EQ(c.lookup.InputText(), "6");
}

}  // namespace
}  // namespace kestrin
