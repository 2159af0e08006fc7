// The client's resident size under Wine once every analysis page has been
// opened, against the minimal program that opens one empty window, under the
// same Wine in the same run, and the size of the data files.
//   bench_client_memory FOLDER   (FOLDER holds xqmxqm.exe and its data)
#include <windows.h>

// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>
#include <string>

#include "Launch.h"

namespace {

double ResidentMb(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return -1;
  return static_cast<double>(counters.WorkingSetSize) / 1e6;
}

HWND MainWindowOf(DWORD process_id) {
  std::pair<DWORD, HWND> found{process_id, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        auto* f = reinterpret_cast<std::pair<DWORD, HWND>*>(lparam);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t name[64] = L"";
        GetClassNameW(hwnd, name, 64);
        if (pid != f->first || std::wstring(name) != L"KestrinWindow") return TRUE;
        f->second = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.second;
}

double DataFilesMb(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*.bin").c_str(), &data);
  double bytes = 0;
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    bytes += static_cast<double>(data.nFileSizeLow) +
             static_cast<double>(data.nFileSizeHigh) * 4294967296.0;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return bytes / 1e6;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_client_memory FOLDER\n", stderr);
    return 2;
  }
  const std::wstring folder = argv[1];
  using namespace kestrin::bench;
  // The programs stay after painting, and the client takes scripts.
  SetEnvironmentVariableW(L"KESTRIN_KEEP_RUNNING", L"1");
  SetEnvironmentVariableW(L"KESTRIN_TEST_HOOKS", L"1");

  Launched baseline = LaunchToFirstPaint(BesideThisProgram(L"minimal_window.exe"), folder);
  const double baseline_mb = baseline.painted ? ResidentMb(baseline.process.hProcess) : -1;
  End(baseline);

  Launched client = LaunchToFirstPaint(folder + L"\\xqmxqm.exe", folder);
  double client_mb = -1;
  if (client.painted) {
    // Every analysis page opened once, as the toolbar opens them.
    const char script[] =
        "call frmMain.tolBar_01Click\ncall frmMain.tolBar_03Click\ncall frmMain.tolBar_02Click\n"
        "call frmMain.tolBar_10Click\ncall frmMain.tolBar_04Click\ncall frmMain.tolBar_06Click\n"
        "call frmMain.tolBar_05Click\n";
    COPYDATASTRUCT data{};
    data.dwData = 0x4B545354;
    data.cbData = sizeof script - 1;
    data.lpData = const_cast<char*>(script);
    DWORD_PTR result = 0;
    if (HWND window = MainWindowOf(client.process.dwProcessId)) {
      SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                          60000, &result);
      client_mb = ResidentMb(client.process.hProcess);
    }
  }
  End(client);
  DeleteFileW((folder + L"\\testhook.out").c_str());
  if (baseline_mb < 0 || client_mb < 0) {
    std::fputs("bench_client_memory: a program did not start or could not be measured\n", stderr);
    return 1;
  }
  const double data_mb = DataFilesMb(folder);
  const double ratio = (client_mb - baseline_mb) / data_mb;
  std::printf("%-58s ours %8.2f MB  minimal  %8.2f MB  data %6.2f MB\n",
              "client resident, every analysis page opened", client_mb, baseline_mb, data_mb);
  std::printf("%-58s ratio %5.2f  (target <= 3.0)%s\n", "  (ours - minimal) / data files", ratio,
              ratio <= 3.0 ? "" : "  ** above target **");
  return 0;
}
