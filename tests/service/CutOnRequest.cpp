// Linked into a test build of the engine: with KESTRIN_CUT_AT=N in its
// environment, the process ends at once (status 86, nothing flushed, as a
// kill or a power cut would leave it) before its Nth rename that puts
// built or published files in place.
#include <unistd.h>

#include <cstdlib>

#include "OutputFiles.h"

namespace {

long cut_at = 0;
long renames = 0;

struct CutOnRequest {
  CutOnRequest() {
    const char* at = std::getenv("KESTRIN_CUT_AT");
    if (!at) return;
    cut_at = std::strtol(at, nullptr, 10);
    kestrin::SetCutHook([] {
      if (++renames == cut_at) _exit(86);
    });
  }
} cut_on_request;

}  // namespace
