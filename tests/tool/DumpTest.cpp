#include "DumpCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "RawTableFile.h"
#include "TempFolder.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::TempFolder;

std::string Utf8(const char8_t* text) {
  return std::string(reinterpret_cast<const char*>(text));
}

TEST(Dump, PrintsATableFileAsCsvInUtf8) {
  TempFolder folder;
  folder.WriteTable(layout::kStrengthFile.name,
                    {{"序号", "代码", "名称"}, {"1", "600000", "浦发,银行"}, {"2", "a\"b"}});
  std::string out, error;
  EXPECT_EQ(DumpDataFile(folder.File(layout::kStrengthFile.name), out, error), 0);
  EXPECT_EQ(out, Utf8(u8"序号,代码,名称\n1,600000,\"浦发,银行\"\n2,\"a\"\"b\",\n"));
  EXPECT_EQ(error, "");
}

TEST(Dump, ChoosesTheVariantByTheFileName) {
  TempFolder folder;
  const TextTable band = {{"代码", "名称", "简称"}, {"600000", "浦发银行", "PFYH"}};
  folder.WriteTable(layout::kBandFileName, band, 3);
  folder.WriteTable(layout::kStockTypeFileName, band, 3);
  folder.WriteTable("other.bin", band, 3);
  const std::string_view names[] = {layout::kBandFileName, layout::kStockTypeFileName, "other.bin"};
  for (std::string_view name : names) {
    SCOPED_TRACE(name);
    std::string out, error;
    EXPECT_EQ(DumpDataFile(folder.File(name), out, error), 0);
    EXPECT_EQ(out, Utf8(u8"代码,名称,简称\n600000,浦发银行,PFYH\n"));
  }
}

TEST(Dump, SplitsTheLineListIntoCodeCapitalAndRest) {
  TempFolder folder;
  folder.Write(layout::kLineListFileName,
               EncodeLineList({"600000=12.5=浦发银行", "000001=3", "600036", "a=b=c=d"}));
  std::string out, error;
  EXPECT_EQ(DumpDataFile(folder.File(layout::kLineListFileName), out, error), 0);
  EXPECT_EQ(out, Utf8(u8"600000,12.5,浦发银行\n000001,3,\n600036,,\na,b,c=d\n"));
}

TEST(Dump, RefusesADamagedFile) {
  TempFolder folder;
  folder.Write(layout::kCapitalFile.name, EncodeRawTableFile(9, 3, {"a"}));
  std::string out, error;
  EXPECT_EQ(DumpDataFile(folder.File(layout::kCapitalFile.name), out, error), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(error.find("xqmstockdata_5.bin"), std::string::npos);
  // A damaged file fails; a file that is not there is a refused request.
  EXPECT_EQ(DumpDataFile(folder.File("missing.bin"), out, error), 2);
}

}  // namespace
}  // namespace kestrin
