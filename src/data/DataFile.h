// The one framing of every data file: a table file holds a 32-bit row count,
// a 32-bit column count, then one length-prefixed record per row. The text of
// a record is the row's cells as lines, stored in one of three variants.
//
// A table file is read one way, by what the reader needs of it:
//   LoadTable      the whole table into a grid (pages, xqmtool, analysis);
//   ReadTableHead  its counts and header records only (the screens' fields);
//   ParseTableFile over ReadProgramFileShared
//                  views of its records, for tables built from chosen
//                  records (a sector's members, the top-100 comparison).
// All three check the counts and lengths the same way, against the file's
// size.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileLayout.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin {

enum class ReadResult { kAbsent, kRead };

// A data file that exists but cannot be read, or whose counts and lengths
// the file cannot back. The message is GBK text for the error box.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The same bytes in reverse order. Its own inverse.
std::string ReverseText(std::string_view text);

// Empties the row, then puts line k of the text into column k; an empty line
// is stored as " ", lines beyond the column count are dropped.
void FillRow(StringGrid& grid, int row, std::string_view text);

// Reads a table file of the program folder into the grid: its size from the
// header, then every row from its record, stored as the file's name says
// (layout::StorageOf). Absent (and the grid untouched)
// when there is no such file. A damaged file -- shorter than its header and
// lengths announce, a negative length, or counts no file of that size can
// hold -- is not loaded: DataFileError is thrown and the grid keeps all it
// held. The same holds for a file that cannot be opened.
ReadResult LoadTable(ProgramFolder& folder, std::string_view file_name, StringGrid& grid);

// The whole file of the program folder, or nullptr when there is no such
// file. Throws DataFileError when it exists but cannot be read. While a
// snapshot of the folder lives, a file is read once and shared.
std::shared_ptr<const std::string> ReadProgramFileShared(ProgramFolder& folder,
                                                         std::string_view file_name);

// A table file checked against its own size. Parsing keeps views into the
// bytes it was given.
struct TableFileLayout {
  int rows = 1;  // counts as the table will have them: at least 1
  int cols = 1;
  std::vector<std::string_view> records;  // rows records, as stored
};
// The counts and the first `count` records (as stored) of a table file,
// read from its start only as far as they reach (within a snapshot, from
// the snapshot's bytes). The counts are checked against the file's size as
// ParseTableFile checks them. Nothing when there is no such file;
// DataFileError for a damaged one.
struct TableFileHead {
  int rows = 1, cols = 1;
  std::vector<std::string> records;
};
std::optional<TableFileHead> ReadTableHead(ProgramFolder& folder, std::string_view file_name,
                                           int count);

// Throws DataFileError (naming `file_name`) when the bytes cannot back the
// counts and lengths they announce.
TableFileLayout ParseTableFile(std::string_view bytes, std::string_view file_name);

// The largest table, in cells, that a file of `size` bytes may announce.
long long MaxCellsForFileSize(size_t size);

// Loads parsed records into the grid (sizes it first).
void FillTable(StringGrid& grid, const TableFileLayout& layout, StorageVariant variant);

}  // namespace kestrin
