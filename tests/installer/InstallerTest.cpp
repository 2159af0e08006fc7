// The installer's portable parts: the catalogue and its naming rules, the
// install log, the shortcut names and the copy step with the system played
// by a fake.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "installer/Catalogue.h"
#include "installer/CopyStep.h"
#include "installer/InstallLog.h"
#include "installer/ShortcutName.h"

namespace kestrin::installer {
namespace {

// The list stays in row order, so a line's index and the number in its resource name agree; the
// copy step's tests rely on it when they replace or erase a single row.
TEST(Catalogue, EighteenLinesNamedByTheirRow) {
  const auto lines = InitCatalogue();
  // This must stop the test on failure, since the lines below index up to row 17.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "SPD_00 morvan config.ini");
  EXPECT_EQ(lines[9], "SPD_09 morvan xqmstockdata_5.bin");
  EXPECT_EQ(lines[10], "SPD_10 morvan xqmstockdata_6.bin");
  EXPECT_EQ(lines[17], "SPD_17 morvan trevola.exe");
  EXPECT_EQ(std::string(kInstallCaption), "LumaroKestrin 4.0.9.8  安装程序");
  // The row is padded to two digits but never cut: 0 gives SPD_00, 17 gives SPD_17 and 123 gives
  // SPD_123.
  const struct {
    size_t row;
    const char* resource;
  } names[] = {{0, "SPD_00"}, {9, "SPD_09"}, {10, "SPD_10"}, {17, "SPD_17"}, {123, "SPD_123"}};
  for (const auto& n : names) EXPECT_EQ(ResourceName(n.row), n.resource);
}

// The name is what remains once the resource name, the type word and the outer spaces are gone.
// Removal is by text, not by column, so a file name holding either word loses it too: "SPD_04.bin"
// on row SPD_04 comes out as ".bin". A line with nothing after the type gives an empty name.
TEST(Catalogue, TheFileNameIsTheLineWithoutItsResourceNameAndType) {
  const struct {
    const char* line;
    const char* resource;
    const char* file;
  } cases[] = {
      {"SPD_00 morvan config.ini", "SPD_00", "config.ini"},
      {"SPD_10 morvan xqmstockdata_6.bin", "SPD_10", "xqmstockdata_6.bin"},
      {"  SPD_01   morvan  XqmXqm.EXE  ", "SPD_01", "XqmXqm.EXE"},
      {"SPD_02 morvan morvanfile.txt", "SPD_02", "file.txt"},  // every occurrence goes
      {"SPD_03 Morvan a.bin", "SPD_03", "Morvan a.bin"},       // case-sensitive
      {"SPD_04 morvan SPD_04.bin", "SPD_04", ".bin"},
      {"SPD_05 morvan", "SPD_05", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameOf(c.line, c.resource), c.file) << c.line;
  // The whole name is compared without regard to case, so a further ".bak" is no match.
  EXPECT_TRUE(IsClientProgram("XQMXQM.exe"));
  EXPECT_FALSE(IsClientProgram("xqmxqm.exe.bak"));
  // The chosen folder is joined as it stands: an empty one gives a path that begins at the
  // separator, and "D:\" keeps its own, so two backslashes follow each other.
  EXPECT_EQ(InstallDirOf(""), "\\xqmxqm\\");
  EXPECT_EQ(InstallDirOf("D:\\"), "D:\\\\xqmxqm\\");
}

TEST(InstallLog, WrittenWithCrLfAndReadWithAnyLineBreak) {
  EXPECT_EQ(FormatInstallLog({"C:\\a", "C:\\b"}), "C:\\a\r\nC:\\b\r\n");
  EXPECT_EQ(FormatInstallLog({}), "");
  // CR LF counts as one break, a lone CR or LF as one each. A break ends a line rather than
  // starting another, so "\r\n" is one empty line while the empty text has none; in "a\n\r\nb" the
  // second break closes an empty line.
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
      {"only", {"only"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadInstallLog(c.text), c.lines) << c.text;
}

// Only the last extension is replaced, so "a.b.exe" keeps its "a.b"; a name without a dot just
// gains ".lnk". An empty display name falls back to the target's file name.
TEST(ShortcutName, TheExtensionBecomesLnk) {
  EXPECT_EQ(ShortcutFileName("LumaroKestrin"), "LumaroKestrin.lnk");
  EXPECT_EQ(ShortcutFileName("卸载程序"), "卸载程序.lnk");
  EXPECT_EQ(ShortcutFileName("a.b.exe"), "a.b.lnk");
  EXPECT_EQ(ShortcutDisplayName("", "C:\\x\\xqmxqm.exe"), "xqmxqm.exe");
  EXPECT_EQ(ShortcutDisplayName("Name", "C:\\x\\xqmxqm.exe"), "Name");
}

// The system as the copy step sees it, recorded.
class FakeHost : public CopyHost {
 public:
  // A resource absent from this map loads as nullopt, which is how the tests play one that was not
  // delivered.
  std::map<std::string, std::string> payload;  // resource -> bytes
  std::map<std::string, std::string> files;    // path -> bytes
  std::string unwritable;                      // a path whose write fails
  bool links_fail = false;                     // every shortcut comes back empty
  // One string per recorded call, in order and with its kind as the first word, so tests can
  // search for a whole call or just a prefix.
  std::vector<std::string> calls;
  std::vector<int> progress;
  std::vector<std::string> details;
  int timer_stops = 0;
  bool next_enabled = false, went_next = false;

  bool FolderExists(const std::string&) override { return false; }
  void CreateFolders(const std::string& path) override { calls.push_back("mkdir " + path); }
  std::optional<std::string> LoadPayload(const std::string& name) override {
    const auto it = payload.find(name);
    if (it == payload.end()) return std::nullopt;
    return it->second;
  }
  void WriteFile(const std::string& path, const std::string& bytes) override {
    // The throw comes before the map is touched, so a failed write leaves no entry in `files`.
    if (path == unwritable) throw std::runtime_error("cannot write " + path);
    files[path] = bytes;
  }
  std::string CreateShortcut(const std::string& target, const std::string& name,
                             const std::string& sub_folder, ShortcutPlace place) override {
    // The place is recorded as its enumerator's integer, which is the number at the end of the
    // strings the tests look for.
    calls.push_back("link " + target + " " + name + " " + sub_folder + " " +
                    std::to_string(static_cast<int>(place)));
    // Failure comes back in two forms, one space for the desktop and an empty string elsewhere;
    // the caller has to take both as no shortcut.
    if (links_fail) return place == ShortcutPlace::kDesktop ? " " : "";
    const std::string folder = place == ShortcutPlace::kDesktop   ? "D:\\Desktop"
                               : place == ShortcutPlace::kStartup ? "D:\\Startup"
                                                                  : "D:\\Programs";
    // An empty sub-folder adds no separator: the desktop gives "D:\Desktop\LumaroKestrin.lnk", the
    // programs folder with a sub-folder "D:\Programs\Morvane软件\LumaroKestrin.lnk".
    return folder + (sub_folder.empty() ? "" : "\\" + sub_folder) + "\\" + ShortcutFileName(name);
  }
  void StartHidden(const std::string& path) override { calls.push_back("start " + path); }
  void Pause(int) override {}
  void ProcessMessages() override { calls.push_back("messages"); }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void AddDetailLine(const std::string& line) override { details.push_back(line); }
  void EnableNext() override { next_enabled = true; }
  void StopTimer() override { ++timer_stops; }
  void GoNext() override { went_next = true; }
};

// By default the system library rows have no payload, which leaves 14 of the 18 rows. Each payload
// carries its row number, so a test can tell which row ended up in which file.
FakeHost WithPayload(bool libraries = false) {
  FakeHost host;
  for (size_t row = 0; row < 18; ++row) {
    if (IsSystemLibraryRow(row) && !libraries) continue;
    host.payload[ResourceName(row)] = "bytes " + std::to_string(row);
  }
  return host;
}

TEST(CopyStep, ADefaultInstallWritesFourteenFilesTwoShortcutsAndTheLog) {
  FakeHost host = WithPayload();
  std::string main_exe;
  // The three flags after the folder are the desktop shortcut, the startup shortcut and the
  // toolbar start.
  RunCopyStep(InitCatalogue(), {"C:\\Program Files", true, false, true}, host, main_exe);
  EXPECT_EQ(main_exe, "xqmxqm.exe");
  const std::string dir = "C:\\Program Files\\xqmxqm\\";
  EXPECT_EQ(host.files.at(dir + "xqmstockdata_5.bin"), "bytes 9");
  EXPECT_EQ(host.files.count(dir + "wininet.dll"), 0u);
  EXPECT_EQ(host.files.size(), 15u);  // 14 files and the log
  const auto log = ReadInstallLog(host.files.at(dir + "InsLog.log"));
  // 14 files in row order, then the start-menu and the desktop shortcut of the client.
  ASSERT_EQ(log.size(), 16u);
  EXPECT_EQ(log[0], dir + "config.ini");
  EXPECT_EQ(log[13], dir + "trevola.exe");
  EXPECT_EQ(log[14], "D:\\Programs\\Morvane软件\\LumaroKestrin.lnk");
  EXPECT_EQ(log[15], "D:\\Desktop\\LumaroKestrin.lnk");
  EXPECT_EQ(host.details.size(), 14u);
  EXPECT_EQ(host.calls.back(), "messages");
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "start " + dir + "trevola.exe"),
            host.calls.end());
  // The uninstaller's shortcut is made as well but gets no line in the log: the 16 lines counted
  // above are already taken.
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(),
                      "link " + dir + "uninstall.exe 卸载程序 Morvane软件 2"),
            host.calls.end());
  EXPECT_EQ(host.timer_stops, 2);
  EXPECT_TRUE(host.next_enabled);
  EXPECT_TRUE(host.went_next);
  // 10, then 100/30 around the folder and each file, resting on 100.
  EXPECT_EQ(host.progress.front(), 10);
  EXPECT_EQ(host.progress.back(), 100);
  // 32 values: the opening 10, the closing 100, and a pair each for the folder and the 14 files.
  // Library rows without a payload do not move the bar.
  EXPECT_EQ(host.progress.size(), 2u + 2u * 15u);
}

