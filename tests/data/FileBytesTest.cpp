// Whole files written under a temporary name and renamed into place.
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrin {
namespace {

bool NoTemporaryLeft(const test::TempFolder& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().string().ends_with(".part")) return false;
  }
  return true;
}

TEST(ReplaceWholeFile, WritesTheFileWholeAndReplacesIt) {
  test::TempFolder folder;
  const std::string file = folder.File("out.csv");
  ASSERT_TRUE(ReplaceWholeFile(file, "first"));
  ASSERT_TRUE(ReplaceWholeFile(file, "second, longer"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes, "second, longer");
  EXPECT_TRUE(NoTemporaryLeft(folder));
}

TEST(ReplaceWholeFile, LeavesWhatIsThereAndNoFileAsItIs) {
  test::TempFolder folder;
  // A folder at the path.
  std::filesystem::create_directories(folder.File("taken") + "/inside");
  EXPECT_FALSE(ReplaceWholeFile(folder.File("taken"), "bytes"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken") + "/inside"));
#ifndef _WIN32
  // A device-like file (a pipe here; /dev/full for a user) is not renamed
  // over: it stays what it is.
  const std::string pipe = folder.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(ReplaceWholeFile(pipe, "bytes"));
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
#endif
  EXPECT_TRUE(NoTemporaryLeft(folder));
}

}  // namespace
}  // namespace kestrin
