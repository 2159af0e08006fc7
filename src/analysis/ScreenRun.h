// Runs a screen over the whole market: the stocks of the code table for
// which every condition holds, with the values of the fields it names. Each
// file a condition needs is read once, and no other.
#pragma once

#include <string>
#include <vector>

#include "analysis/ScreenFields.h"
#include "analysis/ScreenText.h"
#include "data/ProgramFolder.h"

namespace kestrin {

struct ScreenResult {
  // 序号, 代码, 名称, then each field the conditions name (板块 aside), in
  // their order; a row per stock found, ordered by the first numeric
  // condition's field (highest first, lowest first for 后 N 名, < and <=).
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  int market = 0;     // the stocks looked at
  std::string error;  // GBK; the screen did not run
};

ScreenResult RunScreen(ProgramFolder& folder, const FieldList& fields,
                       const std::vector<Condition>& conditions);

}  // namespace kestrin