TEST(CopyStep, TheChoicesDecideTheShortcutsAndTheToolbarStart) {
  FakeHost host = WithPayload(true);
  std::string main_exe;
  RunCopyStep(InitCatalogue(), {"E:", false, true, false}, host, main_exe);
  const auto log = ReadInstallLog(host.files.at("E:\\xqmxqm\\InsLog.log"));
  ASSERT_EQ(log.size(), 20u);  // 18 files: the libraries were delivered this time
  EXPECT_EQ(log[18], "D:\\Programs\\Morvane软件\\LumaroKestrin.lnk");
  EXPECT_EQ(log[19], "D:\\Startup\\LumaroKestrin.lnk");
  EXPECT_EQ(host.files.count("E:\\xqmxqm\\trevola.exe"), 1u);  // written, not started
  // rfind with position 0 can match only at the beginning, so this is a prefix test.
  for (const std::string& call : host.calls) EXPECT_NE(call.rfind("start ", 0), 0u) << call;
}

TEST(CopyStep, AShortcutNotMadeLeavesNoLineInTheLog) {
  FakeHost host = WithPayload();
  host.links_fail = true;
  std::string main_exe;
  RunCopyStep(InitCatalogue(), {"C:", true, true, true}, host, main_exe);
  const std::string log = host.files.at("C:\\xqmxqm\\InsLog.log");
  const auto lines = ReadInstallLog(log);
  EXPECT_EQ(lines.size(), 14u);  // the files only
  // More than one character rules out both failure values of the fake, the empty string and the
  // single space.
  for (const std::string& line : lines) EXPECT_GT(line.size(), 1u);
  EXPECT_EQ(log.find("\r\n\r\n"), std::string::npos);
}

