// The help page: four tabs of usage notes.
#pragma once

#include <array>
#include <string>

#include "models/Page.h"

namespace kestrin {

class HelpPage : public Page {
 public:
  HelpPage();
  void Publish(NameDirectory&) override {}

  TabSet PGC;
  std::array<std::string, 4> Notes;  // mem_1 to mem_4, GBK text, CR LF lines
};

}  // namespace kestrin
