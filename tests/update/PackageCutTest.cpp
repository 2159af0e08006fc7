// The real package's program under Wine, cut off at every rename of its
// commit: the next start of the client, or of a package, leaves every old
// data file or every new one, byte for byte. And a package that does not
// end is ended by the client after the time it is given.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "CommitFiles.h"
#include "SymbolicLink_win32.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "package/CommitJournal.h"
#include "package/DataPackage.h"
#include "package/PackageInstall.h"
#include "platform/FileBytes.h"
#include "platform/Sha256.h"
#include "platform/UpdateServices.h"

namespace kestrin::test {
namespace {

constexpr DWORD kEndedByTheTest = 99;

std::string ReadAll(const std::filesystem::path& file) {
  return ReadOrMissing(file);
}

// A package of the new files around a program (unsigned: the program does
// not check its signature, the client does before it starts it).
std::string Package(const std::wstring& program) {
  return AssemblePackage(
      ReadAll(program), kNewFiles, "2026-12-16",
      [](std::string_view bytes) { return SystemSha256(bytes).value(); },
      [](std::string_view) { return std::string(64, '\0'); });
}

// The package written into the folder as `name`.
std::filesystem::path WritePackage(const TempFolder& folder, const std::string& package,
                                   const char* name = "xqmdata.exe") {
  const std::filesystem::path exe = folder.path() / name;
  std::ofstream out(exe, std::ios::binary);
  out.write(package.data(), std::streamsize(package.size()));
  out.close();
  EXPECT_TRUE(out) << "could not write " << exe.string();
  return exe;
}

// Removes a package program that has ended. The system may still hold its
// image for a moment after the process is signalled: a few tries, each
// after a short wait, before the test says so.
void RemoveEnded(const std::filesystem::path& exe) {
  std::error_code error;
  for (int tries = 0; tries < 100; ++tries) {
    if (std::filesystem::remove(exe, error) || !std::filesystem::exists(exe)) return;
    Sleep(100);
  }
  ADD_FAILURE() << "could not remove " << exe.string() << ": " << error.message();
}

// Starts a package program with a setting of the cutting program; a null
// handle when it cannot.
HANDLE StartPackage(const std::filesystem::path& exe, const wchar_t* setting = nullptr,
                    int at = 0) {
  if (setting) SetEnvironmentVariableW(setting, std::to_wstring(at).c_str());
  std::wstring command = L"\"" + exe.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  const BOOL made = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   exe.parent_path().c_str(), &startup, &started);
  if (setting) SetEnvironmentVariableW(setting, nullptr);
  if (!made) return nullptr;
  CloseHandle(started.hThread);
  return started.hProcess;
}

// Runs the package in the folder as `name` with a setting of the cutting
// program; its exit status.
DWORD RunPackage(const TempFolder& folder, const std::string& package,
                 const wchar_t* setting = nullptr, int at = 0, const char* name = "xqmdata.exe") {
  const std::filesystem::path exe = WritePackage(folder, package, name);
  const HANDLE process = StartPackage(exe, setting, at);
  if (!process) return 0xFFFFFFFF;
  DWORD code = 0xFFFFFFFF;
  if (WaitForSingleObject(process, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process, &code);
  CloseHandle(process);
  RemoveEnded(exe);
  return code;
}

TEST(PackageCut, EndedAtEveryRenameTheNextStartLeavesAllOldOrAllNew) {
  const std::string cutting = Package(KESTRIN_CUT_PACKAGE_EXE);
  const std::string real = Package(KESTRIN_PACKAGE_EXE);
  for (int cut = 1; cut <= kCommitRenames + 1; ++cut) {
    SCOPED_TRACE("ended at rename " + std::to_string(cut));
    TempFolder folder;
    WriteOld(folder);
    const DWORD code = RunPackage(folder, cutting, L"KESTRIN_END_AT_RENAME", cut);
    if (cut > kCommitRenames) {
      EXPECT_EQ(code, 0u);
      EXPECT_EQ(Everything(folder), NewFolder());
      continue;
    }
    ASSERT_EQ(code, kEndedByTheTest);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / kCommitJournal));
    if (cut % 2) {
      // The client starts.
      std::string error;
      EXPECT_EQ(RecoverCommit(*OpenSystemFolder(folder.path()), error), CommitRecovery::kUndone)
          << error;
      EXPECT_EQ(Everything(folder), OldFolder());
    } else {
      // A package starts, and fails after its own checks: the old files.
      std::string damaged = real;
      damaged[damaged.find("new codes")] = 'N';
      EXPECT_EQ(RunPackage(folder, damaged), DWORD(InstallResult::kDamaged));
      EXPECT_EQ(Everything(folder), OldFolder());
    }
    // The same package again, whole.
    EXPECT_EQ(RunPackage(folder, real), 0u);
    EXPECT_EQ(Everything(folder), NewFolder());
  }
}

