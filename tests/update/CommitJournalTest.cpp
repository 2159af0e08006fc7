// A package's commit cut off anywhere: the next start of a package or of
// the client leaves every old data file or every new one, byte for byte.
#include "package/CommitJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "CommitFiles.h"
#include "FakeServices.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "package/PackageInstall.h"

namespace kestrin::test {
namespace {

// The process ends here.
struct Cut {};

std::string Read(const TempFolder& folder, std::string_view name) {
  return ReadOrMissing(folder.path() / name);
}

InstallResult Install(const TempFolder& folder, std::string& error,
                      const RenameFunction& rename = {}) {
  return InstallPackageFiles(MakePackage(kNewFiles, "d"), folder.path(), FakeSha256, error, rename);
}

CommitRecovery NextStart(const TempFolder& folder, std::string& error) {
  const std::unique_ptr<InstallFolder> files = OpenSystemFolder(folder.path());
  return RecoverCommit(*files, error);
}

TEST(CommitJournal, ACommitCutAtAnyRenameIsUndoneByTheNextStart) {
  for (int cut = 1; cut <= kCommitRenames + 1; ++cut) {
    for (const bool after : {false, true}) {
      SCOPED_TRACE("cut at rename " + std::to_string(cut) + (after ? ", once made" : ""));
      TempFolder folder;
      WriteOld(folder);
      int renames = 0;
      const RenameFunction ending = [&](const std::filesystem::path& from,
                                        const std::filesystem::path& to, std::error_code& code) {
        if (++renames == cut && !after) throw Cut{};
        std::filesystem::rename(from, to, code);
        if (renames == cut) throw Cut{};
      };
      std::string error;
      bool ended = false;
      try {
        EXPECT_EQ(Install(folder, error, ending), InstallResult::kInstalled) << error;
      } catch (const Cut&) {
        ended = true;
      }
      EXPECT_EQ(ended, cut <= kCommitRenames);
      if (!ended) {
        EXPECT_EQ(Everything(folder), NewFolder());
        continue;
      }
      // The journal is there until the commit is made.
      EXPECT_TRUE(std::filesystem::exists(folder.path() / kCommitJournal));
      // The client starts: every old file, as it was, and nothing else.
      EXPECT_EQ(NextStart(folder, error), CommitRecovery::kUndone) << error;
      EXPECT_EQ(Everything(folder), OldFolder());
      EXPECT_EQ(NextStart(folder, error), CommitRecovery::kNone);
      // The package again, whole.
      EXPECT_EQ(Install(folder, error), InstallResult::kInstalled) << error;
      EXPECT_EQ(Everything(folder), NewFolder());
    }
  }
}

TEST(CommitJournal, ANewPackageUndoesACutCommitBeforeItsOwn) {
  TempFolder folder;
  WriteOld(folder);
  int renames = 0;
  const RenameFunction ending = [&](const std::filesystem::path& from,
                                    const std::filesystem::path& to, std::error_code& code) {
    if (++renames == 4) throw Cut{};
    std::filesystem::rename(from, to, code);
  };
  std::string error;
  EXPECT_THROW(Install(folder, error, ending), Cut);
  // A package that fails after its own checks leaves the old files, whole.
  std::string damaged = MakePackage(kNewFiles, "d");
  damaged[damaged.find("new codes")] = 'N';
  EXPECT_EQ(InstallPackageFiles(damaged, folder.path(), FakeSha256, error),
            InstallResult::kDamaged);
  EXPECT_EQ(Everything(folder), OldFolder());
  EXPECT_EQ(Install(folder, error), InstallResult::kInstalled) << error;
  EXPECT_EQ(Everything(folder), NewFolder());
}

// Putting the third file in place fails, and so does every move back:
// the package says so, and the journal keeps what is needed.
TEST(CommitJournal, AFailedUndoingIsSaidAndFinishedByTheNextStart) {
  TempFolder folder;
  WriteOld(folder);
  bool broken = false;
  const RenameFunction failing = [&](const std::filesystem::path& from,
                                     const std::filesystem::path& to, std::error_code& code) {
    if (from.filename() == "stocktype.bin.new") broken = true;
    if (broken) {
      code = std::make_error_code(std::errc::permission_denied);
      return;
    }
    std::filesystem::rename(from, to, code);
  };
  std::string error;
  EXPECT_EQ(Install(folder, error, failing), InstallResult::kNotRestored);
  EXPECT_NE(error.find("could not be put back"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / kCommitJournal));
  EXPECT_EQ(Read(folder, "xqmband.bin.old"), "old codes");
  // While it cannot be resolved, a package changes nothing.
  const auto before = Everything(folder);
  EXPECT_EQ(Install(folder, error, failing), InstallResult::kNotRestored);
  EXPECT_EQ(Everything(folder), before);
  // Then the moves work again.
  EXPECT_EQ(NextStart(folder, error), CommitRecovery::kUndone) << error;
  EXPECT_EQ(Everything(folder), OldFolder());
}

TEST(CommitJournal, ReadsOnlyAWholeJournalOfDataFiles) {
  const CommitJournal journal{{{std::string(layout::kBandFileName), true},
                               {std::string(layout::kConceptFile.name), false}}};
  const std::string text = FormatCommitJournal(journal);
  EXPECT_EQ(text, "xqmdata journal 1\nold xqmband.bin\nnone xqmstockdata_11.bin\nend 2\n");
  const auto read = ParseCommitJournal(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->files.size(), 2u);
  EXPECT_EQ(read->files[1].name, layout::kConceptFile.name);
  EXPECT_FALSE(read->files[1].had_old);

  const struct {
    const char* name;
    std::string text;
  } refused[] = {
      {"empty", ""},
      {"cut in its heading", "xqmdata jour"},
      {"another heading", "xqmdata journal 2\nend 0\n"},
      {"cut before its end", "xqmdata journal 1\nold xqmband.bin\n"},
      {"a count that is not the files'", "xqmdata journal 1\nold xqmband.bin\nend 2\n"},
      {"no line end after its end", "xqmdata journal 1\nend 0"},
      {"bytes after its end", text + "old stocktype.bin\n"},
      {"a file twice", "xqmdata journal 1\nold xqmband.bin\nnone xqmband.bin\nend 2\n"},
      {"the watchlist", "xqmdata journal 1\nnone watchlist.ini\nend 1\n"},
      {"the client", "xqmdata journal 1\nnone xqmxqm.exe\nend 1\n"},
      {"a path", "xqmdata journal 1\nnone ..\\xqmband.bin\nend 1\n"},
      {"a file aside", "xqmdata journal 1\nnone xqmband.bin.old\nend 1\n"},
      {"an unknown word", "xqmdata journal 1\nnew xqmband.bin\nend 1\n"},
      {"line ends of another kind", "xqmdata journal 1\r\nold xqmband.bin\r\nend 1\r\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseCommitJournal(c.text));
  }
}

// A damaged or tampered journal: the client and a package leave every file
// as it is, the journal included.
TEST(CommitJournal, ADamagedJournalChangesNothing) {
  for (const std::string& journal :
       {std::string("xqmdata journal 1\nnone watchlist.ini\nend 1\n"),
        std::string("xqmdata journal 1\nold xqmband.bin\n"), std::string("\x00\xff garbage", 10)}) {
    SCOPED_TRACE(journal);
    TempFolder folder;
    WriteOld(folder);
    folder.Write("watchlist.ini", "[Watchlist]\r\n1=600000\r\n");
    folder.Write("xqmband.bin.old", "what an earlier commit moved aside");
    folder.Write(kCommitJournal, journal);
    const auto before = Everything(folder);
    std::string error;
    EXPECT_EQ(NextStart(folder, error), CommitRecovery::kUnresolved);
    EXPECT_EQ(error, "the journal of an earlier commit is damaged");
    EXPECT_EQ(Install(folder, error), InstallResult::kNotRestored);
    EXPECT_EQ(Everything(folder), before);
  }
}

// A folder another process holds.
class HeldFolder : public InstallFolder {
 public:
  explicit HeldFolder(const std::filesystem::path& path) : files_(OpenSystemFolder(path)) {}
  std::unique_ptr<FileWriter> Create(const std::string& name) override {
    return files_->Create(name);
  }
  std::unique_ptr<FileView> ViewWhole(const std::string& name) override {
    return files_->ViewWhole(name);
  }
  bool Exists(const std::string& name) override { return files_->Exists(name); }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    return files_->Rename(from, to, error);
  }
  void Remove(const std::string& name) override { files_->Remove(name); }
  std::unique_ptr<Hold> HoldFiles() override { return nullptr; }

 private:
  std::unique_ptr<InstallFolder> files_;
};

TEST(CommitJournal, APackageLeavesAFolderThatAnotherHolds) {
  TempFolder folder;
  WriteOld(folder);
  HeldFolder held(folder.path());
  std::string error;
  EXPECT_EQ(
      InstallPackageFiles(MakePackage(kNewFiles, "d"), held, GatheredPieces(FakeSha256), error),
      InstallResult::kBusy);
  EXPECT_EQ(Everything(folder), OldFolder());
}

#ifndef _WIN32
// Data files that are links to the user's files elsewhere (and a stale one
// aside): a package, cut off or whole, moves and removes the links
// themselves; what they point at keeps its bytes and its mode.
TEST(CommitJournal, LinksInTheFolderAreMovedNeverFollowed) {
  namespace fs = std::filesystem;
  for (int cut = 1; cut <= kCommitRenames + 1; ++cut) {
    SCOPED_TRACE("cut at rename " + std::to_string(cut));
    TempFolder folder, users;
    WriteOld(folder);
    users.Write("codes.bin", "the user's own codes");
    users.Write("aside.bin", "the user's other file");
    fs::permissions(users.path() / "codes.bin", fs::perms::owner_read);
    fs::remove(folder.path() / layout::kBandFileName);
    fs::create_symlink(users.path() / "codes.bin", folder.path() / layout::kBandFileName);
    fs::create_symlink(users.path() / "aside.bin", folder.path() / "stocktype.bin.old");
    int renames = 0;
    const RenameFunction ending = [&](const fs::path& from, const fs::path& to,
                                      std::error_code& code) {
      if (++renames == cut) throw Cut{};
      fs::rename(from, to, code);
    };
    std::string error;
    try {
      EXPECT_EQ(Install(folder, error, ending), InstallResult::kInstalled) << error;
      EXPECT_FALSE(fs::is_symlink(folder.path() / layout::kBandFileName));
      EXPECT_EQ(Read(folder, layout::kBandFileName), "new codes");
    } catch (const Cut&) {
      EXPECT_EQ(NextStart(folder, error), CommitRecovery::kUndone) << error;
      EXPECT_TRUE(fs::is_symlink(folder.path() / layout::kBandFileName));
      EXPECT_EQ(Read(folder, layout::kBandFileName), "the user's own codes");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "stocktype.bin.old")));
    EXPECT_EQ(Read(users, "codes.bin"), "the user's own codes");
    EXPECT_EQ(Read(users, "aside.bin"), "the user's other file");
    EXPECT_EQ(fs::status(users.path() / "codes.bin").permissions(), fs::perms::owner_read);
  }
}
#endif

}  // namespace
}  // namespace kestrin::test
