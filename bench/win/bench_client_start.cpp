// Cold start of the client to its first painted strength page, against the
// minimal program that opens one empty window, under the same Wine in the
// same run.
//   bench_client_start FOLDER [RUNS]   (FOLDER holds xqmxqm.exe and its data)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

double StartMs(const std::wstring& exe, const std::wstring& folder) {
  static int counter = 0;
  const std::wstring name = L"KestrinBenchPaint" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                            std::to_wstring(counter++);
  HANDLE painted = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  SetEnvironmentVariableW(L"KESTRIN_FIRST_PAINT_EVENT", name.c_str());
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + exe + L"\"";
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    return -1;
  }
  const DWORD waited = WaitForSingleObject(painted, 60000);
  QueryPerformanceCounter(&end);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(painted);
  if (waited != WAIT_OBJECT_0) return -1;
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_client_start FOLDER [RUNS]\n", stderr);
    return 2;
  }
  const std::wstring folder = argv[1];
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring minimal = self;
  minimal = minimal.substr(0, minimal.find_last_of(L"\\/") + 1) + L"minimal_window.exe";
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
