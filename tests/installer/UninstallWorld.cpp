/*
 * Gives the uninstaller's link tests two interchangeable worlds, one in memory and one on disk.
 * Tests speak of "C:\..." paths throughout; the fake uses them unchanged, while the disk world
 * maps them below a temporary root of its own. At gives the path as the host must see it, for the
 * log and the folders, and the disk world's Native turns that into a path for std::filesystem.
 * SetFolders has to come before the uninstaller runs, as the disk host's folders are empty until
 * then.
 */
#include "UninstallWorld.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "FakeFiles.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

#ifdef _WIN32
#include <windows.h>

#include "SymbolicLink_win32.h"
#include "uninstaller/win/SystemFiles.h"
#else
#include "PosixFiles.h"
#endif

namespace kestrin::uninstaller {

namespace {

namespace fs = std::filesystem;

class FakeWorld : public World {
 public:
  const char* name() const override { return "fake"; }
  UninstallHost& host() override { return system_; }
  std::string At(const std::string& path) const override { return path; }
  void SetFolders(const std::string& program, const std::string& desktop,
                  const std::string& startup, const std::string& programs) override {
    system_.program = program;
    system_.desktop = desktop;
    system_.startup = startup;
    system_.programs = programs;
  }
  void AddFile(const std::string& path, const std::string& bytes) override {
    system_.AddFile(path, bytes);
  }
  void AddFolder(const std::string& path) override { system_.AddFolder(path); }
  void MakeReadOnly(const std::string& path) override {
    // The map's operator[] would create a missing node, so the file has to be added first.
    system_.nodes[Resolved(path)].attributes |= 0x01;
  }
  void Remove(const std::string& path) override {
    // Under returns a copy, so erasing from `nodes` does not disturb the loop.
    for (const auto& [at, node] : system_.Under(path)) system_.nodes.erase(at);
  }
  bool AddLink(const std::string& path, const std::string& target) override {
    system_.AddLink(path, target);
    return true;
  }
  std::optional<std::string> Read(const std::string& path) override {
    return system_.ReadFile(path);
  }
  bool Exists(const std::string& path) override { return system_.Has(path); }

 private:
  FakeSystem system_;
};

// The host of a system world: the file operations of `Files`, OK to the
// question, and the folders it was given.
template <class Files>
class CaseHost : public Files {
 public:
  std::string program, desktop, startup, programs;
  bool Confirm() override { return true; }
  void TellLogMissing() override {}
  std::string OwnProgram() override { return program; }
  std::string DesktopFolder() override { return desktop; }
  std::string StartupFolder() override { return startup; }
  std::string ProgramsFolder() override { return programs; }
  // Nothing is scheduled or deleted here, so the running test program is left alone.
  void RemoveSelfAfterExit(const std::string&, const std::string&) override {}
  void SetProgress(int) override {}
};

std::atomic<int> counter{0};

// The clock value keeps runs apart, and the counter keeps apart two roots made within the same
// tick.
fs::path NewRoot() {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path root =
      fs::temp_directory_path() /
      ("kestrin-uninstall-links-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(root);
  return root;
}

#ifdef _WIN32
using SystemHost = CaseHost<SystemFiles>;
#else
using SystemHost = CaseHost<PosixFiles>;
#endif

class SystemWorld : public World {
 public:
  SystemWorld() : root_(NewRoot()) {}
  // The tree goes with the world, including whatever a failed case left behind.
  ~SystemWorld() override { RemoveTree(root_); }
  const char* name() const override { return "this system"; }
  UninstallHost& host() override { return host_; }
  std::string At(const std::string& path) const override {
    // "C:\..." lies in the root's folder "C".
#ifdef _WIN32
    return WideToGbk(root_.wstring()) + "\\C" + path.substr(2);
#else
    return Utf8ToGbk(root_.string()) + "/C" + path.substr(2);
#endif
  }
  void SetFolders(const std::string& program, const std::string& desktop,
                  const std::string& startup, const std::string& programs) override {
    host_.program = At(program);
    host_.desktop = At(desktop);
    host_.startup = At(startup);
    host_.programs = At(programs);
  }
  void AddFile(const std::string& path, const std::string& bytes) override {
    // Parents are made as needed, so cases can name deep paths without adding each folder.
    fs::create_directories(Native(path).parent_path());
    std::ofstream(Native(path), std::ios::binary) << bytes;
  }
  void AddFolder(const std::string& path) override {
    fs::create_directories(Native(path));
  }
  void MakeReadOnly(const std::string& path) override {
    // On Windows, the read-only attribute.
    fs::permissions(Native(path),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  void Remove(const std::string& path) override {
    RemoveTree(Native(path));
  }
  bool AddLink(const std::string& path, const std::string& target) override {
    fs::create_directories(Native(path).parent_path());
#ifdef _WIN32
    return test::MakeSymbolicLink(Native(path).wstring(), Native(target).wstring());
#else
    // With an error code, a link that cannot be made yields false instead of an exception, and the
    // case stops with its own message. The target is passed as a full path, so the link resolves
    // from any folder.
    std::error_code failed;
    fs::create_symlink(Native(target), Native(path), failed);
    return !failed;
#endif
  }
  std::optional<std::string> Read(const std::string& path) override {
    std::string bytes;
    if (!ReadWholeFile(Native(path), bytes)) return std::nullopt;
    return bytes;
  }
  bool Exists(const std::string& path) override {
#ifdef _WIN32
    return test::EntryExists(Native(path).wstring());
#else
    std::error_code failed;
    // symlink_status looks at the link itself, so one whose target is gone still exists. A plain
    // exists on the path would follow it.
    return fs::exists(fs::symlink_status(Native(path), failed));
#endif
  }
  bool RemovesLinks() const override {
#ifdef _WIN32
    // Under Wine the cases expect the links to stay; elsewhere they expect them to be gone.
    return !test::UnderWine();
#else
    return true;
#endif
  }

 private:
  // Every disk operation of this class goes through here, so the files a case sets up and the
  // paths the host receives come from the same mapping.
  fs::path Native(const std::string& path) const {
#ifdef _WIN32
    return fs::path(GbkToWide(At(path)));
#else
    return fs::path(UnixPath(At(path)));
#endif
  }
  static void RemoveTree(const fs::path& path) {
#ifdef _WIN32
    test::RemoveTreeWithLinks(path.wstring());
#else
    std::error_code ignored;
    fs::remove_all(path, ignored);  // removes links, never follows them
#endif
  }

  // Set in the constructor and unchanged afterwards, since each path handed out is built from it.
  fs::path root_;
  SystemHost host_;
};

}  // namespace

// Each call builds a new world, so one case's files and links cannot reach the next.
std::unique_ptr<World> MakeFakeWorld() {
  return std::make_unique<FakeWorld>();
}
std::unique_ptr<World> MakeSystemWorld() {
  return std::make_unique<SystemWorld>();
}

}  // namespace kestrin::uninstaller
