#include "analysis/SectorMembers.h"

#include "analysis/TableBuilders.h"

#include <algorithm>

#include "data/TextUtil.h"

namespace kestrin {

std::vector<std::string> SectorMemberCodes(const StringGrid& types, std::string_view key) {
  std::vector<std::string> codes;
  const std::string_view wanted = TrimView(key);
  for (int k = 0; k < types.ColCount(); ++k) {
    if (TrimView(types.Cell(k, 0)) != wanted) continue;
    for (int r = 1; r < types.RowCount(); ++r) {
      if (TrimView(types.Cell(k, r)) == "8") codes.emplace_back(TrimView(types.Cell(0, r)));
    }
  }
  return codes;
}

namespace {
std::string_view Restore(std::string_view stored, std::string& text) {
  text.assign(stored.rbegin(), stored.rend());
  return text;
}
}  // namespace

std::vector<int> RecordsContaining(const TableFileLayout& layout, int first,
                                   const std::vector<std::string>& codes) {
  std::vector<int> records;
  if (codes.empty()) return records;
  const SubstringFinder finder(codes);
  std::string text;
  for (int index = first; index < layout.rows; ++index) {
    if (finder.FirstMatch(Restore(layout.records[static_cast<size_t>(index)], text)) >= 0) {
      records.push_back(index);
    }
  }
  return records;
}

RecordCodeIndex::RecordCodeIndex(const TableFileLayout& layout, const StringGrid& types) {
  for (int r = 1; r < types.RowCount(); ++r) {
    std::string code(TrimView(types.Cell(0, r)));
    if (id_of_code_.try_emplace(code, static_cast<int>(universe_.size())).second) {
      universe_.push_back(std::move(code));
    }
  }
  records_of_code_.resize(universe_.size());
  const SubstringFinder finder(universe_);
  std::string text;
  for (int index = 0; index < layout.rows; ++index) {
    finder.ForEachMatch(Restore(layout.records[static_cast<size_t>(index)], text), [&](int id) {
      std::vector<int>& records = records_of_code_[static_cast<size_t>(id)];
      if (records.empty() || records.back() != index) records.push_back(index);
    });
  }
}

std::vector<int> RecordCodeIndex::RecordsContaining(int first,
                                                    const std::vector<std::string>& codes) const {
  std::vector<int> records;
  for (const std::string& code : codes) {
    const auto it = id_of_code_.find(code);
    if (it == id_of_code_.end()) continue;
    const auto& found = records_of_code_[static_cast<size_t>(it->second)];
    records.insert(records.end(), std::lower_bound(found.begin(), found.end(), first), found.end());
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

void MemberLookup::Follow(const StringGrid& types) {
  if (types_ == &types && types_changes_ == types.Changes()) return;
  types_ = &types;
  types_changes_ = types.Changes();
  codes_.clear();
  file_.reset();
}

const std::vector<std::string>& MemberLookup::Codes(const StringGrid& types,
                                                    const std::string& key) {
  Follow(types);
  auto it = codes_.find(key);
  if (it == codes_.end()) it = codes_.emplace(key, SectorMemberCodes(types, key)).first;
  return it->second;
}

MemberLookup::FileIndex::FileIndex(FileSnapshot::Bytes file_bytes, std::string_view file_name,
                                   const StringGrid& types)
    : bytes(std::move(file_bytes)),
      layout(ParseTableFile(*bytes, file_name)),
      index(layout, types) {}

const std::vector<int>& MemberLookup::FileIndex::Records(const std::string& key, int first,
                                                         const std::vector<std::string>& codes) {
  auto it = records_of_key.find({key, first});
  if (it == records_of_key.end()) {
    it = records_of_key.emplace(std::pair(key, first), index.RecordsContaining(first, codes)).first;
  }
  return it->second;
}

MemberLookup::FileIndex& MemberLookup::IndexOf(const std::string& file_name,
                                               const FileSnapshot::Bytes& bytes,
                                               const StringGrid& types) {
  Follow(types);
  const bool same =
      file_ && file_name_ == file_name && (file_->bytes == bytes || *file_->bytes == *bytes);
  if (!same) {
    file_.reset();
    file_ = std::make_unique<FileIndex>(bytes, file_name, types);
    file_name_ = file_name;
  }
  return *file_;
}

bool SectorMemberTables::BuildForRow(ProgramFolder& files, const StringGrid& stock_types,
                                     int sector_row, const Request& request, StringGrid& table) {
  // The rows a member table is made for; a later one has none.
  constexpr int kLastSectorRow = 999;
  table.Clear();
  table.SetRowCount(3);
  if (sector_row < 1 || sector_row > kLastSectorRow) return false;
  return Build(files, stock_types, request, table);
}

bool SectorMemberTables::Build(ProgramFolder& files, const StringGrid& stock_types,
                               const Request& how, StringGrid& table) {
  const std::string& key = how.key;
  const std::vector<std::string>& members = lookup_.Codes(stock_types, key);

  const auto bytes = ReadProgramFileShared(files, how.file);
  if (!bytes) return false;
  // The layout and the code index: kept by the page for the hot members'
  // file, made once per operation for the others.
  FileSnapshot* snapshot = files.Snapshot();
  MemberLookup::FileIndex* kept =
      how.keep_index ? &lookup_.IndexOf(std::string(how.file), bytes, stock_types) : nullptr;
  const TableFileLayout parsed =
      kept || snapshot ? TableFileLayout() : ParseTableFile(*bytes, how.file);
  const TableFileLayout& layout =
      kept ? kept->layout
      : snapshot
          ? snapshot->Derived<TableFileLayout>(
                std::string("layout:") + std::string(how.file),
                [&] { return std::make_shared<TableFileLayout>(ParseTableFile(*bytes, how.file)); })
          : parsed;

  // The header records go in as they are, then every record that contains a
  // member's code.
  std::vector<ChosenRecord> chosen;
  for (int index = 0; index < std::min(how.header_records, layout.rows); ++index) {
    chosen.push_back({index, {}, false});
  }
  std::vector<int> records;
  if (kept) {
    records = kept->Records(key, how.header_records, members);
  } else if (snapshot) {
    const auto& index = snapshot->Derived<RecordCodeIndex>(
        std::string("members:") + std::string(how.file),
        [&] { return std::make_shared<RecordCodeIndex>(layout, stock_types); });
    records = index.RecordsContaining(how.header_records, members);
  } else {
    records = RecordsContaining(layout, how.header_records, members);
  }
  for (int index : records) chosen.push_back({index, {}, false});
  FillChosenRecords(table, layout, chosen, how.cut_from + 1);
  const int written = static_cast<int>(chosen.size());

  // Number the member rows and cut the table at the first row without a code.
  int count = written;
  for (int i = 0; i < table.RowCount(); ++i) {
    table.SetCell(0, i + how.header_records, std::to_string(i + 1));
    if (i >= how.cut_from && IsBlank(table.Cell(1, i))) {
      count = i;
      break;
    }
  }
  table.SetRowCount(count);
  table.SetCell(0, 0, how.sector);
  return true;
}

}  // namespace kestrin
