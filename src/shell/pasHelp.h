// The help page: four tabs of usage notes.
#pragma once

#include <array>
#include <string>

#include "views/Page.h"

namespace kestrin {

class TfrmHelp : public Page {
 public:
  TfrmHelp();
  ~TfrmHelp() override;
  void Publish(PageDirectory&) override {}

  TabSet PGC;
  std::array<std::string, 4> Notes;  // mem_1 to mem_4, GBK text, CR LF lines
};

extern TfrmHelp* frmHelp;

}  // namespace kestrin
