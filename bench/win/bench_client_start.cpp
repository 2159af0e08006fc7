// Cold start of the client to its first painted strength page, against the
// minimal program that opens one empty window, under the same Wine in the
// same run.
//   bench_client_start FOLDER [RUNS]   (FOLDER holds xqmxqm.exe and its data)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Launch.h"

namespace {

double StartMs(const std::wstring& exe, const std::wstring& folder) {
  kestrin::bench::Launched launched = kestrin::bench::LaunchToFirstPaint(exe, folder);
  kestrin::bench::End(launched);
  return launched.ms;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_client_start FOLDER [RUNS]\n", stderr);
    return 2;
  }
  const std::wstring folder = argv[1];
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
  const std::wstring minimal = kestrin::bench::BesideThisProgram(L"minimal_window.exe");
  double client = 1e300, baseline = 1e300;
  for (int k = 0; k < runs; ++k) {
    client = std::min(client, StartMs(folder + L"\\xqmxqm.exe", folder));
    baseline = std::min(baseline, StartMs(minimal, folder));
  }
  if (client < 0 || baseline < 0) {
    std::fputs("bench_client_start: a program did not paint\n", stderr);
    return 1;
  }
  std::printf("%-58s ours %8.2f ms  baseline %8.2f ms  ratio %5.2f  (target <= 1.5)%s\n",
              "client start to the painted strength page", client, baseline, client / baseline,
              client / baseline <= 1.5 ? "" : "  ** above target **");
  return 0;
}
