// xqmtool: the headless front end of the client, for scripted exports and for
// exercising whole pages without a window.
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "platform/LateBinding_win32.h"
#endif

#include "Arguments.h"
#include "DumpCommand.h"
#include "ExportCommand.h"
#include "FolderCheck.h"
#include "OpenPage.h"
#include "ScreenCommand.h"
#include "WatchCommand.h"
#include "analysis/StockSeries.h"
#include "data/Csv.h"
#include "platform/Gbk.h"
#include "platform/UiHost.h"
#include "shell/Client.h"
#include "shell/ScriptRunner.h"

namespace {

// UTF-8 whatever the compiler's execution character set, as all output.
const char8_t kUsageText[] =
    u8"usage:\n"
    u8"  xqmtool dump FILE             one data file, restored, as CSV (UTF-8)\n"
    u8"  xqmtool run DIR [SCRIPT]      the client's pages headless on the program\n"
    u8"                                folder DIR, driven by SCRIPT (standard input\n"
    u8"                                when omitted)\n"
    u8"  xqmtool pick short|mid|hot DIR   one pick's result grid as CSV\n"
    u8"  xqmtool export DIR PAGE.GRID [--csv FILE]   a page's grid after opening\n"
    u8"                                the page, as CSV (a file gets a UTF-8 BOM)\n"
    u8"  xqmtool grids DIR             the names of the pages' grids\n"
    u8"  xqmtool watch DIR list|add CODE|remove CODE   the watchlist of the folder:\n"
    u8"                                its stocks (code,name per line), or one\n"
    u8"                                added or removed\n"
    u8"  xqmtool series DIR CODE       one stock's days as CSV: the four capital\n"
    u8"                                values, the main force, the growth\n"
    u8"                                coefficient, then open, high, low, close\n"
    u8"                                and volume, oldest first (what the chart\n"
    u8"                                draws)\n"
    u8"  xqmtool screen DIR TEXT       a screen in its text form, run as the page\n"
    u8"                                条件选股 runs it: its grid as CSV\n"
    u8"  xqmtool screen DIR --saved NAME   the screen saved under NAME\n"
    u8"  xqmtool fields DIR            the fields a screen can use, and their files\n";
const std::string kUsage(reinterpret_cast<const char*>(kUsageText));

void Write(const std::string& text, FILE* stream) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

bool ReadAll(const std::string& path, std::string& text) {
  if (path.empty()) {
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    text = buffer.str();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Says what is wrong with the folder, if anything; true when it will do.
bool FolderWillDo(const std::string& folder) {
  const std::string problem = kestrin::FolderProblem(folder);
  if (problem.empty()) return true;
  Write(problem + "\n", stderr);
  return false;
}

// Whether the script calls on the data update's pages.
bool UsesTheUpdate(const std::vector<kestrin::ScriptLine>& lines) {
  for (const kestrin::ScriptLine& line : lines) {
    if (line.target.rfind("frmXiaZai", 0) == 0) return true;
  }
  return false;
}

int RunCommand(const std::vector<std::string>& args) {
  using namespace kestrin;
  const std::string folder = args[0];
  if (!FolderWillDo(folder)) return 2;
  const std::string script_path = args.size() > 1 ? args[1] : "";
  std::string script;
  if (!ReadAll(script_path, script)) {
    Write("xqmtool: cannot read " + script_path + "\n", stderr);
    return 2;
  }
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder, *services);
  Client client(context);
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(script, client.Directory(), lines, error)) {
    Write("xqmtool: " + error + "\n", stderr);
    return 2;
  }
  if (!services->CanUpdate() && UsesTheUpdate(lines)) {
    Write(
        "xqmtool: this build has no HTTP client; the data update runs in the Windows build "
        "(build/win/wine-run build/win/tools/xqmtool/xqmtool.exe)\n",
        stderr);
    return 2;
  }
  std::string out;
  try {
    client.Start();
  } catch (const std::exception& e) {
    // The client shows a start-up error and ends.
    Write(out + "! error " + GbkToUtf8(e.what()) + "\n", stdout);
    return 1;
  }
  // Each line goes out as it is made: a run that is stopped still shows
  // what it did.
  RunScript(client, lines, out, true, [](std::string& made) {
    Write(made, stdout);
    made.clear();
  });
  Write(out, stdout);
  return 0;
}

// Message boxes of pick and export go to standard error.
class StderrUiHost : public kestrin::UiHost {
 public:
  kestrin::MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                                     kestrin::MessageButtons) override {
    Write("! message " + kestrin::GbkToUtf8(caption) + ": " + kestrin::GbkToUtf8(text) + "\n",
          stderr);
    return kestrin::MessageAnswer::kOk;
  }
  void ProcessMessages() override {}
};

// Starts a headless client on the folder, its message boxes going to
// standard error, and runs `work` on it; an error of the start or of the
// work is reported and gives 1.
int WithStartedClient(const std::string& folder,
                      const std::function<int(kestrin::Client&, kestrin::ClientContext&)>& work) {
  using namespace kestrin;
  if (!FolderWillDo(folder)) return 2;
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder, *services);
  StderrUiHost host;
  context.ui.Use(&host);
  Client client(context);
  try {
    client.Start();
    return work(client, context);
  } catch (const std::exception& e) {
    Write("! error " + GbkToUtf8(e.what()) + "\n", stderr);
    return 1;
  }
}

