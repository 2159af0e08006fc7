#include "ScreenCommand.h"

#include "FolderCheck.h"
#include "data/Csv.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "picking/ScreenPage.h"
#include "platform/Gbk.h"

namespace kestrin {

namespace {

// A folder to run on: it exists and holds the code table.
bool Usable(const std::string& folder, ToolOutput& output) {
  const std::string problem = CodeTableProblem(folder);
  if (problem.empty()) return true;
  output.err = problem + "\n";
  output.status = 2;
  return false;
}

// The page's result, or what it said.
void Finish(const ScreenPage& page, ToolOutput& output) {
  if (!page.Status.empty()) {
    output.err += GbkToUtf8(page.Status) + "\n";
    output.status = 2;
    return;
  }
  AppendCsvRows(output.out, page.SG_1, CsvFor::kScript);
}

}  // namespace

ToolOutput ScreenCommand(const std::string& folder, const std::string& text) {
  ToolOutput output;
  if (!Usable(folder, output)) return output;
  ProgramFolder files(folder);
  ScreenPage page(files);
  page.Open();
  page.Status.clear();  // the saved screens' file does not matter here
  if (page.SetText(Utf8ToGbk(text))) page.RunConditions();
  Finish(page, output);
  return output;
}

ToolOutput SavedScreenCommand(const std::string& folder, const std::string& name) {
  ToolOutput output;
  if (!Usable(folder, output)) return output;
  ProgramFolder files(folder);
  ScreenPage page(files);
  page.Open();
  if (!page.Status.empty()) output.err = GbkToUtf8(page.Status) + "\n";  // read as far as sound
  const std::string wanted = Utf8ToGbk(name);
  for (size_t k = 0; k < page.SavedNames.size(); ++k) {
    if (page.SavedNames[k] != wanted) continue;
    page.ChooseSaved(static_cast<int>(k));
    Finish(page, output);
    return output;
  }
  std::string names;
  for (const std::string& saved : page.SavedNames) names += (names.empty() ? "" : ", ") + saved;
  output.err +=
      "xqmtool: no screen saved as " + name +
      (names.empty() ? std::string(" (none is saved)") : " (saved: " + GbkToUtf8(names) + ")") +
      "\n";
  output.status = 2;
  return output;
}

ToolOutput FieldsCommand(const std::string& folder) {
  ToolOutput output;
  if (!Usable(folder, output)) return output;
  ProgramFolder files(folder);
  const FieldList fields = ReadScreenFields(files);
  for (const ScreenField& field : fields.fields) {
    if (!field.present) continue;
    const std::string source = field.file ? std::string(field.file->name)
                               : field.source == FieldSource::kSector
                                   ? std::string(layout::kStockTypeFileName)
                                   : std::string(layout::kBandFileName);
    AppendCsvField(output.out, GbkToUtf8(field.name));
    output.out += ",";
    AppendCsvField(output.out, source);
    output.out += "\n";
  }
  for (const std::string& notice : fields.notices) output.err += GbkToUtf8(notice) + "\n";
  return output;
}

}  // namespace kestrin
