#include "shell/ScriptRunner.h"

#include <exception>
#include <string_view>

#include "data/Csv.h"
#include "data/TextUtil.h"
#include "platform/Gbk.h"
#include "platform/UiHost.h"

namespace kestrin {

namespace {

constexpr int kDefaultWaitSeconds = 120;

bool ParseInt(std::string_view text, int& value) {
  return ParseWholeNumber(TrimView(text), value);
}

std::string_view Property(const std::string& target, std::string& grid_name) {
  const size_t dot = target.rfind('.');
  if (dot == std::string::npos) return {};
  grid_name = target.substr(0, dot);
  return std::string_view(target).substr(dot + 1);
}

bool SplitTwoInts(const std::string& arg, int& a, int& b) {
  const size_t space = arg.find(' ');
  if (space == std::string::npos) return false;
  return ParseInt(std::string_view(arg).substr(0, space), a) &&
         ParseInt(std::string_view(arg).substr(space + 1), b);
}

// Why a parsed line cannot run, or empty when it can.
std::string Check(const ScriptLine& line, NameDirectory& dir) {
  const std::string& v = line.verb;
  if (v == "call") {
    return dir.FindOperation(line.target) ? "" : "unknown operation " + line.target;
  }
  if (v == "select" || v == "paint" || v == "print" || v == "colours") {
    if (!dir.FindGrid(line.target)) return "unknown grid " + line.target;
    int col, row;
    if (v == "select" && !SplitTwoInts(line.arg, col, row)) return "select needs COL ROW";
    if (v != "select" && !line.arg.empty()) return "unexpected text after the grid";
    return "";
  }
  if (v == "get" && dir.FindValue(line.target)) {
    return line.arg.empty() ? "" : "unexpected text after the name";
  }
  if (v == "wait") {
    if (!dir.FindWaiter(line.target)) return "cannot wait for " + line.target;
    int seconds;
    if (!line.arg.empty() && (!ParseInt(line.arg, seconds) || seconds < 0)) {
      return "wait needs a number of seconds";
    }
    return "";
  }
  if (v == "get") {
    std::string grid;
    const std::string_view prop = Property(line.target, grid);
    if ((prop != "Row" && prop != "Col") || !dir.FindGrid(grid)) return "cannot get " + line.target;
    return "";
  }
  if (v == "set") {
    std::string grid;
    const std::string_view prop = Property(line.target, grid);
    if (prop == "SortAscending" || prop == "SelectedColumn") {
      const GridBinding* binding = dir.FindGrid(grid);
      if (!binding || !binding->grid) return "cannot set " + line.target;
      int value;
      if (!ParseInt(line.arg, value)) return "set needs a number";
      if (prop == "SortAscending" && value != 0 && value != 1) return "SortAscending is 0 or 1";
      return "";
    }
    const NameDirectory::Setting* setting = dir.FindSetting(line.target);
    if (!setting) return "cannot set " + line.target;
    int value;
    if (setting->number && !ParseInt(line.arg, value)) return "set needs a number";
    return "";
  }
  if (v == "type" || v == "key" || v == "click") {
    const NameDirectory::Setting* setting = dir.FindSetting(v + " " + line.target);
    if (!setting) return "cannot " + v + " " + line.target;
    int value;
    if (setting->number && !ParseInt(line.arg, value)) return v + " needs a number";
    if (v == "key" && line.arg != "Enter") return "the only key is Enter";
    return "";
  }
  return "unknown command " + v;
}

class ScriptUiHost : public UiHost {
 public:
  ScriptUiHost(std::string& out, const ScriptOutput& output) : out_(out), output_(output) {}
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                            MessageButtons) override {
    out_ += "! message " + GbkToUtf8(caption) + ": " + GbkToUtf8(text) + "\n";
    if (output_) output_(out_);
    return MessageAnswer::kOk;
  }
  void ProcessMessages() override {}

