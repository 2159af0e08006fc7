// The differential packages a publisher makes over three trading days bring
// a user's files of either earlier day to the last day's, byte for byte.
#include "Differential.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeServices.h"
#include "NextDay.h"
#include "SampleData.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "package/PackageInstall.h"
#include "package/PackageUnpack.h"
#include "platform/FileBytes.h"

namespace kestrin::test {
namespace {

std::vector<PackageContent> DataFiles(const std::filesystem::path& folder) {
  std::vector<PackageContent> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!IsPackageDataFileName(name)) continue;
    PackageContent content{name, {}};
    EXPECT_TRUE(ReadWholeFile(entry.path(), content.bytes));
    files.push_back(content);
  }
  std::sort(files.begin(), files.end(),
            [](const PackageContent& a, const PackageContent& b) { return a.name < b.name; });
  return files;
}

TEST(Differential, EachKeptDayIsBroughtToTheLastOne) {
  TempFolder work;
  const auto day = [&](int k) { return work.path() / ("day" + std::to_string(k)); };
  SampleOptions o;
  o.stocks = 150;
  o.days = 10;
  o.capital_days = 10;
  std::filesystem::create_directories(day(1));
  WriteSampleData(day(1).string(), o);
  for (int k = 2; k <= 4; ++k) {
    std::filesystem::create_directories(day(k));
    WriteNextDay(day(k - 1).string(), day(k).string(), 9);
  }
  const std::string key = FakeKey();
  const std::string dates[] = {"", "2026-12-15", "2026-12-16", "2026-12-17", "2026-12-18"};
  for (int k = 1; k <= 4; ++k) {
    std::string error;
    const int written = PublishDiffs({.data = day(k),
                                      .out = work.path() / "www",
                                      .diffs = work.path() / "www" / "update" / "diff",
                                      .date = dates[k],
                                      .keep = 3,
                                      .program = "MZ fake program\n",
                                      .sign = [&](std::string_view b) { return FakeSign(b, key); },
                                      .sha256 = FakeSha256},
                                     DataFiles(day(k)), error);
    // Up to two earlier dates are kept.
    EXPECT_EQ(written, std::min(k - 1, 2)) << error;
  }
  const std::filesystem::path diff = work.path() / "www" / "update" / "diff";
  EXPECT_FALSE(std::filesystem::exists(diff / "2026-12-15.bin"));  // no longer kept
  EXPECT_FALSE(std::filesystem::exists(work.path() / "www" / "history" / "2026-12-15"));
  const std::vector<PackageContent> last = DataFiles(day(4));
  for (int from : {2, 3}) {
    SCOPED_TRACE(dates[from]);
    std::string package;
    ASSERT_TRUE(ReadWholeFile(diff / (dates[from] + ".bin"), package));
    // Each file as the smaller of its delta and itself; the capital table,
    // whose days moved, as a delta.
    std::string error;
    const auto layout = FindPackageLayout(package, error);
    ASSERT_TRUE(layout) << error;
    const auto manifest = ParsePackageManifest(layout->manifest, package.size(), error);
    ASSERT_TRUE(manifest) << error;
    for (const PackageFile& file : manifest->files) {
      const auto today = std::find_if(last.begin(), last.end(),
                                      [&](const PackageContent& c) { return c.name == file.name; });
      ASSERT_NE(today, last.end());
      EXPECT_LE(file.size, DeflateBytes(today->bytes).size()) << file.name;
      if (file.name == layout::kCapitalFile.name) {
        EXPECT_EQ(file.form, PackageFile::Form::kVcdiff);
      }
    }
    // The user's folder of that day.
    TempFolder user;
    for (const PackageContent& file : DataFiles(day(from))) user.Write(file.name, file.bytes);
    ASSERT_EQ(InstallPackageFiles(package, user.path(), FakeSha256, error),
              InstallResult::kInstalled)
        << error;
    for (const PackageContent& file : last) {
      std::string now;
      ASSERT_TRUE(ReadWholeFile(user.path() / file.name, now));
      EXPECT_TRUE(now == file.bytes) << file.name;
    }
    // The same package against the other day's files: refused, nothing changed.
    TempFolder other;
    for (const PackageContent& file : DataFiles(day(5 - from))) other.Write(file.name, file.bytes);
    EXPECT_EQ(InstallPackageFiles(package, other.path(), FakeSha256, error),
              InstallResult::kOtherBase);
  }
}

}  // namespace
}  // namespace kestrin::test
