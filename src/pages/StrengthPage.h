// The strength page: rises and falls of every stock over about two months,
// and a rebound probability in the last column (plain).
#pragma once

#include "data/ProgramFolder.h"
#include "pages/AllStockPage.h"

namespace kestrin {

class StrengthPage : public AllStockPage {
 public:
  explicit StrengthPage(ProgramFolder& files);
};

}  // namespace kestrin
