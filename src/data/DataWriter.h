// Encodes tables in the stored forms of the data files: the inverse of the
// readers of DataFile.h and LineList.h, over the same description of the
// format (a table file's counts and length-prefixed records, the storage
// variants, the line list's reversed lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"

namespace kestrin {

using TextTable = std::vector<std::vector<std::string>>;

// The record text of one row: cells joined with CR LF; trailing empty cells
// are left out (the reader leaves missing cells empty).
std::string JoinRecord(const std::vector<std::string>& cells);

// The framing of a table file: the row and column counts as given, then each
// record (as stored) with its length. Counts and records need not agree (a
// test's damaged file).
std::string FrameTableFile(int rows, int cols, const std::vector<std::string>& records);

// A table file of that name: row and column counts, then one length-prefixed
// record per row in the form the name says (layout::StorageOf). `cols` is
// the column count written into the header.
std::string EncodeTableFile(std::string_view file_name, const TextTable& rows, int cols);

// The line list: each restored line reversed, lines separated by CR LF.
std::string EncodeLineList(const std::vector<std::string>& lines);

// Writes bytes to a file, creating or replacing it.
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace kestrin
