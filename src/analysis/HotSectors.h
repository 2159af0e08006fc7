// The hot-sector analysis: the industry sectors ranked by the average
// turnover rate of their member stocks.
//
// Cost: the turnover table is read and indexed by code once (and kept in
// the member tables for the next run while its bytes are unchanged); each
// sector then costs its members' records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/SectorMembers.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin::analysis {

struct HotSectorRow {
  std::string rank;              // "1", "2", ...
  std::string sector;            // the industry's name
  std::string average_turnover;  // of its members' 换手率%, "0.00"

  bool operator==(const HotSectorRow&) const = default;
};

// The member table of a sector as the hot-sector analysis reads it: the
// turnover rows of the stocks of the industry `sector`, kept indexed.
SectorMemberTables::Request HotMembers(const std::string& sector);

// One row per sector row of `industry` (the industry table as read, two
// header rows), ranked descending by the average turnover. The members come
// from the folder's turnover table and the stock-type table; a sector past
// row 999, or a folder without the turnover table, averages 0.00.
// `progress` hears (sectors done, sectors) after each sector. Throws
// DataFileError for a damaged turnover table.
std::vector<HotSectorRow> HotSectors(ProgramFolder& files, const StringGrid& stock_types,
                                     const StringGrid& industry, SectorMemberTables& members,
                                     const std::function<void(int, int)>& progress = {});

// The ranking of a hot-sector table (rank, sector, average; data from row
// 1): the averages cleaned to numbers, sorted descending, renumbered.
void RankHotSectors(StringGrid& table);

}  // namespace kestrin::analysis
