// The differential packages of the data service: the publisher keeps the
// data files it published on the last few dates (OUT_DIR/history/DATE) and
// publishes, for each earlier date D it keeps, OUT_DIR/update/diff/D.bin:
// for each file that changed, the VCDIFF delta (made by xdelta3) from D's
// file to today's, compressed like the full package, with the digest of
// D's file as its base. A file new since D goes whole.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "package/DataPackage.h"

namespace kestrin {

struct DiffPublishing {
  std::filesystem::path data;   // today's data files
  std::filesystem::path out;    // the tree the server serves from (history beside update)
  std::filesystem::path diffs;  // where the differential packages go
  std::string date;             // today's
  size_t keep = 5;              // dates kept, today's included
  std::string_view program;
  std::function<std::string(std::string_view)> sign;
  Sha256Function sha256;
};

// Writes the diff packages against every kept date before today's, then
// keeps today's files (put in place whole) and forgets the oldest dates
// and any after today's (a date withdrawn from the history), with their
// diff packages. Returns the count of diff packages written; -1 with
// `error` on failure.
int PublishDiffs(const DiffPublishing& publishing, const std::vector<PackageContent>& today,
                 std::string& error);

}  // namespace kestrin