TEST(CopyStep, AMissingResourceOrAFailedWriteEndsTheStepAtThatRow) {
  {
    FakeHost host = WithPayload();
    // Row 16 is no system library row, so its absence is an error and not a skip.
    host.payload.erase("SPD_16");
    std::string main_exe;
    EXPECT_THROW(RunCopyStep(InitCatalogue(), {"C:", true, false, true}, host, main_exe),
                 std::runtime_error);
    // The log is written after the files, so a step that ends early leaves none behind.
    EXPECT_EQ(host.files.count("C:\\xqmxqm\\InsLog.log"), 0u);
    EXPECT_EQ(host.files.count("C:\\xqmxqm\\trevola.exe"), 0u);
    // Rows 12 to 15 are the libraries, passed over without a detail line before row 16 throws.
    EXPECT_EQ(host.details.size(), 12u);  // rows 0 to 11
    EXPECT_FALSE(host.next_enabled);
  }
  {
    FakeHost host = WithPayload();
    host.unwritable = "C:\\xqmxqm\\xqmxqm.exe";
    std::string main_exe;
    EXPECT_THROW(RunCopyStep(InitCatalogue(), {"C:", true, false, true}, host, main_exe),
                 std::runtime_error);
    // Only row 0 was finished. The client is row 1, and its name is already handed out although
    // its write failed.
    EXPECT_EQ(host.details.size(), 1u);
    EXPECT_EQ(main_exe, "xqmxqm.exe");
  }
}

TEST(CopyStep, TheClientKeepsTheCatalogueSpelling) {
  FakeHost host = WithPayload();
  auto catalogue = InitCatalogue();
  // Another spelling of the client's name must still be recognised as the client, yet reach both
  // the result and the disk unchanged.
  catalogue[1] = "SPD_01 morvan XQMxqm.EXE";
  std::string main_exe;
  RunCopyStep(catalogue, {"C:", true, false, true}, host, main_exe);
  EXPECT_EQ(main_exe, "XQMxqm.EXE");
  EXPECT_EQ(host.files.count("C:\\xqmxqm\\XQMxqm.EXE"), 1u);
}

}  // namespace
}  // namespace kestrin::installer