TEST(PackageCut, APackageThatDoesNotEndIsEndedAfterItsTimeAndItsCommitUndone) {
  TempFolder folder;
  WriteOld(folder);
  const std::filesystem::path exe = WritePackage(folder, Package(KESTRIN_CUT_PACKAGE_EXE));
  // Held at its third rename: the first file in place, the second aside.
  SetEnvironmentVariableW(L"KESTRIN_HANG_AT_RENAME", L"3");
  const auto services = MakeSystemUpdateServices();
  const ProgramRun run = services->RunHidden(exe, {}, std::chrono::seconds(3));
  SetEnvironmentVariableW(L"KESTRIN_HANG_AT_RENAME", nullptr);
  EXPECT_EQ(run.end, ProgramRun::End::kStopped);
  RemoveEnded(exe);
  // Once it has gone, its hold on the folder has gone with it.
  {
    const std::unique_ptr<InstallFolder> files = OpenSystemFolder(folder.path());
    const auto held = files->HoldFiles();
    ASSERT_TRUE(held);
    std::string error;
    EXPECT_EQ(RecoverCommit(*files, error), CommitRecovery::kUndone) << error;
  }
  // The lock file goes with the hold.
  EXPECT_EQ(Everything(folder), OldFolder());
}

TEST(PackageCut, WhileAPackageHoldsTheFolderNothingElseTouchesItsFiles) {
  TempFolder folder;
  WriteOld(folder);
  const std::filesystem::path exe = WritePackage(folder, Package(KESTRIN_CUT_PACKAGE_EXE));
  const HANDLE held_there = CreateEventW(nullptr, TRUE, FALSE, L"KestrinPackageHeld");
  ASSERT_TRUE(held_there);
  const HANDLE hanging = StartPackage(exe, L"KESTRIN_HANG_AT_RENAME", 2);
  ASSERT_TRUE(hanging);
  // It is held at its second rename, the first file aside.
  EXPECT_EQ(WaitForSingleObject(held_there, 60000), WAIT_OBJECT_0);
  CloseHandle(held_there);
  const std::filesystem::path aside = folder.path() / "xqmstockdata_1.bin.old";
  EXPECT_TRUE(std::filesystem::exists(aside));
  const std::unique_ptr<InstallFolder> files = OpenSystemFolder(folder.path());
  EXPECT_FALSE(files->HoldFiles());
  // A second package leaves the folder to it.
  EXPECT_EQ(RunPackage(folder, Package(KESTRIN_PACKAGE_EXE), nullptr, 0, "second.exe"),
            DWORD(InstallResult::kBusy));
  EXPECT_TRUE(std::filesystem::exists(aside));
  TerminateProcess(hanging, kEndedByTheTest);
  WaitForSingleObject(hanging, 10000);
  CloseHandle(hanging);
  RemoveEnded(exe);
  EXPECT_TRUE(files->HoldFiles());
}

// A data file that is a link to a user's read-only file elsewhere: the
// user's file keeps its bytes and its flag whatever the package does. On
// Windows the package moves the link itself, whole or cut off and undone.
// Wine opens a link's target even when asked for the link, and moves the
// target into the folder when asked to move the link: there the package
// refuses to replace that file (status 4) and changes nothing.
TEST(PackageCut, ALinkedDataFileIsNeverFollowed) {
  for (const int cut : {3, 0}) {
    SCOPED_TRACE(cut ? "ended before the link's move" : "whole");
    TempFolder folder, users;
    WriteOld(folder);
    users.Write("codes.bin", "the user's own codes");
    const std::wstring user_file = (users.path() / "codes.bin").wstring();
    ASSERT_TRUE(SetFileAttributesW(user_file.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::filesystem::path link = folder.path() / layout::kBandFileName;
    std::filesystem::remove(link);
    ASSERT_TRUE(MakeSymbolicLink(link.wstring(), user_file));
    if (cut) {
      EXPECT_EQ(RunPackage(folder, Package(KESTRIN_CUT_PACKAGE_EXE), L"KESTRIN_END_AT_RENAME", cut),
                kEndedByTheTest);
      std::string error;
      EXPECT_EQ(RecoverCommit(*OpenSystemFolder(folder.path()), error), CommitRecovery::kUndone)
          << error;
      EXPECT_EQ(ReadAll(link), "the user's own codes");  // the link is back
    } else if (UnderWine()) {
      EXPECT_EQ(RunPackage(folder, Package(KESTRIN_PACKAGE_EXE)),
                DWORD(InstallResult::kNotReplaced));
      EXPECT_EQ(ReadAll(link), "the user's own codes");
      EXPECT_EQ(ReadAll(folder.path() / layout::kStrengthFile.name), "old strength");
    } else {
      EXPECT_EQ(RunPackage(folder, Package(KESTRIN_PACKAGE_EXE)), 0u);
      EXPECT_EQ(ReadAll(link), "new codes");
    }
    EXPECT_EQ(ReadAll(user_file), "the user's own codes");
    EXPECT_TRUE(GetFileAttributesW(user_file.c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(user_file.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveTreeWithLinks(folder.path().wstring());
  }
}

}  // namespace
}  // namespace kestrin::test
