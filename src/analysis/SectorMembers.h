// The member codes of a sector, and which records of a data file contain any
// of them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/DataFile.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"
#include "data/SubstringFinder.h"

namespace kestrin {

// The codes (column 0, trimmed) of the rows of the stock-type table marked
// "8" in a column whose label, trimmed, equals the key, trimmed: in column
// order, then row order.
std::vector<std::string> SectorMemberCodes(const StringGrid& stock_types, std::string_view key);

// The records (by index, from `first` on, in file order) that contain any of
// the codes as a substring; an empty code is in every record.
std::vector<int> RecordsContaining(const TableFileLayout& layout, int first,
                                   const std::vector<std::string>& codes);

// The same question answered for many code lists over one file: the file is
// scanned once for every code of the stock-type table, then each list costs
// only its own records.
class RecordCodeIndex {
 public:
  RecordCodeIndex(const TableFileLayout& layout, const StringGrid& stock_types);
  std::vector<int> RecordsContaining(int first, const std::vector<std::string>& codes) const;

 private:
  std::vector<std::string> universe_;              // every code of the stock-type table
  std::vector<std::vector<int>> records_of_code_;  // ascending record indexes
  std::unordered_map<std::string, int> id_of_code_;
};

// What the member tables look up, kept by the page between operations: the
// member codes of each sector key while the stock-type table is unchanged,
// and for one member file its layout and code index while the file's bytes
// and the stock-type table are unchanged. An analysis over every sector, or
// the next one, then costs only its own records; a changed file or table is
// read afresh.
class MemberLookup {
 public:
  // SectorMemberCodes(types, key), made once per key.
  const std::vector<std::string>& Codes(const StringGrid& types, const std::string& key);

  struct FileIndex {
    FileIndex(FileSnapshot::Bytes file_bytes, std::string_view file_name, const StringGrid& types);
    // index.RecordsContaining(first, codes) for the codes of a sector key,
    // made once per key.
    const std::vector<int>& Records(const std::string& key, int first,
                                    const std::vector<std::string>& codes);

    FileSnapshot::Bytes bytes;
    TableFileLayout layout;  // views of `bytes`
    RecordCodeIndex index;
    std::map<std::pair<std::string, int>, std::vector<int>> records_of_key;
  };
  // The layout and index of a file with these bytes (throws DataFileError as
  // ParseTableFile does); the one kept is replaced by another file's.
  FileIndex& IndexOf(const std::string& file_name, const FileSnapshot::Bytes& bytes,
                     const StringGrid& types);

 private:
  // Drops what was made from another state of the stock-type table.
  void Follow(const StringGrid& types);

  const StringGrid* types_ = nullptr;
  uint64_t types_changes_ = 0;
  std::map<std::string, std::vector<std::string>> codes_;
  std::string file_name_;
  std::unique_ptr<FileIndex> file_;
};

// The member table of a sector: the header records of a data file, then
// every record that holds a member's code, numbered, cut at the first row
// without a code, the sector's name in its corner. Keeps what it looked up
// for the next table (see MemberLookup).
class SectorMemberTables {
 public:
  struct Request {
    std::string_view file;    // the data file the rows come from
    std::string key;          // the sector's column label: "0_" or "1_" and its name
    std::string sector;       // the name written in the corner
    int header_records = 0;   // records taken unfiltered; numbering starts below them
    int cut_from = 0;         // the first row that may end the table
    bool keep_index = false;  // the file's code index is kept for the next table
  };
  // Fills `table` (which the caller has emptied); false, leaving it as it
  // was, when the file is missing. Throws DataFileError for a damaged file.
  bool Build(ProgramFolder& files, const StringGrid& stock_types, const Request& request,
             StringGrid& table);
  // The member table of the sector in row `sector_row` of a sector table:
  // `table` is emptied to 3 rows, then, for a row from 1 to 999, built as
  // Build does. False when no table was built.
  bool BuildForRow(ProgramFolder& files, const StringGrid& stock_types, int sector_row,
                   const Request& request, StringGrid& table);

 private:
  MemberLookup lookup_;
};

}  // namespace kestrin
