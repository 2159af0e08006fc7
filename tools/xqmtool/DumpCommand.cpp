#include "DumpCommand.h"

#include <filesystem>

#include "data/Csv.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/LineList.h"
#include "data/ProgramFolder.h"
#include "platform/Gbk.h"

namespace kestrin {

namespace {

// Each line split like text.split("=", 2): code, capital, rest.
void DumpLineList(std::string_view bytes, std::string& out) {
  SplitLines(bytes, [&](std::string_view line) {
    const std::string restored(line.rbegin(), line.rend());
    std::string_view rest = restored;
    for (int k = 0; k < 3; ++k) {
      const size_t eq = k < 2 ? rest.find('=') : std::string_view::npos;
      if (k > 0) out.push_back(',');
      AppendCsvField(out, GbkToUtf8(rest.substr(0, eq)));
      rest = eq == std::string_view::npos ? std::string_view() : rest.substr(eq + 1);
    }
    out.push_back('\n');
    return true;
  });
}

// A file that is not there is a mistake in the command.
int CannotOpen(const std::string& path_text, std::string& error) {
  error = "xqmtool: cannot open " + path_text + "\n";
  return 2;
}

}  // namespace

int DumpDataFile(const std::string& path_text, std::string& out, std::string& error) {
  // The file is read as the client reads a file of its folder.
  const std::filesystem::path path(path_text);
  const std::string name = path.filename().string();
  ProgramFolder folder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
  try {
    if (layout::KindOf(name) == layout::FileKind::kLineList) {
      const auto bytes = ReadProgramFileShared(folder, name);
      if (!bytes) return CannotOpen(path_text, error);
      DumpLineList(*bytes, out);
      return 0;
    }
    StringGrid grid(1, 1, 0, 0);
    if (LoadTable(folder, name, grid) == ReadResult::kAbsent) return CannotOpen(path_text, error);
    AppendCsvRows(out, grid, CsvFor::kScript);
  } catch (const DataFileError& e) {
    error = "xqmtool: " + GbkToUtf8(e.what()) + "\n";
    return 1;
  }
  return 0;
}

}  // namespace kestrin