int PickCommand(const std::string& kind, const std::string& folder) {
  using namespace kestrin;
  return WithStartedClient(folder, [&](Client& client, ClientContext&) {
    const StringGrid* result = nullptr;
    if (kind == "short") {
      client.auto_pick.RunShortPick();
      result = &client.auto_pick.SG_2;
    } else if (kind == "mid") {
      client.auto_pick.RunMidPick();
      result = &client.mid_pick.SG_1;
    } else {
      client.auto_pick.AnalyseHotSectors();
      result = &client.auto_pick.SG_1;
    }
    std::string out;
    AppendCsvRows(out, *result, CsvFor::kScript);
    Write(out, stdout);
    return 0;
  });
}

int ExportCommand(const std::vector<std::string>& args) {
  using namespace kestrin;
  const std::string& folder = args[0];
  const std::string& grid_name = args[1];
  const std::string csv_file = args.size() == 4 ? args[3] : "";
  if (!FolderWillDo(folder)) return 2;
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder, *services);
  StderrUiHost host;
  context.ui.Use(&host);
  Client client(context);
  GridBinding* binding = client.Directory().FindGrid(grid_name);
  if (!binding || !binding->grid) {
    Write("xqmtool: unknown grid " + grid_name + "\n", stderr);
    return 2;
  }
  try {
    client.Start();
    OpenPageOf(client, grid_name.substr(0, grid_name.find('.')));
  } catch (const std::exception& e) {
    Write("! error " + GbkToUtf8(e.what()) + "\n", stderr);
    return 1;
  }
  if (csv_file.empty()) {
    ExportToStream(*binding->grid, stdout);
    return 0;
  }
  if (!ExportToFile(*binding->grid, csv_file)) {
    Write("xqmtool: cannot write " + csv_file + "\n", stderr);
    return 1;
  }
  return 0;
}

int WatchCommand(const std::vector<std::string>& args) {
  using namespace kestrin;
  return WithStartedClient(args[0], [&](Client& client, ClientContext&) {
    const WatchResult result = RunWatch(client, args[1], args.size() > 2 ? args[2] : "");
    Write(result.out, stdout);
    Write(result.err, stderr);
    return result.status;
  });
}

int GridsCommand(const std::string& folder) {
  using namespace kestrin;
  if (!FolderWillDo(folder)) return 2;
  const auto services = MakeSystemUpdateServices();
  ClientContext context(folder, *services);
  Client client(context);
  std::string out;
  for (const std::string& name : client.Directory().GridNames()) out += name + "\n";
  Write(out, stdout);
  return 0;
}

int SeriesCommand(const std::string& folder, const std::string& code) {
  using namespace kestrin;
  return WithStartedClient(folder, [&](Client& client, ClientContext& context) {
    const StockSeries series = ReadStockSeries(context.files, code, client.main.SG_CODE);
    Write(StockSeriesCsv(series), stdout);
    if (!series.notice.empty()) Write(GbkToUtf8(series.notice) + "\n", stderr);
    return series.found ? 0 : 1;
  });
}

int Main(int argc, char** argv) {
#ifdef _WIN32
  kestrin::LoadLibrariesFromSystemOnly();
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    Write(kUsage, stdout);
    return 0;
  }
  // The one option is export's --csv; anything else that looks like one is
  // a mistake, never a file or folder name.
  for (size_t k = 0; k < args.size(); ++k) {
    const bool csv_option = k == 3 && args[0] == "export" && args[k] == "--csv";
    const bool saved_option = k == 2 && args[0] == "screen" && args[k] == "--saved";
    // A screen's text may begin with a minus sign no field name has.
    const bool screen_text = k == 2 && args[0] == "screen";
    if (args[k].rfind("-", 0) == 0 && !csv_option && !saved_option && !screen_text) args.clear();
  }
  if (args.empty()) {
    Write(kUsage, stderr);
    return 2;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "dump" && args.size() == 1) {
    std::string out, error;
    const int status = kestrin::DumpDataFile(args[0], out, error);
    Write(out, stdout);
    Write(error, stderr);
    return status;
  }
  if (command == "run" && (args.size() == 1 || args.size() == 2)) return RunCommand(args);
  if (command == "pick" && args.size() == 2 &&
      (args[0] == "short" || args[0] == "mid" || args[0] == "hot")) {
    return PickCommand(args[0], args[1]);
  }
  if (command == "export" && (args.size() == 2 || (args.size() == 4 && args[2] == "--csv"))) {
    return ExportCommand(args);
  }
  if (command == "grids" && args.size() == 1) return GridsCommand(args[0]);
  if (command == "series" && args.size() == 2) return SeriesCommand(args[0], args[1]);
  if (command == "watch" && ((args.size() == 2 && args[1] == "list") ||
                             (args.size() == 3 && (args[1] == "add" || args[1] == "remove")))) {
    return WatchCommand(args);
  }
  if (command == "screen" && (args.size() == 2 || (args.size() == 3 && args[1] == "--saved"))) {
    // Texts beyond ASCII as the user typed them, whatever the code page.
    const std::vector<std::string> texts = kestrin::Utf8Arguments(argc, argv);
    const kestrin::ToolOutput output = args.size() == 2
                                           ? kestrin::ScreenCommand(args[0], texts.back())
                                           : kestrin::SavedScreenCommand(args[0], texts.back());
    Write(output.out, stdout);
    Write(output.err, stderr);
    return output.status;
  }
  if (command == "fields" && args.size() == 1) {
    const kestrin::ToolOutput output = kestrin::FieldsCommand(args[0]);
    Write(output.out, stdout);
    Write(output.err, stderr);
    return output.status;
  }
  Write(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Main(argc, argv);
  // All that was written must have arrived: a full device or a broken pipe
  // is a failed command, whatever the command itself found.
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (std::fclose(stdout) != 0 || !flushed) {
    Write("xqmtool: cannot write standard output\n", stderr);
    return 1;
  }
  return status;
}