 private:
  std::string& out_;
  const ScriptOutput& output_;
};

void RunSetting(const NameDirectory::Setting& setting, const std::string& arg) {
  setting.set(setting.number ? std::string(TrimView(arg)) : Utf8ToGbk(arg));
}

void RunLine(const ScriptLine& line, NameDirectory& dir, std::string& out) {
  const std::string& v = line.verb;
  if (v == "call") {
    (*dir.FindOperation(line.target))();
  } else if (v == "select") {
    GridBinding& binding = *dir.FindGrid(line.target);
    int col = 0, row = 0;
    SplitTwoInts(line.arg, col, row);
    StringGrid* grid = binding.grid;
    if (!grid || !grid->Contains(col, row) || grid->IsFixedCell(col, row)) return;
    if (binding.select) binding.select(col, row);
    grid->SetCol(col);
    grid->SetRow(row);
  } else if (v == "set") {
    std::string grid_name;
    const std::string_view prop = Property(line.target, grid_name);
    GridBinding* binding = dir.FindGrid(grid_name);
    int value = 0;
    if (binding && binding->grid && ParseInt(line.arg, value) && prop == "SortAscending") {
      binding->grid->SortAscending = value != 0;
    } else if (binding && binding->grid && ParseInt(line.arg, value) && prop == "SelectedColumn") {
      binding->grid->SelectedColumn = value;
    } else {
      RunSetting(*dir.FindSetting(line.target), line.arg);
    }
  } else if (v == "type" || v == "key" || v == "click") {
    RunSetting(*dir.FindSetting(v + " " + line.target), line.arg);
  } else if (v == "paint") {
    GridBinding& binding = *dir.FindGrid(line.target);
    if (binding.grid && binding.paint) {
      for (int r = 0; r < binding.grid->RowCount(); ++r) {
        for (int c = 0; c < binding.grid->ColCount(); ++c) {
          PaintAnalysisCell(*binding.grid, *binding.paint, c, r);
        }
      }
    }
  } else if (v == "print") {
    AppendTableBlock(out, line.target, *dir.FindGrid(line.target));
  } else if (v == "colours") {
    AppendColourBlock(out, line.target, *dir.FindGrid(line.target));
  } else if (v == "get" && dir.FindValue(line.target)) {
    out += line.target + "=" + GbkToUtf8((*dir.FindValue(line.target))()) + "\n";
  } else if (v == "wait") {
    int seconds = kDefaultWaitSeconds;
    if (!line.arg.empty()) ParseInt(line.arg, seconds);
    out += "# wait " + line.target + ": " + (*dir.FindWaiter(line.target))(seconds) + "\n";
  } else if (v == "get") {
    std::string grid_name;
    const std::string_view prop = Property(line.target, grid_name);
    const GridBinding& binding = *dir.FindGrid(grid_name);
    int value = 0;
    if (binding.grid) {
      value = prop == "Row" ? binding.grid->Row() : binding.grid->Col();
    } else if (binding.current_row && prop == "Row") {
      value = binding.current_row();
    }
    out += line.target + "=" + std::to_string(value) + "\n";
  }
}

}  // namespace

bool ParseScript(const std::string& text, NameDirectory& directory, std::vector<ScriptLine>& lines,
                 std::string& error) {
  size_t pos = 0;
  int number = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    ScriptLine line;
    line.number = number;
    const size_t verb_end = raw.find(' ', first);
    line.verb = raw.substr(first, verb_end - first);
    if (verb_end != std::string::npos) {
      const size_t target_end = raw.find(' ', verb_end + 1);
      line.target = raw.substr(verb_end + 1, target_end - (verb_end + 1));
      if (target_end != std::string::npos) line.arg = raw.substr(target_end + 1);
    }
    // Only typed text and set values may keep blanks at their ends.
    if (line.verb != "type" && line.verb != "set") {
      while (!line.arg.empty() && line.arg.back() == ' ') line.arg.pop_back();
    }
    const std::string why = Check(line, directory);
    if (!why.empty()) {
      error = "line " + std::to_string(number) + ": " + why + ": " + raw;
      return false;
    }
    lines.push_back(std::move(line));
  }
  return true;
}

void RunScript(Client& client, const std::vector<ScriptLine>& lines, std::string& out,
               bool capture_messages, const ScriptOutput& output) {
  NameDirectory& directory = client.Directory();
  ScriptUiHost host(out, output);
  UiHostSwitch& ui = client.Context().ui;
  UiHost* previous = &ui.InUse();
  if (capture_messages) ui.Use(&host);
  for (const ScriptLine& line : lines) {
    try {
      RunLine(line, directory, out);
    } catch (const std::exception& e) {
      out += "! error " + GbkToUtf8(e.what()) + "\n";
    }
    if (output) output(out);
  }
  if (capture_messages) ui.Use(previous);
}

void AppendTableBlock(std::string& out, const std::string& name, GridBinding& binding) {
  if (binding.rows) {
    const auto rows = binding.rows();
    const size_t cols = rows.empty() ? 2 : rows.front().size();
    out += "# " + name + " " + std::to_string(rows.size()) + " " + std::to_string(cols) + "\n";
    for (const auto& row : rows) {
      for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0) out.push_back(',');
        AppendCsvField(out, GbkToUtf8(row[c]));
      }
      out.push_back('\n');
    }
    return;
  }
  const StringGrid& grid = *binding.grid;
  out += "# " + name + " " + std::to_string(grid.RowCount()) + " " +
         std::to_string(grid.ColCount()) + "\n";
  AppendCsvRows(out, grid, CsvFor::kScript);
}

void AppendColourBlock(std::string& out, const std::string& name, GridBinding& binding) {
  if (!binding.grid) {
    const auto rows = binding.rows ? binding.rows() : std::vector<std::vector<std::string>>{};
    const size_t cols = rows.empty() ? 2 : rows.front().size();
    out +=
        "# " + name + " " + std::to_string(rows.size()) + " " + std::to_string(cols) + " colours\n";
    for (const auto& row : rows) out += std::string(row.size(), 'O') + "\n";
    return;
  }
  StringGrid& grid = *binding.grid;
  out += "# " + name + " " + std::to_string(grid.RowCount()) + " " +
         std::to_string(grid.ColCount()) + " colours\n";
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) {
      const CellLook look =
          binding.paint ? PaintAnalysisCell(grid, *binding.paint, c, r) : CellLook::kOrdinary;
      out.push_back(static_cast<char>(look));
    }
    out.push_back('\n');
  }
}

}  // namespace kestrin
