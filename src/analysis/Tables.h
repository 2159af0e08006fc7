// A date's table files, read for the calculations.
#pragma once

#include <optional>

#include "data/FileLayout.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin::analysis {

// The table file as LoadTable reads it, with its header rows fixed (so that
// a sort keeps them at the top, as on the pages). Nothing when the folder
// has no such file; DataFileError for a damaged one.
std::optional<StringGrid> ReadTable(ProgramFolder& files, const layout::TableFile& file);

}  // namespace kestrin::analysis
